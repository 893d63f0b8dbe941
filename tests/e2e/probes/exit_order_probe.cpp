// An application that reports on standard output what the platform does to
// it on the way out, so the test can check the order of the exit steps.
//
//   exit_order_probe signal   raises two termination signals during setup
//   exit_order_probe close    asks the window to close in the first update
//   exit_order_probe throw    lets an exception out of the first update
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "ofAppGLFWWindow.h"
#include "ofMain.h"

namespace {

std::string mode;

// The listeners of each of the 14 events the platform binds the application to.
void report(const std::string& what) {
    ofCoreEvents& events = ofEvents();
    const std::pair<const char*, std::size_t> listeners[] = {
        {"setup", events.setup.size()},
        {"update", events.update.size()},
        {"draw", events.draw.size()},
        {"exit", events.exit.size()},
        {"keyPressed", events.keyPressed.size()},
        {"keyReleased", events.keyReleased.size()},
        {"mouseMoved", events.mouseMoved.size()},
        {"mouseDragged", events.mouseDragged.size()},
        {"mousePressed", events.mousePressed.size()},
        {"mouseReleased", events.mouseReleased.size()},
        {"windowEntered", events.windowEntered.size()},
        {"windowResized", events.windowResized.size()},
        {"messageEvent", events.messageEvent.size()},
        {"fileDragEvent", events.fileDragEvent.size()},
    };
    std::cout << what << " listeners";
    for (const auto& event : listeners) {
        std::cout << " " << event.first << "=" << event.second;
    }
    std::cout << std::endl;
}

class ExitOrderProbe : public ofBaseApp {
public:
    void setup() override {
        report("setup");
        if (mode == "signal") {
            std::raise(SIGTERM);
            std::raise(SIGINT);
        }
    }
    void update() override {
        report("update");
        if (mode == "close") {
            ofGetWindowPtr()->windowShouldClose();
        } else if (mode == "throw") {
            throw std::runtime_error("out of update");
        }
    }
    void exit() override {
        const bool windowGone = ofGetWindowPtr()->getGLFWWindow() == nullptr;
        report(std::string("exit window-gone=") + (windowGone ? "1" : "0"));
    }
    // Static objects of the platform may already be gone here, so nothing of it is used.
    ~ExitOrderProbe() override { std::cout << "destroyed" << std::endl; }
};

// Registered before the platform's exit callback, so it runs after it and
// before any static object of the platform is destroyed.
void reportAfterExitCallback() { report("after exit callback"); }

}  // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "";
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    std::atexit(reportAfterExitCallback);
    ofRunApp(new ExitOrderProbe());
    std::cout << "main returns" << std::endl;
    return 0;
}
