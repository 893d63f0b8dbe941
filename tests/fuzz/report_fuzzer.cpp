// Arbitrary bytes from the board, one line per input, through the real
// application's port and report: no input may crash, throw or leave bytes
// of a finished line behind.
//
// One application reads the board for the whole run, as the program does.
// After every input it must be at rest again (nothing waiting at the port,
// nothing of a finished line in its buffer), and every line is parsed into a
// fresh document, so an input does not depend on the ones before it. A saved
// input therefore replays on its own, from the same rest state:
//     build-fuzz/tests/fuzz/report_fuzzer build-fuzz/crash-<hash>
// and -runs=1000 before the file runs it again and again in one application.
//
// How a run ends says whose fault it was. The program's: a crash, an
// exception out of it or a broken rest state prints the program's console
// output for the input and what failed, and the fuzzer saves the input. The
// test rig's (the stand-in board, its terminal, its timing): "test rig: ..."
// and status 3, no input saved, since no input is to blame.
#include "ProgramConsole.h"
#include "ofxJSONReportDriver.h"
#include "support/TestRigFault.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

// None of the statuses the fuzzer and the sanitizers end a run with (1, 70, 77).
constexpr int testRigFaultStatus = 3;

struct Session {
    ProgramConsole console;  // first, so that it outlives what writes to it
    PseudoTerminalBoard board;
    std::unique_ptr<ofApp> app = board.connectApp();
};

Session& session() {
    static Session running;
    return running;
}

void writeToStandardError(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

[[noreturn]] void failRig(const TestRigFault& fault) {
    writeToStandardError(std::string("test rig: ") + fault.what() +
                         "\ntest rig: a fault of the fuzz target's stand-in board, not of the program\n");
    std::_Exit(testRigFaultStatus);
}

// Ends the run as a crash of the program, whose input the fuzzer saves.
[[noreturn]] void failProgram(const std::string& what) {
    writeToStandardError("the program's console output for this input:\n" + session().console.contents() +
                         "\nthe program failed: " + what + "\n");
    std::abort();
}

// An exception that nothing caught. The handler runs where it was thrown,
// so the fuzzer's stack trace still shows the place.
[[noreturn]] void failOnUncaughtException() {
    std::string what = "an exception came out of it";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            what += ": " + std::string(error.what());
        } catch (...) {
        }
    }
    failProgram(what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::set_terminate(failOnUncaughtException);
    try {
        session();
    } catch (const TestRigFault& fault) {
        failRig(fault);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session& s = session();
    std::string line(reinterpret_cast<const char*>(data), size);
    line += '\n';
    try {
        s.board.send(*s.app, line);
    } catch (const TestRigFault& fault) {
        failRig(fault);
    }
    if (int waiting = s.app->serial.available(); waiting > 0) {
        failProgram(std::to_string(waiting) + " bytes were left waiting at the port");
    }
    if (!s.app->json.empty()) {
        failProgram(std::to_string(s.app->json.size()) + " bytes of a finished line stayed in the line buffer");
    }
    if (s.app->lastChar != '\n') {
        failProgram("the last byte read was not the line's line feed");
    }
    s.console.clear();
    return 0;
}
