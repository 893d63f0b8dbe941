#include "ofAppRunner.h"

#include <GL/glew.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "ofAppGLFWWindow.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace {

// A standard stream closed as a descriptor (`quillmere >&-`, `2>&-`) leaves
// its number free for the next file opened: the X connection would take it,
// and the log would write into the connection. So each of the three that is
// closed gets /dev/null before anything else opens a file, and what is
// written to it is lost, as on a pipe whose reader has gone. The priority
// runs this before every other initialiser of the program, whatever the link
// order. A new descriptor takes the lowest free number, and the lower ones
// are open by then, so /dev/null lands on the one that was closed.
[[gnu::constructor(101)]] void openNullOnClosedStandardStreams() {
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", O_RDWR);
        }
    }
}

// Writing to a standard output whose reader has gone must fail, not end the
// program, so SIGPIPE is blocked before main starts.
const bool sigpipeBlocked = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}();

std::atomic<bool> exitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int terminationSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};

}  // namespace

// The order of these two matters: static objects are destroyed in reverse,
// so at process exit the window goes first and the application last, after
// ofExitCallback (registered later, with atexit) has run.
ofPtr<ofBaseApp> OFSAptr;
ofPtr<ofAppGLFWWindow> window;

void sighandler(int) { exitRequested.store(true); }

bool ofExitRequested() { return exitRequested.load(); }

ofAppGLFWWindow* ofGetWindowPtr() { return window.get(); }

namespace {

struct AddAppListener {
    template <class Args>
    void operator()(ofEvent<Args>& event, ofBaseApp* app, void (ofBaseApp::*method)(Args&)) const {
        ofAddListener(event, app, method, OF_EVENT_ORDER_APP);
    }
};

struct RemoveAppListener {
    template <class Args>
    void operator()(ofEvent<Args>& event, ofBaseApp* app, void (ofBaseApp::*method)(Args&)) const {
        ofRemoveListener(event, app, method, OF_EVENT_ORDER_APP);
    }
};

// The application's 14 bindings, made by ofRunApp and removed at exit.
template <class Bind>
void forEachAppBinding(ofBaseApp* app, Bind bind) {
    ofCoreEvents& events = ofEvents();
    bind(events.setup, app, &ofBaseApp::setup);
    bind(events.update, app, &ofBaseApp::update);
    bind(events.draw, app, &ofBaseApp::draw);
    bind(events.exit, app, &ofBaseApp::exit);
    bind(events.keyPressed, app, &ofBaseApp::keyPressed);
    bind(events.keyReleased, app, &ofBaseApp::keyReleased);
    bind(events.mouseMoved, app, &ofBaseApp::mouseMoved);
    bind(events.mouseDragged, app, &ofBaseApp::mouseDragged);
    bind(events.mousePressed, app, &ofBaseApp::mousePressed);
    bind(events.mouseReleased, app, &ofBaseApp::mouseReleased);
    bind(events.windowEntered, app, &ofBaseApp::windowEntry);
    bind(events.windowResized, app, &ofBaseApp::windowResized);
    bind(events.messageEvent, app, &ofBaseApp::messageReceived);
    bind(events.fileDragEvent, app, &ofBaseApp::dragged);
}

// Without SA_RESTART, so that a write blocked on a standard output nobody
// reads is cut short and the loop gets to its test. The stream then stays in
// its error state for the rest of that pass, so the pass cannot block on it
// again. The X connection and GLFW retry their own interrupted calls.
void installSignalHandler() {
    struct sigaction action {};
    action.sa_handler = sighandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : terminationSignals) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void ofExitCallback() {
    ofNotifyExit();
    forEachAppBinding(OFSAptr.get(), RemoveAppListener());
}

void ofSetupOpenGL(int w, int h, int screenMode) {
    window = std::make_shared<ofAppGLFWWindow>();
    if (!ofGetCurrentRenderer()) {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>());
    }
    if (!window->setupOpenGL(w, h, screenMode)) {
        std::exit(EXIT_FAILURE);
    }
    ofGLReadyCallback();
}

void ofGLReadyCallback() {
    GLenum err = glewInit();
    if (err != GLEW_OK) {
        ofLogError("ofAppRunner") << "couldn't init GLEW: " << glewGetErrorString(err);
        return;
    }
    ofLogVerbose("ofAppRunner") << "GL vendor: " << glGetString(GL_VENDOR);
    ofLogVerbose("ofAppRunner") << "GL renderer: " << glGetString(GL_RENDERER);
    ofLogVerbose("ofAppRunner") << "GL version: " << glGetString(GL_VERSION);
    ofLogVerbose("ofAppRunner") << "GLSL version: " << glGetString(GL_SHADING_LANGUAGE_VERSION);
    ofSetupGraphicDefaults();
    ofBackground(200, 255);
    ofSetVerticalSync(true);
    ofEnableAlphaBlending();
}

void ofRunApp(ofBaseApp* OFSA) {
    OFSAptr = ofPtr<ofBaseApp>(OFSA);
    OFSAptr->mouseX = 0;
    OFSAptr->mouseY = 0;
    std::atexit(ofExitCallback);
    installSignalHandler();
    if (window) {
        window->initializeWindow();
    }
    forEachAppBinding(OFSAptr.get(), AddAppListener());
    window->runAppViaInfiniteLoop();
}
