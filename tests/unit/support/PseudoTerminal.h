// A real pseudo-terminal whose master plays the board: the code under test
// opens the slave by its path, as it would the board's device.
#pragma once

#include "FileDescriptor.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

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
    // whole. A non-blocking master may still refuse a write for a moment
    // while the terminal moves earlier bytes on; it is offered again once
    // there is room.
    void send(const std::string& bytes) const {
        if (bytes.size() > heldAtOnce) {
            throw std::length_error("more bytes than the terminal holds at once");
        }
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t written = ::write(master(), bytes.data() + sent, bytes.size() - sent);
            if (written < 0 && errno == EAGAIN) {
                pollfd room{master(), POLLOUT, 0};
                if (poll(&room, 1, 5000) != 1) {
                    throw std::runtime_error("the terminal took no more of the board's bytes");
                }
                continue;
            }
            if (written <= 0) {
                throw std::runtime_error(std::string("the board's bytes could not be written: ") +
                                         std::strerror(errno));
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
            std::this_thread::sleep_for(std::chrono::microseconds(20));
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
