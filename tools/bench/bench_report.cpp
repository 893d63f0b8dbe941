// Time of one line report for typical board lines, through the real
// application: with the board's line waiting on a pseudo-terminal, the one
// frame pass that reads it and reports it is timed. The report's output goes
// to /dev/null so that the figure is the program's own cost, not a terminal's.
#include "ofxJSONReportDriver.h"
#include "support/FileDescriptor.h"
#include "support/StandardStreamsRedirect.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <fcntl.h>

namespace {

// At 9600 baud, 10 bit times a byte, an 11-byte line takes 11.5 ms.
constexpr double linesPerSecondAt9600Baud = 9600.0 / 10.0 / 11.0;

void reportOf(benchmark::State& state, const std::string& line) {
    PseudoTerminalBoard board;
    {
        FileDescriptor null(open("/dev/null", O_WRONLY));
        StandardStreamsRedirect quiet(null.get());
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
