// Drives the real application's report: a pseudo-terminal stands in for the
// board, the application's port opens its slave, and every byte written to
// the master is read by the application's own frame passes.
#pragma once

#include "ofApp.h"
#include "support/PseudoTerminal.h"
#include "support/TestRigFault.h"

#include <fcntl.h>

#include <memory>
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
        if (!app->serial.setup(terminal.path(), 9600)) {
            throw TestRigFault("the application could not open the board's terminal " + terminal.path());
        }
        return app;
    }

    // Sends the bytes in pieces the terminal holds whole, and once all of a
    // piece is waiting runs frame passes until the port reports nothing
    // waiting, so that the passes read every byte and nothing is left in flight.
    void send(ofApp& app, const std::string& bytes) const {
        for (std::size_t sent = 0; sent < bytes.size(); sent += piece) {
            deliver(bytes.substr(sent, piece));
            runPassesUntilDrained(app);
        }
    }

    // Writes bytes that the terminal holds whole and returns once all of them
    // are waiting to be read.
    void deliver(const std::string& bytes) const {
        if (bytes.size() > piece) {
            throw TestRigFault("more bytes than one frame pass is given");
        }
        terminal.send(bytes);
        if (!terminal.waitUntilWaiting(static_cast<int>(bytes.size()))) {
            throw TestRigFault("the board's bytes were not waiting at the terminal after " +
                               std::to_string(PseudoTerminal::patience.count()) + " s");
        }
    }

    // One pass may leave bytes for the next, as a frame whose time is up
    // does. A pass that takes none of them ends the passes: what it left is
    // the program's to answer for, not something to wait out.
    static void runPassesUntilDrained(ofApp& app) {
        for (int waiting = app.serial.available(); waiting > 0;) {
            app.update();
            int left = app.serial.available();
            if (left >= waiting) {
                return;
            }
            waiting = left;
        }
    }

    static constexpr std::size_t piece = 1024;

private:
    PseudoTerminal terminal;
};
