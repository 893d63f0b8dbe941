// Drives the real application's report: a pseudo-terminal stands in for the
// board, the application's port opens its slave, and every byte written to
// the master is read by the application's own frame passes.
#pragma once

#include "ofApp.h"
#include "support/PseudoTerminal.h"

#include <fcntl.h>

#include <memory>
#include <stdexcept>
#include <string>

class PseudoTerminalBoard {
public:
    PseudoTerminalBoard() {
        // Raw, so that every byte counts at once and no byte is edited or echoed.
        terminal.makeRaw();
        fcntl(terminal.master(), F_SETFL, fcntl(terminal.master(), F_GETFL) | O_NONBLOCK);
    }

    // A value-initialised application, as the program makes it, reading this board.
    std::unique_ptr<ofApp> connectApp() const {
        std::unique_ptr<ofApp> app(new ofApp());
        app->serial.setup(terminal.path(), 9600);
        return app;
    }

    // Sends the bytes in pieces the terminal holds whole, and after each piece
    // runs frame passes once all of it is waiting, until nothing is (a pass
    // may stop short when it runs long), so that the passes read every byte
    // and nothing is left in flight.
    void send(ofApp& app, const std::string& bytes) const {
        for (std::size_t sent = 0; sent < bytes.size(); sent += piece) {
            deliver(bytes.substr(sent, piece));
            do {
                app.update();
            } while (app.serial.available() > 0);
        }
    }

    // Writes bytes that the terminal holds whole and returns once all of them
    // are waiting to be read.
    void deliver(const std::string& bytes) const {
        if (bytes.size() > piece) {
            throw std::length_error("more bytes than one frame pass is given");
        }
        terminal.send(bytes);
        if (!terminal.waitUntilWaiting(static_cast<int>(bytes.size()))) {
            throw std::runtime_error("the board's bytes did not arrive");
        }
    }

    static constexpr std::size_t piece = 1024;

private:
    PseudoTerminal terminal;
};
