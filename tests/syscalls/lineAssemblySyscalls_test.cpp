#include "SyscallCounter.h"
#include "ofApp.h"
#include "support/ConsoleCapture.h"
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct AppOnBoard {
    explicit AppOnBoard(bool raw) {
        if (raw) {
            board.makeRaw();
        }
        consoleOutputOf([&] { app->serial.setup(board.path(), 9600); });
    }
    PseudoTerminal board;
    std::unique_ptr<ofApp> app{new ofApp()};
};

const std::string line = "{\"btnA\":1}\n";
const std::string longLine = std::string(4000, 'x') + "\n";

}  // namespace

// The application asks its port as before: k + 2 counts (the first test, one
// before each read, the one that ends the loop) and k one-byte reads a pass.
// The port serves them from what one read took, so the kernel sees a count
// and a read per line in line mode, or per what was waiting raw, however
// long the line.
TEST(LineAssemblySyscalls, PassKeepsItsPortCallsWhileTheKernelSeesAFew) {
    struct Case {
        const char* what;
        bool raw;
        std::string bytes;
        int portCountCalls;
        int portReadCalls;
        int maxCountQueries;
        int reads;
    };
    const Case cases[] = {
        {"nothing waiting", true, "", 1, 0, 1, 0},
        {"an 11-byte line, reported in the same pass", true, line, 13, 11, 3, 1},
        {"a partial line, kept for the next pass", true, "{\"btnA\":", 10, 8, 3, 1},
        {"a 4001-byte line", true, longLine, 4003, 4001, 3, 1},
        {"three lines", true, line + line + line, 35, 33, 3, 1},
        {"line mode: an 11-byte line", false, line, 13, 11, 3, 1},
        {"line mode: a 4001-byte line", false, longLine, 4003, 4001, 3, 1},
        {"line mode: three lines, a read each and no count between", false, line + line + line, 35, 33, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppOnBoard fixture(c.raw);
        fixture.board.send(c.bytes);
        ASSERT_TRUE(fixture.board.waitUntilWaiting(static_cast<int>(c.bytes.size())));
        SyscallCounts counted;
        consoleOutputOf([&] {
            SyscallCounter counter;
            fixture.app->update();
            counted = counter.counts();
        });
        EXPECT_EQ(counted.portCountCalls, c.portCountCalls);
        EXPECT_EQ(counted.portReadCalls, c.portReadCalls);
        EXPECT_GE(counted.countQueries, 1);
        EXPECT_LE(counted.countQueries, c.maxCountQueries);
        EXPECT_EQ(counted.reads, c.reads);
    }
}

TEST(LineAssemblySyscalls, CloseRestoresSettingsOnlyWhenTheyWereRead) {
    struct Case {
        const char* what;
        bool terminal;
        int settingsApplied;
    };
    const Case cases[] = {
        {"a terminal, whose settings were read at the open", true, 1},
        {"a regular file, which has no settings to read", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal board;
        char fileName[] = "/tmp/not-a-terminal.XXXXXX";
        FileDescriptor file(mkstemp(fileName));
        const std::string path = c.terminal ? board.path() : std::string(fileName);
        ofSerial port;
        consoleOutputOf([&] { port.setup(path, 9600); });
        SyscallCounts counted;
        {
            SyscallCounter counter;
            port.close();
            counted = counter.counts();
        }
        std::remove(fileName);
        EXPECT_EQ(counted.settingsApplied, c.settingsApplied);
    }
}
