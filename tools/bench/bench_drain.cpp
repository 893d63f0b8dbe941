// Bytes per second that one frame pass moves from the board's pseudo-terminal
// into the line buffer, a count and a one-byte read of the port a byte, served
// from one read of the device, against the 960 bytes per second a 9600-baud
// line delivers (10 bit times a byte). The bytes hold no line feed, so no
// report runs and the figure is the drain alone.
#include "ofApp.h"
#include "support/PseudoTerminal.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double bytesPerSecondAt9600Baud = 9600.0 / 10.0;

void BM_DrainIntoLineBuffer(benchmark::State& state) {
    PseudoTerminal board;
    board.makeRaw();
    std::unique_ptr<ofApp> app(new ofApp());
    if (!app->serial.setup(board.path(), 9600)) {
        state.SkipWithError("the pseudo-terminal could not be opened");
        return;
    }
    const std::string waiting(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        state.PauseTiming();
        app->json.clear();
        board.send(waiting);
        if (!board.waitUntilWaiting(static_cast<int>(waiting.size()))) {
            state.SkipWithError("the bytes did not arrive");
            break;
        }
        state.ResumeTiming();
        app->update();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["times_9600_baud"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)) / bytesPerSecondAt9600Baud,
        benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DrainIntoLineBuffer)->Arg(12)->Arg(256)->Arg(PseudoTerminal::heldAtOnce)->UseRealTime();
