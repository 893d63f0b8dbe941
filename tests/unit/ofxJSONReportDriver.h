// Drives the real application's report: a pseudo-terminal stands in for the
// board, the application's port opens its slave, and every byte written to
// the master is read by the application's own frame passes.
#pragma once

#include "ofApp.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

class PseudoTerminalBoard {
public:
    PseudoTerminalBoard() {
        int masterFd = -1;
        int slaveFd = -1;
        char path[PATH_MAX];
        if (openpty(&masterFd, &slaveFd, path, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        master.reset(masterFd);
        slave.reset(slaveFd);
        slavePath = path;
        // Raw, so that every byte counts at once and no byte is edited or echoed.
        termios settings{};
        tcgetattr(slave.get(), &settings);
        cfmakeraw(&settings);
        tcsetattr(slave.get(), TCSANOW, &settings);
        fcntl(master.get(), F_SETFL, fcntl(master.get(), F_GETFL) | O_NONBLOCK);
    }

    // A value-initialised application, as the program makes it, reading this board.
    std::unique_ptr<ofApp> connectApp() const {
        std::unique_ptr<ofApp> app(new ofApp());
        app->serial.setup(slavePath, 9600);
        return app;
    }

    // Sends the bytes in pieces the terminal holds whole, and after each piece
    // runs one frame pass once all of it is waiting, so that the passes read
    // every byte and nothing is left in flight.
    void send(ofApp& app, const std::string& bytes) const {
        for (std::size_t sent = 0; sent < bytes.size(); sent += piece) {
            deliver(bytes.substr(sent, piece));
            app.update();
        }
    }

    // Writes bytes that the terminal holds whole and returns once all of them
    // are waiting to be read.
    void deliver(const std::string& bytes) const {
        if (bytes.size() > piece) {
            throw std::length_error("more bytes than the terminal holds at once");
        }
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t written = ::write(master.get(), bytes.data() + sent, bytes.size() - sent);
            if (written <= 0) {
                throw std::runtime_error("the board's bytes could not be written");
            }
            sent += static_cast<std::size_t>(written);
        }
        waitUntilWaiting(static_cast<int>(bytes.size()));
    }

    static constexpr std::size_t piece = 1024;

private:
    class FileDescriptor {
    public:
        FileDescriptor() = default;
        FileDescriptor(const FileDescriptor&) = delete;
        FileDescriptor& operator=(const FileDescriptor&) = delete;
        ~FileDescriptor() { reset(-1); }
        void reset(int newFd) {
            if (fd >= 0) {
                ::close(fd);
            }
            fd = newFd;
        }
        int get() const { return fd; }

    private:
        int fd = -1;
    };

    void waitUntilWaiting(int count) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int waiting = 0;
        while (ioctl(slave.get(), FIONREAD, &waiting) == 0 && waiting < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the board's bytes did not arrive");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }

    FileDescriptor master;
    FileDescriptor slave;
    std::string slavePath;
};
