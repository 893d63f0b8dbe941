// Time of one line report for typical board lines, through the real
// application: with the board's line waiting on a pseudo-terminal, the one
// frame pass that reads it and reports it is timed. The report's output goes
// to /dev/null so that the figure is the program's own cost, not a terminal's.
#include "../../tests/unit/ofxJSONReportDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace {

// At 9600 baud, 10 bit times a byte, an 11-byte line takes 11.5 ms.
constexpr double linesPerSecondAt9600Baud = 9600.0 / 10.0 / 11.0;

class OutputToNull {
public:
    OutputToNull() : savedOut(dup(1)), savedErr(dup(2)) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
    OutputToNull(const OutputToNull&) = delete;
    OutputToNull& operator=(const OutputToNull&) = delete;
    ~OutputToNull() {
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(savedOut);
        close(savedErr);
    }

private:
    int savedOut;
    int savedErr;
};

void reportOf(benchmark::State& state, const std::string& line) {
    PseudoTerminalBoard board;
    {
        OutputToNull quiet;
        std::unique_ptr<ofApp> app = board.connectApp();
        for (auto _ : state) {
            board.deliver(line);
            auto start = std::chrono::steady_clock::now();
            app->update();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("9600 baud carries " + std::to_string(static_cast<int>(linesPerSecondAt9600Baud)) + " lines/s");
}

void smallObject(benchmark::State& state) { reportOf(state, "{\"btnA\":1}\n"); }
void objectWithNestedArray(benchmark::State& state) { reportOf(state, "{\"btnA\":[1,[2,3],{\"c\":4}],\"t\":1234}\n"); }
void failedLine(benchmark::State& state) { reportOf(state, "{\"btnA\":1\n"); }

}  // namespace

BENCHMARK(smallObject)->UseManualTime();
BENCHMARK(objectWithNestedArray)->UseManualTime();
BENCHMARK(failedLine)->UseManualTime();
