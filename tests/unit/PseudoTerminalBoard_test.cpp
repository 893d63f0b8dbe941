// The stand-in board under a signal whose handler asks for no restart, as
// the fuzzer's watchdog alarm does every few seconds: a write to the
// terminal that the signal cuts short is no broken board, and the program's
// reads take every byte all the same.
#include "ofxJSONReportDriver.h"
#include "support/ConsoleCapture.h"

#include <signal.h>
#include <sys/time.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t alarmsTaken = 0;

void takeAlarm(int) { alarmsTaken = alarmsTaken + 1; }

// SIGALRM every interval while this lives, through a handler set without SA_RESTART.
class AlarmStorm {
public:
    explicit AlarmStorm(suseconds_t intervalMicroseconds) {
        struct sigaction action {};
        action.sa_handler = takeAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &saved);
        itimerval every{{0, intervalMicroseconds}, {0, intervalMicroseconds}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    AlarmStorm(const AlarmStorm&) = delete;
    AlarmStorm& operator=(const AlarmStorm&) = delete;
    // The timer stops first; an alarm still due is taken by the handler on
    // the way back from that call, before the old handling returns.
    ~AlarmStorm() {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &saved, nullptr);
    }

private:
    struct sigaction saved {};
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(PseudoTerminalBoard, EveryLineGetsThroughSignalsThatAskForNoRestart) {
    PseudoTerminalBoard board;
    std::unique_ptr<ofApp> app = board.connectApp();
    const std::string line = "{\"btnA\":1}\n";
    constexpr std::size_t lines = 5000;
    std::string fault;  // caught inside, so that the capture ends and the failure shows
    ConsoleOutput output;
    {
        AlarmStorm storm(100);
        output = consoleOutputOf([&] {
            try {
                for (std::size_t sent = 0; sent < lines; ++sent) {
                    board.send(*app, line);
                }
            } catch (const TestRigFault& error) {
                fault = error.what();
            }
        });
    }
    EXPECT_EQ(fault, "");
    EXPECT_GT(alarmsTaken, 0);
    EXPECT_EQ(occurrences(output.out, "parsingSuccessful: 1\n"), lines);
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(app->json, "");
}
