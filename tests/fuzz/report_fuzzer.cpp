// Arbitrary bytes from the board, one line per input, through the real
// application's port and report: no input may crash, throw or leave bytes
// of a finished line behind.
#include "ofxJSONReportDriver.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PseudoTerminalBoard board;
    static std::unique_ptr<ofApp> app = board.connectApp();

    std::string line(reinterpret_cast<const char*>(data), size);
    line += '\n';
    board.send(*app, line);
    if (!app->json.empty() || app->lastChar != '\n') {
        std::abort();
    }
    return 0;
}
