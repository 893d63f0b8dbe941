// What the port asks of the C library when it opens and closes the board's
// device, taken from the calls themselves: a pseudo-terminal keeps CREAD
// and CS8 on and PARENB off whatever it is asked, so the settings it shows
// afterwards cannot tell whether the port asked for them.
#include "SyscallCounter.h"
#include "ofSerialLineSettings.h"
#include "ofSerialTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr tcflag_t speedBits = CBAUD | CBAUDEX | CIBAUD;

// Every flag Linux knows in each group, so that a flag changed by mistake
// shows whatever it is.
constexpr tcflag_t everyInputFlag =
    IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXANY | IXOFF |
    IMAXBEL | IUTF8;
constexpr tcflag_t everyOutputFlag = OPOST | OLCUC | ONLCR | OCRNL | ONOCR | ONLRET | OFILL | OFDEL | NLDLY |
                                     CRDLY | TABDLY | BSDLY | VTDLY | FFDLY;
constexpr tcflag_t everyControlFlag = CSTOPB | CREAD | PARENB | PARODD | HUPCL | CLOCAL | CRTSCTS | CMSPAR;
constexpr tcflag_t everyLocalFlag = ISIG | ICANON | XCASE | ECHO | ECHOE | ECHOK | ECHONL | NOFLSH | TOSTOP |
                                    ECHOCTL | ECHOPRT | ECHOKE | FLUSHO | PENDIN | IEXTEN | EXTPROC;

// What the device reports at the open: every flag on with 7 data bits, or
// every flag off with 5; 38400 baud; control characters of their own.
termios reportedSettings(bool flagsOn) {
    termios reported{};
    if (flagsOn) {
        reported.c_iflag = everyInputFlag;
        reported.c_oflag = everyOutputFlag;
        reported.c_cflag = everyControlFlag | CS7;
        reported.c_lflag = everyLocalFlag;
        for (std::size_t i = 0; i < NCCS; ++i) {
            reported.c_cc[i] = static_cast<cc_t>(i + 1);
        }
    } else {
        reported.c_cflag = CS5;
    }
    cfsetispeed(&reported, B38400);
    cfsetospeed(&reported, B38400);
    return reported;
}

// The bits of a group that the port may change: the flags it sets or
// clears, and in the control modes the data bits and the speeds.
tcflag_t changedIn(tcflag_t termios::*group) {
    tcflag_t changed = group == &termios::c_cflag ? CSIZE | speedBits : 0;
    for (const FlagRow& row : flagRows) {
        if (row.group == group && row.after != After::LeftAlone) {
            changed |= row.flag;
        }
    }
    return changed;
}

// Opens the port on the terminal while the device reports these settings;
// what the open asked for.
SyscallRequests openReporting(ofSerialUnderTest& port, const PseudoTerminal& pty, const termios& reported) {
    SyscallRequests requests;
    consoleOutputOf([&] {
        SyscallCounter counter;
        counter.presentSettings(reported);
        EXPECT_TRUE(port.setup(pty.path(), 9600));
        requests = counter.requests();
    });
    return requests;
}

int waitingOn(int descriptor) {
    int waiting = -1;
    ioctl(descriptor, FIONREAD, &waiting);
    return waiting;
}

}  // namespace

TEST(SerialSetupSyscalls, SetupAsksAtOnceForTheLineSettingsAndLeavesTheRestAsRead) {
    for (bool flagsOn : {true, false}) {
        SCOPED_TRACE(flagsOn ? "the device reports every flag on" : "the device reports every flag off");
        const termios reported = reportedSettings(flagsOn);
        PseudoTerminal pty;
        ofSerialUnderTest port{};
        SyscallRequests requests = openReporting(port, pty, reported);
        ASSERT_EQ(requests.settingsApplied.size(), 1u);
        const SettingsRequest& request = requests.settingsApplied.front();
        EXPECT_EQ(request.fd, port.fd);
        EXPECT_EQ(request.actions, TCSANOW);
        const termios& asked = request.settings;

        for (const FlagRow& row : flagRows) {
            SCOPED_TRACE(row.name);
            const bool on = (asked.*row.group & row.flag) != 0;
            switch (row.after) {
                case After::Set: EXPECT_TRUE(on); break;
                case After::Cleared: EXPECT_FALSE(on); break;
                case After::LeftAlone: EXPECT_EQ(on, (reported.*row.group & row.flag) != 0); break;
            }
        }
        EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(cfgetispeed(&asked), static_cast<speed_t>(B9600));
        EXPECT_EQ(cfgetospeed(&asked), static_cast<speed_t>(B9600));

        for (tcflag_t termios::*group : {&termios::c_iflag, &termios::c_oflag, &termios::c_cflag}) {
            const tcflag_t rest = ~changedIn(group);
            EXPECT_EQ(asked.*group & rest, reported.*group & rest);
        }
        EXPECT_EQ(asked.c_lflag, reported.c_lflag);
        EXPECT_EQ(asked.c_line, reported.c_line);
        EXPECT_EQ(0, std::memcmp(asked.c_cc, reported.c_cc, sizeof asked.c_cc));
    }
}

TEST(SerialSetupSyscalls, CloseAppliesTheSettingsReadAtTheOpenAtOnce) {
    for (bool flagsOn : {true, false}) {
        SCOPED_TRACE(flagsOn ? "the device reported every flag on" : "the device reported every flag off");
        const termios reported = reportedSettings(flagsOn);
        PseudoTerminal pty;
        ofSerialUnderTest port{};
        openReporting(port, pty, reported);
        const int portFd = port.fd;
        SyscallRequests requests;
        {
            SyscallCounter counter;
            port.close();
            requests = counter.requests();
        }
        ASSERT_EQ(requests.settingsApplied.size(), 1u);
        const SettingsRequest& request = requests.settingsApplied.front();
        EXPECT_EQ(request.fd, portFd);
        EXPECT_EQ(request.actions, TCSANOW);
        expectSameSettings(request.settings, reported);
    }
}

TEST(SerialSetupSyscalls, OpenAsksForReadWriteNonBlockingAndNoControllingTerminal) {
    PseudoTerminal pty;
    ofSerialUnderTest port{};
    SyscallRequests requests;
    consoleOutputOf([&] {
        SyscallCounter counter;
        port.setup(pty.path(), 9600);
        requests = counter.requests();
    });
    int opensOfThePort = 0;
    for (const OpenRequest& open : requests.opens) {
        if (open.path == pty.path()) {
            ++opensOfThePort;
            EXPECT_EQ(open.flags, O_RDWR | O_NOCTTY | O_NONBLOCK);
        }
    }
    EXPECT_EQ(opensOfThePort, 1);
}

namespace {

enum SessionOutcome { NoControllingTerminal = 0, BecameControllingTerminal, OpenFailed, NoNewSession };

// In a session of its own, which has no controlling terminal: a terminal
// opened without O_NOCTTY would become it.
[[noreturn]] void openInANewSession(const std::string& path) {
    FileDescriptor quiet(open("/dev/null", O_WRONLY));
    dup2(quiet.get(), STDOUT_FILENO);
    dup2(quiet.get(), STDERR_FILENO);
    if (setsid() == -1) {
        std::_Exit(NoNewSession);
    }
    ofSerialUnderTest port{};
    if (!port.setup(path, 9600)) {
        std::_Exit(OpenFailed);
    }
    std::_Exit(tcgetsid(port.fd) == -1 ? NoControllingTerminal : BecameControllingTerminal);
}

}  // namespace

TEST(SerialSetupSyscalls, PortOpenedInASessionWithNoTerminalDoesNotBecomeItsTerminal) {
    PseudoTerminal pty;
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        openInANewSession(pty.path());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), NoControllingTerminal)
        << "1: it became the controlling terminal, 2: the open failed, 3: no session could be made";
}

// Nothing discards the board's bytes: those waiting at the open are still
// waiting after it, and those waiting at the close still wait after it.
TEST(SerialSetupSyscalls, BytesWaitingAtTheOpenAndAtTheCloseAreKept) {
    const std::string atTheOpen = "{\"btnA\":1}\n";
    const std::string atTheClose = "{\"btnA\":0}\n";
    PseudoTerminal pty;
    pty.makeRaw();
    pty.send(atTheOpen);
    ASSERT_TRUE(pty.waitUntilWaiting(static_cast<int>(atTheOpen.size())));

    ofSerialUnderTest port{};
    consoleOutputOf([&] { port.setup(pty.path(), 9600); });
    EXPECT_EQ(waitingOn(pty.slave()), static_cast<int>(atTheOpen.size()));

    pty.send(atTheClose);
    const std::string both = atTheOpen + atTheClose;
    ASSERT_TRUE(pty.waitUntilWaiting(static_cast<int>(both.size())));
    consoleOutputOf([&] { port.close(); });
    ASSERT_EQ(waitingOn(pty.slave()), static_cast<int>(both.size()));
    std::string kept(both.size(), '\0');
    EXPECT_EQ(read(pty.slave(), &kept[0], kept.size()), static_cast<ssize_t>(kept.size()));
    EXPECT_EQ(kept, both);
}
