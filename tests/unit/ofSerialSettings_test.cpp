/*
 * Checks what opening a port does to a terminal's settings, what ending it puts back, and what
 * happens when the open or the change of settings fails. The tests compare snapshots taken through
 * the pseudo-terminal before, during and after the port's use, with the flag table saying what to
 * expect of each flag. The captured console text is compared whole, so order and stream of the log
 * lines count too. The refused change needs a background process, so that test forks and gets its
 * results back through a pipe.
 */
#include "ofSerialLineSettings.h"
#include "ofSerialTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A starting state with every flag of the table on, or every one off, and
// control characters and speeds the port must leave or change visibly.
termios startingState(const PseudoTerminal& pty, bool flagsOn) {
    // Starts from the terminal's own settings, so whatever is not changed below keeps a value the
    // terminal already had.
    termios start = pty.settings();
    for (const FlagRow& row : flagRows) {
        if (flagsOn) {
            start.*row.group |= row.flag;
        } else {
            start.*row.group &= ~row.flag;
        }
    }
    // The character size is a field of several bits, so it is emptied before a size is put in.
    // Neither CS7 nor CS6 is the CS8 expected after setup.
    start.c_cflag = (start.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | (flagsOn ? CS7 : CS6);
    // The port must leave these alone; two different pairs, 3 and 7 or 0 and 0, show a port that
    // writes fixed values of its own.
    start.c_cc[VMIN] = flagsOn ? 3 : 0;
    start.c_cc[VTIME] = flagsOn ? 7 : 0;
    // Differs from the 9600 the tests ask for, so a speed that was not changed is noticed.
    cfsetispeed(&start, B38400);
    cfsetospeed(&start, B38400);
    return start;
}

}  // namespace

TEST(ofSerialSettings, SetupSetsClearsAndLeavesEachFlagFromEitherStartingState) {
    // One start is not enough: a port that wrongly cleared HUPCL would pass with the flag off
    // before the open, and one that never set CLOCAL would pass with it on.
    for (bool flagsOn : {true, false}) {
        SCOPED_TRACE(flagsOn ? "every flag on before the open" : "every flag off before the open");
        PseudoTerminal pty;
        pty.apply(startingState(pty, flagsOn));
        // Read back instead of reusing what was applied, because the pseudo-terminal forces some
        // flags and the port sees only what the terminal kept.
        termios before = pty.settings();

        ofSerialUnderTest port{};
        ConsoleOutput output = consoleOutputOf([&] { EXPECT_TRUE(port.setup(pty.path(), 9600)); });
        EXPECT_EQ(output.out, openingLine(pty.path()) + openedLine(pty.path()));
        EXPECT_EQ(output.err, "");

        termios after = pty.settings();
        for (const FlagRow& row : flagRows) {
            SCOPED_TRACE(row.name);
            bool wasOn = (before.*row.group & row.flag) != 0;
            bool isOn = (after.*row.group & row.flag) != 0;
            switch (row.after) {
                case After::Set: EXPECT_TRUE(isOn); break;
                case After::Cleared: EXPECT_FALSE(isOn); break;
                case After::LeftAlone: EXPECT_EQ(isOn, wasOn); break;
            }
        }
        EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(cfgetispeed(&after), static_cast<speed_t>(B9600));
        EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
        EXPECT_EQ(0, std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc));
        // The port's saved copy has to be the state from before its own change, not after it.
        expectSameSettings(port.oldoptions, before);
    }
}

TEST(ofSerialSettings, DescriptorIsReadWriteAndNonBlocking) {
    PseudoTerminal pty;
    ofSerialUnderTest port{};
    consoleOutputOf([&] { port.setup(pty.path(), 9600); });
    // The access mode is a field, not a single flag, so it is masked out before it is compared.
    int status = fcntl(port.fd, F_GETFL);
    ASSERT_NE(status, -1);
    EXPECT_EQ(status & O_ACCMODE, O_RDWR);
    EXPECT_NE(status & O_NONBLOCK, 0);
}

TEST(ofSerialSettings, CloseAndDestructionPutTheReadSettingsBackSilentlyAndReleaseTheDevice) {
    // The endings take the pointer by reference so that one of them can destroy the port and leave
    // the pointer null, which the check further down relies on.
    const std::pair<const char*, std::function<void(std::unique_ptr<ofSerialUnderTest>&)>> endings[] = {
        {"close", [](std::unique_ptr<ofSerialUnderTest>& port) { port->close(); }},
        {"destruction", [](std::unique_ptr<ofSerialUnderTest>& port) { port.reset(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.first);
        const auto& end = ending.second;
        PseudoTerminal pty;
        pty.apply(startingState(pty, true));
        termios before = pty.settings();
        auto port = std::make_unique<ofSerialUnderTest>();
        consoleOutputOf([&] { port->setup(pty.path(), 9600); });
        // Kept outside the port, which may be gone when the descriptor is checked.
        int portFd = port->fd;
        termios changed = pty.settings();
        // Makes sure setup did change the settings; otherwise finding the old ones afterwards
        // would prove nothing.
        ASSERT_EQ(cfgetispeed(&changed), static_cast<speed_t>(B9600));

        ConsoleOutput output = consoleOutputOf([&] { end(port); });
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, "");
        expectSameSettings(pty.settings(), before);
        EXPECT_FALSE(isOpenDescriptor(portFd));
        // Only a closed port still exists here. Its destruction comes after the close and must
        // print nothing more.
        if (port) {
            EXPECT_FALSE(port->bInited);
            EXPECT_EQ(consoleOutputOf([&] { port.reset(); }).out, "");
        }
    }
}

TEST(ofSerialSettings, MissingPathGivesTheTwoLinesOfAFailedOpenAndAPortThatIsNotOpen) {
    ofSerialUnderTest port{};
    // Starts as the opposite of the expected result, so the false can only come from setup.
    bool opened = true;
    ConsoleOutput output = consoleOutputOf([&] { opened = port.setup("/nonexistent/ttyACM0", 9600); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(output.out, openingLine("/nonexistent/ttyACM0"));
    EXPECT_EQ(output.err, "[ error ] ofSerial: unable to open /nonexistent/ttyACM0\n");
    EXPECT_FALSE(port.bInited);
    EXPECT_EQ(port.fd, -1);

    // On a port that is not open, both calls give the error code and log a line each, while close
    // does nothing that shows.
    output = consoleOutputOf([&] {
        EXPECT_EQ(port.available(), OF_SERIAL_ERROR);
        EXPECT_EQ(port.readByte(), OF_SERIAL_ERROR);
        port.close();
    });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err,
              "[ error ] ofSerial: available(): serial not inited\n"
              "[ error ] ofSerial: readByte(): serial not inited\n");
}

TEST(ofSerialSettings, PathThatIsNotATerminalIsWarnedAboutAndStillCountsAsOpen) {
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
    // characters.
    char regularFile[] = "/tmp/ofSerialSettings.XXXXXX";
    FileDescriptor made(mkstemp(regularFile));
    ASSERT_GE(made.get(), 0);
    for (const std::string& path : {std::string("/dev/null"), std::string(regularFile)}) {
        SCOPED_TRACE(path);
        ofSerialUnderTest port{};
        bool opened = false;
        ConsoleOutput output = consoleOutputOf([&] { opened = port.setup(path, 9600); });
        EXPECT_TRUE(opened);
        EXPECT_TRUE(port.bInited);
        // The warning goes to standard output between the two notices: setup goes on after it and
        // still reports the port as opened.
        EXPECT_EQ(output.out, openingLine(path) +
                                  "[warning] ofSerial: setup(): couldn't get port settings: " +
                                  std::to_string(ENOTTY) + " " + std::strerror(ENOTTY) + "\n" +
                                  openedLine(path));
        EXPECT_EQ(output.err, "");
        int portFd = port.fd;
        // No settings could be read from this path, and closing must pass over that in silence and
        // still release the descriptor.
        output = consoleOutputOf([&] { port.close(); });
        EXPECT_EQ(output.out + output.err, "");
        EXPECT_FALSE(isOpenDescriptor(portFd));
    }
    unlink(regularFile);
}

TEST(ofSerialSettings, PortHeldByAnotherReaderIsWarnedAboutAndNotOpened) {
    PseudoTerminal pty;
    ofSerialUnderTest first{};
    consoleOutputOf([&] { first.setup(pty.path(), 9600); });
    ASSERT_TRUE(first.bInited);
    termios held = pty.settings();
    // Taken while the first port is open, so an equal set afterwards shows that the refused open
    // left no descriptor behind.
    const std::set<int> openBefore = openDescriptors();

    ofSerialUnderTest second{};
    bool opened = true;
    ConsoleOutput output = consoleOutputOf([&] { opened = second.setup(pty.path(), 9600); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(output.out, openingLine(pty.path()) + "[warning] ofSerial: setup(): port is in use: " +
                              std::to_string(EWOULDBLOCK) + " " + std::strerror(EWOULDBLOCK) + "\n");
    EXPECT_EQ(output.err, "[ error ] ofSerial: unable to open " + pty.path() + "\n");
    EXPECT_FALSE(second.bInited);
    EXPECT_EQ(second.fd, -1);
    EXPECT_EQ(openDescriptors(), openBefore);
    EXPECT_EQ(consoleOutputOf([&] { second.close(); }).out, "");
    // The refused port must not have touched the settings of the one that holds the device.
    expectSameSettings(pty.settings(), held);

    // The lock goes with the first port's descriptor.
    first.close();
    ofSerialUnderTest third{};
    EXPECT_TRUE(consoleOutputOf([&] { opened = third.setup(pty.path(), 9600); }).err.empty());
    EXPECT_TRUE(opened);
}

namespace {

// An empty handler is needed: ignoring SIGTTOU would let the change through, and its default
// action would stop the process.
void ignoreSignal(int) {}

// Runs in a process of a background group of the terminal's own session: the
// terminal lets it read its settings but answers a change with SIGTTOU, and
// without SA_RESTART the change then fails with EINTR. Prints what the port
// logged and what setup returned.
[[noreturn]] void openFromBackgroundGroup(const std::string& path, int outputFd) {
    // The braces zero the flags, which leaves SA_RESTART off.
    struct sigaction interrupting {};
    interrupting.sa_handler = ignoreSignal;
    sigemptyset(&interrupting.sa_mask);
    sigaction(SIGTTOU, &interrupting, nullptr);
    // Both streams go into the one pipe, so the test sees the log lines and the result in the
    // order they were written.
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    {
        // The inner block destroys the port before _Exit, which runs no destructors. The expected
        // text ends with the line printed here, so the destruction must log nothing. std::endl
        // flushes that line, as _Exit might not.
        ofSerialUnderTest port{};
        bool opened = port.setup(path, 9600);
        std::cout << "opened: " << opened << " inited: " << port.bInited << std::endl;
    }
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace

TEST(ofSerialSettings, RefusedChangeIsWarnedAboutAndThePortStillCountsAsOpen) {
    PseudoTerminal pty;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    FileDescriptor readEnd(pipeEnds[0]);
    FileDescriptor writeEnd(pipeEnds[1]);

    // The new session is made in a child, since setsid fails for the leader of a process group and
    // a forked child is not one.
    pid_t sessionLeader = fork();
    ASSERT_NE(sessionLeader, -1);
    if (sessionLeader == 0) {
        // A new session whose controlling terminal is the pseudo-terminal.
        setsid();
        // On Linux the first terminal a session leader opens without O_NOCTTY becomes the
        // controlling terminal of the session.
        FileDescriptor controlling(open(pty.path().c_str(), O_RDWR));
        // A second process is needed because a session leader cannot change its process group. The
        // child moves to a group of its own, which is not the terminal's foreground group.
        pid_t background = fork();
        if (background == 0) {
            setpgid(0, 0);
            openFromBackgroundGroup(pty.path(), writeEnd.get());
        }
        int status = 0;
        waitpid(background, &status, 0);
        // Hands on the exit code; a child ended by a signal counts as a failure.
        std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE);
    }
    // The read below ends only when no write end is open, so this process has to give up its own
    // first.
    writeEnd.reset();
    std::string output = readToEnd(readEnd.get());
    int status = 0;
    ASSERT_EQ(waitpid(sessionLeader, &status, 0), sessionLeader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
    EXPECT_EQ(output, openingLine(pty.path()) + "[warning] ofSerial: setup(): couldn't set port settings: " +
                          std::to_string(EINTR) + " " + std::strerror(EINTR) + "\n" + openedLine(pty.path()) +
                          "opened: 1 inited: 1\n");
}
