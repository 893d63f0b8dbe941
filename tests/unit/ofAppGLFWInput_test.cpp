// The window's input callbacks, with the application bound as the run loop
// binds it: key events made by the X server, as a keyboard makes them, and
// taken by GLFW's intake; mouse and drop callbacks called as GLFW calls them.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "XvfbInput.h"
#include "XvfbWindow.h"
#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"
#include "ofEvents.h"

namespace {

class RecordingApp : public ofBaseApp {
public:
    void keyPressed(int key) override { record("keyPressed " + std::to_string(key)); }
    void keyReleased(int key) override { record("keyReleased " + std::to_string(key)); }
    void mouseMoved(int x, int y) override { record("mouseMoved " + at(x, y)); }
    void mouseDragged(int x, int y, int button) override {
        record("mouseDragged " + at(x, y) + " " + std::to_string(button));
    }
    void mousePressed(int x, int y, int button) override {
        record("mousePressed " + at(x, y) + " " + std::to_string(button));
    }
    void mouseReleased(int x, int y, int button) override {
        record("mouseReleased " + at(x, y) + " " + std::to_string(button));
    }
    void dragEvent(ofDragInfo drag) override {
        record("dragEvent");
        drops.push_back(drag);
    }
    void gotMessage(ofMessage msg) override { record("gotMessage " + msg.message); }

    std::vector<std::string> calls;
    std::vector<ofDragInfo> drops;

private:
    static std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // Marks what arrives once the window has been asked to close.
    void record(const std::string& call) {
        const bool closing = glfwWindowShouldClose(XvfbWindow::get().window());
        calls.push_back(closing ? call + " (closing)" : call);
    }
};

// The application's bindings to the input events, as the run loop makes them.
class InputBindings {
public:
    explicit InputBindings(ofBaseApp& app) : bound(&app) { bindAll(true); }
    ~InputBindings() { bindAll(false); }
    InputBindings(const InputBindings&) = delete;
    InputBindings& operator=(const InputBindings&) = delete;

private:
    void bindAll(bool add) {
        ofCoreEvents& events = ofEvents();
        bind(add, events.keyPressed, &ofBaseApp::keyPressed);
        bind(add, events.keyReleased, &ofBaseApp::keyReleased);
        bind(add, events.mouseMoved, &ofBaseApp::mouseMoved);
        bind(add, events.mouseDragged, &ofBaseApp::mouseDragged);
        bind(add, events.mousePressed, &ofBaseApp::mousePressed);
        bind(add, events.mouseReleased, &ofBaseApp::mouseReleased);
        bind(add, events.messageEvent, &ofBaseApp::messageReceived);
        bind(add, events.fileDragEvent, &ofBaseApp::dragged);
    }

    template <class Args>
    void bind(bool add, ofEvent<Args>& event, void (ofBaseApp::*method)(Args&)) {
        if (add) {
            ofAddListener(event, bound, method, OF_EVENT_ORDER_APP);
        } else {
            ofRemoveListener(event, bound, method, OF_EVENT_ORDER_APP);
        }
    }

    ofBaseApp* bound;
};

using Calls = std::vector<std::string>;

class InputCallbacks : public testing::Test {
protected:
    void SetUp() override {
        const std::string why = XvfbInput::unavailable();
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
        window = XvfbWindow::get().window();
        // Each test starts with the focus on the window, no lock on, no
        // button held, the pointer last at (0, 0) and no close request. What
        // the server still had for the window is taken before the
        // application is bound.
        XvfbInput::unlockAll();
        XvfbInput::focusWindow();
        XvfbInput::intake();
        ofAppGLFWWindow::mouse_cb(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
        ofAppGLFWWindow::motion_cb(window, 0, 0);
        ofAppGLFWWindow::focus_cb(window, GLFW_TRUE);
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        bindings.emplace(app);
    }

    void TearDown() override {
        if (window) {
            glfwSetWindowShouldClose(window, GLFW_FALSE);
        }
    }

    // Intakes until the application has had count calls, or 10 s have passed.
    void intakeUntil(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        XvfbInput::intake();
        while (app.calls.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            XvfbInput::intake();
        }
    }
    void button(int glfwButton, int action) { ofAppGLFWWindow::mouse_cb(window, glfwButton, action, 0); }
    void motion(double x, double y) { ofAppGLFWWindow::motion_cb(window, x, y); }
    void drop(std::vector<const char*> paths) {
        ofAppGLFWWindow::drop_cb(window, static_cast<int>(paths.size()), paths.data());
    }
    bool closeRequested() const { return glfwWindowShouldClose(window) == GLFW_TRUE; }

    GLFWwindow* window = nullptr;
    RecordingApp app;
    std::optional<InputBindings> bindings;
};

struct KeyStep {
    int key;
    bool down;
};

struct KeySequence {
    const char* name;
    std::vector<KeyStep> steps;
    Calls expected;
};

constexpr bool press = true;
constexpr bool release = false;

// The server repeats a held key after a short delay, as a keyboard set to
// repeat quickly does, while the object lives.
class QuickAutoRepeat {
public:
    QuickAutoRepeat() {
        XkbGetAutoRepeatRate(XvfbInput::display(), XkbUseCoreKbd, &delay, &interval);
        XkbSetAutoRepeatRate(XvfbInput::display(), XkbUseCoreKbd, 100, 20);
    }
    ~QuickAutoRepeat() { XkbSetAutoRepeatRate(XvfbInput::display(), XkbUseCoreKbd, delay, interval); }
    QuickAutoRepeat(const QuickAutoRepeat&) = delete;
    QuickAutoRepeat& operator=(const QuickAutoRepeat&) = delete;

private:
    unsigned int delay = 0;
    unsigned int interval = 0;
};

}  // namespace

// Each sequence reaches GLFW in one intake, so every event is handled after
// all of them have happened: each still gets the state of its own event.
TEST_F(InputCallbacks, KeySequencesReachTheHandlersWithTheCodesOfEachEvent) {
    const KeySequence sequences[] = {
        {"left Shift",
         {{GLFW_KEY_LEFT_SHIFT, press}, {GLFW_KEY_LEFT_SHIFT, release}},
         {"keyPressed 2304", "keyPressed 2305", "keyReleased 2304", "keyReleased 2305"}},
        {"right Control",
         {{GLFW_KEY_RIGHT_CONTROL, press}, {GLFW_KEY_RIGHT_CONTROL, release}},
         {"keyPressed 768", "keyPressed 770", "keyReleased 768", "keyReleased 770"}},
        {"left Alt",
         {{GLFW_KEY_LEFT_ALT, press}, {GLFW_KEY_LEFT_ALT, release}},
         {"keyPressed 1280", "keyPressed 1281", "keyReleased 1280", "keyReleased 1281"}},
        {"right Super",
         {{GLFW_KEY_RIGHT_SUPER, press}, {GLFW_KEY_RIGHT_SUPER, release}},
         {"keyPressed 4352", "keyPressed 4354", "keyReleased 4352", "keyReleased 4354"}},
        {"Shift let go before A",
         {{GLFW_KEY_LEFT_SHIFT, press}, {GLFW_KEY_A, press}, {GLFW_KEY_LEFT_SHIFT, release}, {GLFW_KEY_A, release}},
         {"keyPressed 2304", "keyPressed 2305", "keyPressed 65", "keyReleased 2304", "keyReleased 2305",
          "keyReleased 97"}},
        {"A let go before Shift",
         {{GLFW_KEY_LEFT_SHIFT, press}, {GLFW_KEY_A, press}, {GLFW_KEY_A, release}, {GLFW_KEY_LEFT_SHIFT, release}},
         {"keyPressed 2304", "keyPressed 2305", "keyPressed 65", "keyReleased 65", "keyReleased 2304",
          "keyReleased 2305"}},
        {"Caps Lock", {{GLFW_KEY_CAPS_LOCK, press}, {GLFW_KEY_CAPS_LOCK, release}}, {"keyPressed -1", "keyReleased -1"}},
    };
    for (const KeySequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        app.calls.clear();
        for (const KeyStep& step : sequence.steps) {
            if (step.down) {
                XvfbInput::press(step.key);
            } else {
                XvfbInput::release(step.key);
            }
        }
        XvfbInput::intake();
        EXPECT_EQ(app.calls, sequence.expected);
        EXPECT_FALSE(closeRequested());
        XvfbInput::unlockAll();
    }
}

TEST_F(InputCallbacks, AnActionGLFWDoesNotDefineIsIgnored) {
    ofAppGLFWWindow::keyboard_cb(window, GLFW_KEY_A, glfwGetKeyScancode(GLFW_KEY_A), 7, 0);
    EXPECT_EQ(app.calls, Calls{});
}

TEST_F(InputCallbacks, AHeldDownRepeatsThenIsReleasedOnce) {
    QuickAutoRepeat repeat;
    XvfbInput::press(GLFW_KEY_A);
    intakeUntil(3);
    XvfbInput::release(GLFW_KEY_A);
    XvfbInput::intake();
    ASSERT_GE(app.calls.size(), 4u);
    Calls expected(app.calls.size() - 1, "keyPressed 97");
    expected.push_back("keyReleased 97");
    EXPECT_EQ(app.calls, expected);
}

TEST_F(InputCallbacks, EscapeReachesTheApplicationBeforeTheWindowIsAskedToClose) {
    XvfbInput::press(GLFW_KEY_ESCAPE);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 27"}));
    EXPECT_TRUE(closeRequested());
    XvfbInput::release(GLFW_KEY_ESCAPE);
    XvfbInput::intake();
}

TEST_F(InputCallbacks, EscapeRepeatAsksAgain) {
    QuickAutoRepeat repeat;
    XvfbInput::press(GLFW_KEY_ESCAPE);
    XvfbInput::intake();
    ASSERT_TRUE(closeRequested());
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    intakeUntil(2);
    XvfbInput::release(GLFW_KEY_ESCAPE);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 27", "keyPressed 27"}));
    EXPECT_TRUE(closeRequested());
    XvfbInput::intake();
}

TEST_F(InputCallbacks, EscapeWithShiftHeldClosesAfterTheThreeCodes) {
    XvfbInput::press(GLFW_KEY_LEFT_SHIFT);
    XvfbInput::intake();
    EXPECT_FALSE(closeRequested());
    XvfbInput::press(GLFW_KEY_ESCAPE);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 2304", "keyPressed 2305", "keyPressed 27"}));
    EXPECT_TRUE(closeRequested());
    XvfbInput::release(GLFW_KEY_ESCAPE);
    XvfbInput::release(GLFW_KEY_LEFT_SHIFT);
    XvfbInput::intake();
}

TEST_F(InputCallbacks, EventsAfterEscapeInTheSameIntakeStillArrive) {
    XvfbInput::pointerTo(1, 1);
    XvfbInput::intake();
    app.calls.clear();
    XvfbInput::tap(GLFW_KEY_ESCAPE);
    XvfbInput::pointerTo(10, 20);
    XvfbInput::tap(GLFW_KEY_A);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 27", "keyReleased 27 (closing)", "mouseMoved 10 20 (closing)",
                                "keyPressed 97 (closing)", "keyReleased 97 (closing)"}));
}

TEST_F(InputCallbacks, ButtonsAreRenumberedForThePlatform) {
    const int platformButton[] = {0, 2, 1, 3, 4, 5, 6, 7};
    for (int glfwButton = GLFW_MOUSE_BUTTON_1; glfwButton <= GLFW_MOUSE_BUTTON_LAST; ++glfwButton) {
        SCOPED_TRACE(glfwButton);
        app.calls.clear();
        button(glfwButton, press);
        motion(3, 4);
        button(glfwButton, release);
        motion(0, 0);
        const std::string b = std::to_string(platformButton[glfwButton]);
        EXPECT_EQ(app.calls,
                  (Calls{"mousePressed 0 0 " + b, "mouseDragged 3 4 " + b, "mouseReleased 3 4 " + b, "mouseMoved 0 0"}));
    }
}

TEST_F(InputCallbacks, ClickBeforeAnyMotionIsAtTheOrigin) {
    button(GLFW_MOUSE_BUTTON_LEFT, press);
    button(GLFW_MOUSE_BUTTON_LEFT, release);
    EXPECT_EQ(app.calls, (Calls{"mousePressed 0 0 0", "mouseReleased 0 0 0"}));
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);
}

TEST_F(InputCallbacks, ReleasingOneOfTwoButtonsEndsTheDrag) {
    motion(50, 60);
    button(GLFW_MOUSE_BUTTON_LEFT, press);
    button(GLFW_MOUSE_BUTTON_RIGHT, press);
    button(GLFW_MOUSE_BUTTON_RIGHT, release);
    motion(70, 80);
    button(GLFW_MOUSE_BUTTON_LEFT, release);
    EXPECT_EQ(app.calls, (Calls{"mouseMoved 50 60", "mousePressed 50 60 0", "mousePressed 50 60 2",
                                "mouseReleased 50 60 2", "mouseMoved 70 80", "mouseReleased 70 80 0"}));
}

TEST_F(InputCallbacks, DragLeavingTheWindowKeepsTheUnclampedTruncatedPositions) {
    motion(100.9, 100.2);
    button(GLFW_MOUSE_BUTTON_MIDDLE, press);
    motion(-5.7, 20.9);
    motion(1030.9, 800.2);
    button(GLFW_MOUSE_BUTTON_MIDDLE, release);
    EXPECT_EQ(app.calls, (Calls{"mouseMoved 100 100", "mousePressed 100 100 1", "mouseDragged -5 20 1",
                                "mouseDragged 1030 800 1", "mouseReleased 1030 800 1"}));
    EXPECT_EQ(app.mouseX, 1030);
    EXPECT_EQ(app.mouseY, 800);
    EXPECT_EQ(ofGetMouseX(), 1030);
    EXPECT_EQ(ofGetMouseY(), 800);
}

TEST_F(InputCallbacks, PressThenMotionInOneIntakeIsAPressThenADrag) {
    button(GLFW_MOUSE_BUTTON_LEFT, press);
    motion(12, 14);
    EXPECT_EQ(app.calls, (Calls{"mousePressed 0 0 0", "mouseDragged 12 14 0"}));
}

TEST_F(InputCallbacks, DropOfThreeFilesIsOneEventAtTheLastPointerPosition) {
    motion(300.5, 200.25);
    app.calls.clear();
    drop({"/home/user/one.txt", "/home/user/two.txt", "/tmp/three"});
    EXPECT_EQ(app.calls, (Calls{"dragEvent"}));
    ASSERT_EQ(app.drops.size(), 1u);
    const ofDragInfo& info = app.drops[0];
    EXPECT_EQ(info.files, (std::vector<std::string>{"/home/user/one.txt", "/home/user/two.txt", "/tmp/three"}));
    EXPECT_EQ(info.position.x, 300.0f);
    EXPECT_EQ(info.position.y, 200.0f);
    EXPECT_EQ(info.position.z, 0.0f);
    EXPECT_EQ(ofGetMouseX(), 300);
    EXPECT_EQ(ofGetMouseY(), 200);
    EXPECT_EQ(app.mouseX, 300);
    EXPECT_EQ(app.mouseY, 200);
}

TEST_F(InputCallbacks, DroppedPathsPassThroughUnchanged) {
    // GLFW has already decoded the URIs once; these are the paths it hands over.
    const std::vector<const char*> paths = {
        "/tmp/100%",          "/tmp/50%zz",          "/tmp/%41%20",       "/tmp/what?.txt",
        "/tmp/a?b=c#frag",    "/tmp/#1",             "/tmp/with blank",   " leading and trailing ",
        "/tmp/ünïcødé/日本.txt", "",
    };
    drop(paths);
    ASSERT_EQ(app.drops.size(), 1u);
    EXPECT_EQ(app.drops[0].files, std::vector<std::string>(paths.begin(), paths.end()));
}

TEST_F(InputCallbacks, DroppedItemsWithASchemeGiveThePathPartOfTheURI) {
    // What GLFW hands over for items that are not "file://" URIs: the URI
    // with its percent escapes decoded.
    const std::pair<const char*, const char*> items[] = {
        {"http://example.com/dir/page.html", "/dir/page.html"},
        {"file:/tmp/y", "/tmp/y"},
        {"FILE:///tmp/upper", "/tmp/upper"},
        {"https://user:secret@example.com:8080/a/b?q=1#top", "/a/b"},
        {"http://example.com/with blank", "/with blank"},
        {"smb://server/share/dir/file.txt", "/share/dir/file.txt"},
        {"http://example.com", ""},
        {"http://example.com?q=1", ""},
        {"http://example.com#top", ""},
        {"mailto:someone@example.com", "someone@example.com"},
        {"urn:isbn:0451450523", "isbn:0451450523"},
        {"x-scheme+1.0:/p?q", "/p"},
        // No scheme: a scheme begins with a letter and ends at a colon.
        {"1http://example.com/x", "1http://example.com/x"},
        {":/tmp/x", ":/tmp/x"},
        {"/tmp/a:b", "/tmp/a:b"},
        {"name with: colon", "name with: colon"},
    };
    std::vector<const char*> texts;
    std::vector<std::string> paths;
    for (const auto& [text, path] : items) {
        texts.push_back(text);
        paths.push_back(path);
    }
    drop(texts);
    ASSERT_EQ(app.drops.size(), 1u);
    EXPECT_EQ(app.drops[0].files, paths);
}

TEST_F(InputCallbacks, ScrollingReachesNoHandlerAndMovesNothing) {
    motion(40, 30);
    app.calls.clear();
    ofAppGLFWWindow::scroll_cb(window, 1.0, -3.0);
    ofAppGLFWWindow::scroll_cb(window, 0.0, 2.5);
    EXPECT_EQ(app.calls, Calls{});
    EXPECT_EQ(ofGetMouseX(), 40);
    EXPECT_EQ(ofGetMouseY(), 30);
    EXPECT_EQ(app.mouseX, 40);
    EXPECT_EQ(app.mouseY, 30);
}

TEST_F(InputCallbacks, FocusLossReleasesHeldKeysWithoutTheirCharacters) {
    XvfbInput::pointerTo(20, 30);
    XvfbInput::press(GLFW_KEY_LEFT_SHIFT);
    XvfbInput::press(GLFW_KEY_A);
    XvfbInput::press(GLFW_KEY_1);
    XvfbInput::button(1, true);
    XvfbInput::intake();
    ASSERT_EQ(app.calls.back(), "mousePressed 20 30 0");
    app.calls.clear();
    XvfbInput::focusNothing();
    XvfbInput::intake();
    // GLFW releases the keys in the order of its key numbers: 1, A, left Shift.
    EXPECT_EQ(app.calls, (Calls{"keyReleased -1", "keyReleased -1", "keyReleased 2304", "keyReleased 2305",
                                "mouseReleased 20 30 0"}));
    XvfbInput::release(GLFW_KEY_1);
    XvfbInput::release(GLFW_KEY_A);
    XvfbInput::release(GLFW_KEY_LEFT_SHIFT);
    XvfbInput::button(1, false);
    XvfbInput::intake();
}

// Another program's release of the key, sent to the window after the focus
// went, waits behind the focus change; the release GLFW makes for the held
// key is still without a character.
TEST_F(InputCallbacks, FocusLossReleaseHasNoCharacterWithTheKeysOwnReleaseBehindIt) {
    XvfbInput::press(GLFW_KEY_A);
    XvfbInput::intake();
    app.calls.clear();
    XvfbInput::focusNothing();
    XvfbInput::sendKey(GLFW_KEY_A, false);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyReleased -1"}));
    XvfbInput::release(GLFW_KEY_A);
    XvfbInput::intake();
}

TEST_F(InputCallbacks, KeysGiveCharactersAgainOnceTheFocusIsBack) {
    XvfbInput::focusNothing();
    XvfbInput::intake();
    XvfbInput::focusWindow();
    XvfbInput::tap(GLFW_KEY_A);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 97", "keyReleased 97"}));
}

TEST_F(InputCallbacks, KeySentToTheUnfocusedWindowGivesItsCharacter) {
    XvfbInput::focusNothing();
    XvfbInput::intake();
    XvfbInput::sendKey(GLFW_KEY_A, true);
    XvfbInput::sendKey(GLFW_KEY_A, false);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 97", "keyReleased 97"}));
}

// A key held down when the window takes the focus: GLFW does not report its
// release, and that release's state is not taken for a later key's.
TEST_F(InputCallbacks, KeyHeldWhenTheFocusComesLeavesLaterKeysTheirOwnState) {
    XvfbInput::focusNothing();
    XvfbInput::press(GLFW_KEY_A);
    XvfbInput::intake();
    XvfbInput::focusWindow();
    XvfbInput::release(GLFW_KEY_A);
    XvfbInput::press(GLFW_KEY_LEFT_SHIFT);
    XvfbInput::tap(GLFW_KEY_A);
    XvfbInput::release(GLFW_KEY_LEFT_SHIFT);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 2304", "keyPressed 2305", "keyPressed 65", "keyReleased 65",
                                "keyReleased 2304", "keyReleased 2305"}));
}

// The release of a key held when the focus came, which GLFW does not
// report, is not taken for the next release of another key: Caps Lock,
// locked in between by another program, counts for that one.
TEST_F(InputCallbacks, ReleaseThatGLFWDropsIsNotTakenForAnotherKeys) {
    XvfbInput::focusNothing();
    XvfbInput::press(GLFW_KEY_A);
    XvfbInput::intake();
    XvfbInput::focusWindow();
    XvfbInput::press(GLFW_KEY_Q);
    XvfbInput::release(GLFW_KEY_A);
    XkbLockModifiers(XvfbInput::display(), XkbUseCoreKbd, LockMask, LockMask);
    XvfbInput::release(GLFW_KEY_Q);
    XvfbInput::intake();
    EXPECT_EQ(app.calls, (Calls{"keyPressed 113", "keyReleased 81"}));
}

TEST_F(InputCallbacks, MessageReachesGotMessage) {
    ofSendMessage(ofMessage("hello"));
    EXPECT_EQ(app.calls, (Calls{"gotMessage hello"}));
}
