// A real pseudo-terminal whose master plays the board: the code under test
// opens the slave by its path, as it would the board's device.
#pragma once

#include "FileDescriptor.h"
#include "TestRigFault.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <thread>

class PseudoTerminal {
public:
    // Bytes the slave's line discipline holds at once; the master is written
    // in pieces no larger, each waited for before the next.
    static constexpr std::size_t heldAtOnce = 4095;

    // How long the terminal may take to move bytes on, however loaded the machine.
    static constexpr std::chrono::seconds patience{5};

    PseudoTerminal() {
        int masterFd = -1;
        int slaveFd = -1;
        char path[PATH_MAX];
        if (openpty(&masterFd, &slaveFd, path, nullptr, nullptr) != 0) {
            throw TestRigFault("openpty failed");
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
            throw TestRigFault("the slave's settings could not be read");
        }
        return current;
    }

    void apply(const termios& wanted) const {
        if (tcsetattr(slave(), TCSANOW, &wanted) != 0) {
            throw TestRigFault("the slave's settings could not be set");
        }
    }

    // Every byte as sent: no line editing, no echo, counted as it arrives.
    void makeRaw() const {
        termios raw = settings();
        cfmakeraw(&raw);
        apply(raw);
    }

    // Writes the bytes as the board would; a piece the line discipline holds
    // whole. A non-blocking master may still refuse a write for a moment
    // while the terminal moves earlier bytes on; it is offered again once
    // there is room. A signal whose handler asks for no restart (the
    // fuzzer's watchdog alarm, every few seconds) fails a write that had
    // not begun; that is no fault of the board's, and the write is made again.
    void send(const std::string& bytes) const {
        if (bytes.size() > heldAtOnce) {
            throw TestRigFault("more bytes than the terminal holds at once");
        }
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t written = ::write(master(), bytes.data() + sent, bytes.size() - sent);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0 && errno == EAGAIN) {
                waitForRoom();
                continue;
            }
            if (written <= 0) {
                throw TestRigFault(std::string("the board's bytes could not be written: ") +
                                   std::strerror(errno));
            }
            sent += static_cast<std::size_t>(written);
        }
    }

    // Returns once count bytes can be read from the slave (in line mode only
    // complete lines count); false if they do not come.
    bool waitUntilWaiting(int count) const {
        auto deadline = std::chrono::steady_clock::now() + patience;
        int waiting = 0;
        while (ioctl(slave(), FIONREAD, &waiting) == 0 && waiting < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return waiting >= count;
    }

    // The board unplugged: the slave hangs up.
    void hangUp() { masterEnd.reset(); }

private:
    void waitForRoom() const {
        auto deadline = std::chrono::steady_clock::now() + patience;
        pollfd room{master(), POLLOUT, 0};
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            int ready = poll(&room, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
            if (ready == 1) {
                return;
            }
            if (ready == 0) {
                throw TestRigFault("the terminal took no more of the board's bytes for " +
                                   std::to_string(patience.count()) + " s");
            }
            if (errno != EINTR) {
                throw TestRigFault(std::string("waiting for room for the board's bytes failed: ") +
                                   std::strerror(errno));
            }
        }
    }

    FileDescriptor masterEnd;
    FileDescriptor slaveEnd;
    std::string slavePath;
};
