// An application that reports on standard output, one line per call, the
// key codes, mouse buttons and drops that reach its handlers:
//   keyPressed K, keyReleased K
//   mousePressed X Y B, mouseReleased X Y B
//   dragEvent X Y Z N, then one "file F" line for each of the N files
// "setup" comes first, once the window's callbacks are connected.
//
// SIGUSR1 holds it between two passes, after "held", until SIGUSR2 comes:
// input sent meanwhile reaches it in the one intake that ends the next pass,
// between the lines "intake" and "pass".
#include <signal.h>

#include <iostream>
#include <string>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "ofMain.h"

namespace {

void report(const std::string& line) { std::cout << line << std::endl; }

sigset_t signalSet(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

class InputProbe : public ofBaseApp {
public:
    void setup() override { report("setup"); }

    void update() override {
        if (reportPass) {
            report("pass");
            reportPass = false;
        }
        const sigset_t hold = signalSet(SIGUSR1);
        const timespec now{};
        if (sigtimedwait(&hold, nullptr, &now) != SIGUSR1) {
            return;
        }
        report("held");
        const sigset_t go = signalSet(SIGUSR2);
        int received = 0;
        sigwait(&go, &received);
        // A round trip: every event the server made before it is now queued.
        XSync(glfwGetX11Display(), False);
        report("intake");
        reportPass = true;
    }

    void keyPressed(int key) override { report("keyPressed " + std::to_string(key)); }
    void keyReleased(int key) override { report("keyReleased " + std::to_string(key)); }
    void mousePressed(int x, int y, int button) override {
        report("mousePressed " + at(x, y) + " " + std::to_string(button));
    }
    void mouseReleased(int x, int y, int button) override {
        report("mouseReleased " + at(x, y) + " " + std::to_string(button));
    }
    void dragEvent(ofDragInfo drag) override {
        report("dragEvent " + ofToString(drag.position.x) + " " + ofToString(drag.position.y) + " " +
               ofToString(drag.position.z) + " " + std::to_string(drag.files.size()));
        for (const std::string& file : drag.files) {
            report("file " + file);
        }
    }

private:
    bool reportPass = false;
};

}  // namespace

int main() {
    // Blocked in every thread, GL's included, so that only sigtimedwait and
    // sigwait take them.
    sigset_t holdAndGo = signalSet(SIGUSR1);
    sigaddset(&holdAndGo, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &holdAndGo, nullptr);
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ofRunApp(new InputProbe());
    return 0;
}
