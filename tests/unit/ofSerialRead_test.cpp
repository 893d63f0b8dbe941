/*
 * Checks what the port's byte count and its one-byte reads give for waiting, missing, taken and
 * unreadable data. Each test opens a port on a pseudo-terminal of its own, sends bytes from the
 * far side, waits until they are waiting, and only then asks the port. Console output is captured
 * where the logging matters, so a test also fails on a line too many.
 */
#include "ofSerialTestSupport.h"

#include <cerrno>
#include <cstring>

namespace {

// A port open on a fresh pseudo-terminal, raw or in the line mode it starts in.
struct OpenPort {
    // The mode has to be chosen before setup: the port leaves ICANON as it finds it, so a raw
    // terminal stays raw and a line-mode one stays in line mode while the port is open.
    explicit OpenPort(bool raw) {
        if (raw) {
            pty.makeRaw();
        }
        consoleOutputOf([&] { port.setup(pty.path(), 9600); });
    }

    // Sends the bytes and tells whether they all came to be waiting.
    bool sent(const std::string& bytes) {
        // The wait keeps a test from counting before the terminal has the bytes. In line mode the
        // bytes have to end in a newline, since an unfinished line is not counted.
        pty.send(bytes);
        return pty.waitUntilWaiting(static_cast<int>(bytes.size()));
    }

    // Declared before the port so that it is destroyed after it: the port can still put the
    // settings back on a living terminal.
    PseudoTerminal pty;
    ofSerialUnderTest port{};
};

std::string countFailureLine() {
    return "[ error ] ofSerial: available(): couldn't get byte count: " + std::to_string(EIO) + " " +
           std::strerror(EIO) + "\n";
}

}  // namespace

TEST(ofSerialRead, EveryByteValueComesBackAsSentOnARawTerminal) {
    OpenPort board(true);
    std::string bytes;
    // The counter is an int because a char cannot reach 256, and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    board.pty.send(bytes);
    ASSERT_TRUE(board.pty.waitUntilWaiting(256));

    ConsoleOutput output = consoleOutputOf([&] {
        EXPECT_EQ(board.port.available(), 256);
        for (int value = 0; value < 256; ++value) {
            // Compared as an int, so byte 255 has to come back as 255 and not as a negative number
            // that looks like a result code. After value 0 there are 255 bytes left, after value
            // 255 none.
            ASSERT_EQ(board.port.readByte(), value);
            EXPECT_EQ(board.port.available(), 255 - value);
        }
        EXPECT_EQ(board.port.readByte(), OF_SERIAL_NO_DATA);
    });
    EXPECT_EQ(output.out + output.err, "");
}

TEST(ofSerialRead, NothingWaitingGivesZeroAndNoDataWithoutWaiting) {
    OpenPort board(false);
    ConsoleOutput output = consoleOutputOf([&] {
        EXPECT_EQ(board.port.available(), 0);
        EXPECT_EQ(board.port.readByte(), OF_SERIAL_NO_DATA);
    });
    EXPECT_EQ(output.out + output.err, "");
}

TEST(ofSerialRead, InTheDevicesLineModeOnlyCompleteLinesCount) {
    OpenPort board(false);
    board.pty.send("{\"btnA\":");
    board.pty.send("1}\n{\"bt");
    // The first send has 8 bytes and the second completes the line with 3 more, newline included,
    // which makes 11. The 4 bytes after the newline belong to an unfinished line and stay
    // uncounted.
    ASSERT_TRUE(board.pty.waitUntilWaiting(11));
    EXPECT_EQ(board.port.available(), 11);
    std::string read;
    // Stops at the first negative result, as byte values run from 0 to 255 and the result codes
    // lie below them.
    for (int byte; (byte = board.port.readByte()) >= 0;) {
        read += static_cast<char>(byte);
    }
    EXPECT_EQ(read, "{\"btnA\":1}\n");
    EXPECT_EQ(board.port.available(), 0);
}

TEST(ofSerialRead, UnpluggedBoardIsReportedOnceAndAgainOnlyAfterACountSucceeded) {
    OpenPort board(true);
    PseudoTerminal unplugged;
    unplugged.hangUp();
    // dup2 closes what the port's descriptor stood for, so this duplicate keeps the first terminal
    // open and gives the way back to it.
    FileDescriptor plugged(dup(board.port.fd));
    ASSERT_GE(plugged.get(), 0);

    // The port's descriptor is pointed at a hung-up terminal and back, as a
    // board unplugged and plugged in again.
    auto passes = [&](int count) {
        for (int pass = 0; pass < count; ++pass) {
            EXPECT_EQ(board.port.available(), 0);
        }
    };
    // The count is 0 both for a failure and for an empty terminal, so only the log tells them
    // apart. Three failures give one line, the one success in between makes the next failure count
    // as new, and two more failures give the second line.
    ConsoleOutput output = consoleOutputOf([&] {
        ASSERT_EQ(dup2(unplugged.slave(), board.port.fd), board.port.fd);
        passes(3);
        ASSERT_EQ(dup2(plugged.get(), board.port.fd), board.port.fd);
        passes(1);
        ASSERT_EQ(dup2(unplugged.slave(), board.port.fd), board.port.fd);
        passes(2);
    });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, countFailureLine() + countFailureLine());
}

TEST(ofSerialRead, HungUpMasterGivesOneLineAndTheEndStillReleasesThePort) {
    OpenPort board(false);
    board.pty.hangUp();
    // The number is noted before the close, to ask afterwards whether that very descriptor was
    // released.
    int portFd = board.port.fd;
    ConsoleOutput output = consoleOutputOf([&] {
        for (int pass = 0; pass < 5; ++pass) {
            EXPECT_EQ(board.port.available(), 0);
        }
        board.port.close();
    });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, countFailureLine());
    EXPECT_FALSE(board.port.bInited);
    EXPECT_FALSE(isOpenDescriptor(portFd));
}

TEST(ofSerialRead, HungUpTerminalReadsAsNoData) {
    OpenPort board(true);
    board.pty.hangUp();
    // The hang-up that makes the count fail with EIO is no error for a read: it gives no data and
    // logs nothing.
    ConsoleOutput output = consoleOutputOf([&] { EXPECT_EQ(board.port.readByte(), OF_SERIAL_NO_DATA); });
    EXPECT_EQ(output.out + output.err, "");
}

TEST(ofSerialRead, FailedReadIsLoggedWithItsErrorAndGivesTheErrorCode) {
    OpenPort board(true);
    // A descriptor that cannot be read: a directory in the port's place.
    FileDescriptor directory(open("/", O_RDONLY | O_DIRECTORY));
    ASSERT_GE(directory.get(), 0);
    ASSERT_EQ(dup2(directory.get(), board.port.fd), board.port.fd);
    ConsoleOutput output = consoleOutputOf([&] { EXPECT_EQ(board.port.readByte(), OF_SERIAL_ERROR); });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "[ error ] ofSerial: readByte(): couldn't read from port: " + std::to_string(EISDIR) +
                              " " + std::strerror(EISDIR) + "\n");
}

TEST(ofSerialRead, InLineModeTheCountGoesDownByEachByteOverSeveralLines) {
    OpenPort board(false);
    const std::string lines = "{\"btnA\":1}\n{\"btnA\":2}\n";
    ASSERT_TRUE(board.sent(lines));
    std::string read;
    // Two lines of 11 bytes make 22. A read in line mode returns at most one line, so the count
    // has to step from 12 to 11 across the line end without a jump.
    for (int left = 22; left > 0; --left) {
        ASSERT_EQ(board.port.available(), left);
        read += static_cast<char>(board.port.readByte());
    }
    EXPECT_EQ(read, lines);
    EXPECT_EQ(board.port.available(), 0);
}

TEST(ofSerialRead, AReadThatFindsNothingDropsTheCount) {
    OpenPort board(true);
    ASSERT_TRUE(board.sent("abcde"));
    ASSERT_EQ(board.port.available(), 5);
    // Another reader of the device takes the bytes first.
    char taken[5];
    // These bytes go through the terminal's own descriptor, so the port does not learn of it and
    // its count of 5 is out of date until its own read finds nothing.
    ASSERT_EQ(read(board.pty.slave(), taken, sizeof taken), 5);
    EXPECT_EQ(board.port.readByte(), OF_SERIAL_NO_DATA);
    EXPECT_EQ(board.port.available(), 0);
}

TEST(ofSerialRead, CloseDropsWhatWasTakenButNotHandedOut) {
    OpenPort board(true);
    ASSERT_TRUE(board.sent("abc"));
    ASSERT_EQ(board.port.available(), 3);
    ASSERT_EQ(board.port.readByte(), 'a');
    // After 'a' was handed out, "bc" is left over from the first terminal. If it survived the
    // close, the count on the second terminal would be 4 and the next byte 'b', instead of 2 and
    // 'x'.
    OpenPort next(true);
    ASSERT_TRUE(next.sent("xy"));
    consoleOutputOf([&] {
        next.port.close();  // it holds the device's lock
        board.port.close();
        board.port.setup(next.pty.path(), 9600);
    });
    EXPECT_EQ(board.port.available(), 2);
    EXPECT_EQ(board.port.readByte(), 'x');
}
