/*
 * Checks the text that a log statement writes to the console, the stream it goes to, and which
 * levels are dropped. Each statement runs inside consoleOutputOf, which returns what reached
 * standard output and standard error. Tests that need another level hold a LogLevelGuard for their
 * duration, because the level is shared by the whole process.
 */
#include "ofLog.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct LogCase {
    std::string expectedLine;
    bool toStandardError;
    // Held as a function so that the statement runs inside the capture, not while the table is
    // built.
    std::function<void()> emit;
};

class LogLevelGuard {
public:
    // The old level is read in the initializer, before the body replaces it; the destructor puts
    // it back however the test ends.
    explicit LogLevelGuard(ofLogLevel level) : saved(ofGetLogLevel()) { ofSetLogLevel(level); }
    ~LogLevelGuard() { ofSetLogLevel(saved); }

private:
    ofLogLevel saved;
};

}  // namespace

TEST(ofLog, EveryLevelWithAndWithoutModuleHasTheConsoleFormatAndStream) {
    const LogCase cases[] = {
        {"[verbose] message 7\n", false, [] { ofLog(OF_LOG_VERBOSE) << "message " << 7; }},
        {"[notice ] message 7\n", false, [] { ofLog(OF_LOG_NOTICE) << "message " << 7; }},
        {"[warning] message 7\n", false, [] { ofLog(OF_LOG_WARNING) << "message " << 7; }},
        {"[ error ] message 7\n", true, [] { ofLog(OF_LOG_ERROR) << "message " << 7; }},
        {"[ fatal ] message 7\n", true, [] { ofLog(OF_LOG_FATAL_ERROR) << "message " << 7; }},
        {"[silent ] message 7\n", true, [] { ofLog(OF_LOG_SILENT) << "message " << 7; }},
        {"[verbose] ofSerial: message 7\n", false, [] { ofLogVerbose("ofSerial") << "message " << 7; }},
        {"[notice ] ofSerial: message 7\n", false, [] { ofLogNotice("ofSerial") << "message " << 7; }},
        {"[warning] ofSerial: message 7\n", false, [] { ofLogWarning("ofSerial") << "message " << 7; }},
        {"[ error ] ofSerial: message 7\n", true, [] { ofLogError("ofSerial") << "message " << 7; }},
        {"[ fatal ] ofSerial: message 7\n", true, [] { ofLogFatalError("ofSerial") << "message " << 7; }},
    };
    // At the default notice level the two verbose rows would give no output.
    LogLevelGuard everything(OF_LOG_VERBOSE);
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.expectedLine);
        ConsoleOutput log = consoleOutputOf(c.emit);
        EXPECT_EQ(c.toStandardError ? log.err : log.out, c.expectedLine);
        EXPECT_EQ(c.toStandardError ? log.out : log.err, "");
    }
}

TEST(ofLog, BareStatementIsNoticeWithoutModule) {
    ConsoleOutput log = consoleOutputOf([] { ofLog() << "btnA: " << "1\n"; });
    // The newline in the text is kept and the entry adds its own, hence two at the end.
    EXPECT_EQ(log.out, "[notice ] btnA: 1\n\n");
    EXPECT_EQ(log.err, "");
}

TEST(ofLog, MessageGivenToTheStatementComesBeforeInsertedText) {
    ConsoleOutput log = consoleOutputOf([] { ofLog(OF_LOG_WARNING, "given") << " and inserted"; });
    EXPECT_EQ(log.out, "[warning] given and inserted\n");
}

TEST(ofLog, VerboseIsDroppedAtTheDefaultNoticeLevel) {
    // Holds only while other tests in the process restore the level they change.
    EXPECT_EQ(ofGetLogLevel(), OF_LOG_NOTICE);
    ConsoleOutput log = consoleOutputOf([] { ofLogVerbose("ofAppRunner") << "GL vendor"; });
    EXPECT_EQ(log.out, "");
    EXPECT_EQ(log.err, "");
}

TEST(ofLog, EntriesBelowTheCurrentLevelAreDropped) {
    // The threshold is inclusive: an entry at the error level itself is still written.
    LogLevelGuard errorsOnly(OF_LOG_ERROR);
    ConsoleOutput log = consoleOutputOf([] {
        ofLogNotice("m") << "dropped";
        ofLogWarning("m") << "dropped";
        ofLogError("m") << "kept";
    });
    EXPECT_EQ(log.out, "");
    EXPECT_EQ(log.err, "[ error ] m: kept\n");
}
