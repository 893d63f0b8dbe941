// What the serial tests share: owned descriptors, a real pseudo-terminal
// whose master plays the board, the port with its fields in view, and the
// console output of a piece of code.
#pragma once

#include "ofSerial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <stdexcept>
#include <string>
#include <thread>

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    void reset(int descriptor = -1) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = descriptor;
    }
    int get() const { return fd; }

private:
    int fd;
};

inline bool isOpenDescriptor(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

class PseudoTerminal {
public:
    // Bytes the slave's line discipline holds at once; the master is written
    // in pieces no larger, each waited for before the next.
    static constexpr std::size_t heldAtOnce = 4095;

    PseudoTerminal() {
        int masterFd = -1;
        int slaveFd = -1;
        char path[PATH_MAX];
        if (openpty(&masterFd, &slaveFd, path, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        masterEnd.reset(masterFd);
        slaveEnd.reset(slaveFd);
        slavePath = path;
    }

    const std::string& path() const { return slavePath; }
    int master() const { return masterEnd.get(); }
    int slave() const { return slaveEnd.get(); }

    termios settings() const {
        termios current{};
        if (tcgetattr(slave(), &current) != 0) {
            throw std::runtime_error("the slave's settings could not be read");
        }
        return current;
    }

    void apply(const termios& wanted) const {
        if (tcsetattr(slave(), TCSANOW, &wanted) != 0) {
            throw std::runtime_error("the slave's settings could not be set");
        }
    }

    // Every byte as sent: no line editing, no echo, counted as it arrives.
    void makeRaw() const {
        termios raw = settings();
        cfmakeraw(&raw);
        apply(raw);
    }

    // Writes the bytes as the board would; a piece the line discipline holds
    // whole, so the write cannot block.
    void send(const std::string& bytes) const {
        if (bytes.size() > heldAtOnce) {
            throw std::length_error("more bytes than the terminal holds at once");
        }
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t written = ::write(master(), bytes.data() + sent, bytes.size() - sent);
            if (written <= 0) {
                throw std::runtime_error("the board's bytes could not be written");
            }
            sent += static_cast<std::size_t>(written);
        }
    }

    // Returns once count bytes can be read from the slave (in line mode only
    // complete lines count); false if they do not come.
    bool waitUntilWaiting(int count) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int waiting = 0;
        while (ioctl(slave(), FIONREAD, &waiting) == 0 && waiting < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return waiting >= count;
    }

    // The board unplugged: the slave hangs up.
    void hangUp() { masterEnd.reset(); }

private:
    FileDescriptor masterEnd;
    FileDescriptor slaveEnd;
    std::string slavePath;
};

// The port with the fields and the directory forms of its device list in
// reach of the tests. Made as the program makes it, zero-filled first:
// ofSerialUnderTest port{};
class ofSerialUnderTest : public ofSerial {
public:
    using ofSerial::bHaveEnumeratedDevices;
    using ofSerial::bInited;
    using ofSerial::deviceType;
    using ofSerial::devices;
    using ofSerial::fd;
    using ofSerial::getDeviceList;
    using ofSerial::listDevices;
    using ofSerial::oldoptions;
};

struct ConsoleOutput {
    std::string out;
    std::string err;
};

template <class Code>
ConsoleOutput consoleOutputOf(Code code) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    code();
    ConsoleOutput output;
    output.out = testing::internal::GetCapturedStdout();
    output.err = testing::internal::GetCapturedStderr();
    return output;
}

inline std::string openingLine(const std::string& path) {
    return "[notice ] ofSerial: opening " + path + " @ 9600 bps\n";
}

inline std::string openedLine(const std::string& path) {
    return "[notice ] ofSerial: opened " + path + " sucessfully @ 9600 bps\n";
}
