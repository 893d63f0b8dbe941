#include "SyscallCounter.h"
#include "ofApp.h"
#include "support/ConsoleCapture.h"
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct AppOnRawBoard {
    AppOnRawBoard() {
        board.makeRaw();
        consoleOutputOf([&] { app->serial.setup(board.path(), 9600); });
    }
    PseudoTerminal board;
    std::unique_ptr<ofApp> app{new ofApp()};
};

}  // namespace

// Each byte costs a count query and a one-byte read: k bytes take k + 2
// queries (the first test, one before each read, the one that ends the loop).
TEST(LineAssemblySyscalls, PassMakesKPlusTwoCountQueriesAndKReads) {
    struct Case {
        std::string bytes;
        int countQueries;
        int reads;
    };
    const Case cases[] = {
        {"", 1, 0},
        {"{\"btnA\":1}\n", 13, 11},  // a whole line, reported in the same pass
        {"{\"btnA\":", 10, 8},      // a partial line, kept for the next pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        AppOnRawBoard fixture;
        fixture.board.send(c.bytes);
        ASSERT_TRUE(fixture.board.waitUntilWaiting(static_cast<int>(c.bytes.size())));
        SyscallCounts counted;
        consoleOutputOf([&] {
            SyscallCounter counter;
            fixture.app->update();
            counted = counter.counts();
        });
        EXPECT_EQ(counted.countQueries, c.countQueries);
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
