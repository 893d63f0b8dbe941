// The window's input callbacks driven as GLFW calls them, with the
// application bound as the run loop binds it.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
        if (!XvfbWindow::get().failure().empty()) {
            GTEST_SKIP() << XvfbWindow::get().failure();
        }
        window = XvfbWindow::get().window();
        // Each test starts with no button held, the pointer last at (0, 0),
        // the focus on the window and no close request.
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

    // A key event with the scan code GLFW gives that key.
    void key(int glfwKey, int action, int mods) {
        ofAppGLFWWindow::keyboard_cb(window, glfwKey, glfwGetKeyScancode(glfwKey), action, mods);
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
    int action;
    int mods;
};

struct KeySequence {
    const char* name;
    std::vector<KeyStep> steps;
    Calls expected;
};

constexpr int press = GLFW_PRESS;
constexpr int release = GLFW_RELEASE;
constexpr int shift = GLFW_MOD_SHIFT;

}  // namespace

TEST_F(InputCallbacks, KeySequencesReachTheHandlersWithTheCodesOfEachEvent) {
    const KeySequence sequences[] = {
        {"left Shift",
         {{GLFW_KEY_LEFT_SHIFT, press, 0}, {GLFW_KEY_LEFT_SHIFT, release, shift}},
         {"keyPressed 2304", "keyPressed 2305", "keyReleased 2304", "keyReleased 2305"}},
        {"right Control",
         {{GLFW_KEY_RIGHT_CONTROL, press, 0}, {GLFW_KEY_RIGHT_CONTROL, release, GLFW_MOD_CONTROL}},
         {"keyPressed 768", "keyPressed 770", "keyReleased 768", "keyReleased 770"}},
        {"left Alt",
         {{GLFW_KEY_LEFT_ALT, press, 0}, {GLFW_KEY_LEFT_ALT, release, GLFW_MOD_ALT}},
         {"keyPressed 1280", "keyPressed 1281", "keyReleased 1280", "keyReleased 1281"}},
        {"right Super",
         {{GLFW_KEY_RIGHT_SUPER, press, 0}, {GLFW_KEY_RIGHT_SUPER, release, GLFW_MOD_SUPER}},
         {"keyPressed 4352", "keyPressed 4354", "keyReleased 4352", "keyReleased 4354"}},
        {"Shift let go before A",
         {{GLFW_KEY_LEFT_SHIFT, press, 0},
          {GLFW_KEY_A, press, shift},
          {GLFW_KEY_LEFT_SHIFT, release, shift},
          {GLFW_KEY_A, release, 0}},
         {"keyPressed 2304", "keyPressed 2305", "keyPressed 65", "keyReleased 2304", "keyReleased 2305",
          "keyReleased 97"}},
        {"A let go before Shift",
         {{GLFW_KEY_LEFT_SHIFT, press, 0},
          {GLFW_KEY_A, press, shift},
          {GLFW_KEY_A, release, shift},
          {GLFW_KEY_LEFT_SHIFT, release, shift}},
         {"keyPressed 2304", "keyPressed 2305", "keyPressed 65", "keyReleased 65", "keyReleased 2304",
          "keyReleased 2305"}},
        {"A held: press, repeats, release",
         {{GLFW_KEY_A, press, 0}, {GLFW_KEY_A, GLFW_REPEAT, 0}, {GLFW_KEY_A, GLFW_REPEAT, 0}, {GLFW_KEY_A, release, 0}},
         {"keyPressed 97", "keyPressed 97", "keyPressed 97", "keyReleased 97"}},
        {"Caps Lock",
         {{GLFW_KEY_CAPS_LOCK, press, 0}, {GLFW_KEY_CAPS_LOCK, release, GLFW_MOD_CAPS_LOCK}},
         {"keyPressed -1", "keyReleased -1"}},
        {"an action GLFW does not define", {{GLFW_KEY_A, 7, 0}}, {}},
    };
    for (const KeySequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        app.calls.clear();
        for (const KeyStep& step : sequence.steps) {
            key(step.key, step.action, step.mods);
        }
        EXPECT_EQ(app.calls, sequence.expected);
        EXPECT_FALSE(closeRequested());
    }
}

TEST_F(InputCallbacks, EscapeReachesTheApplicationBeforeTheWindowIsAskedToClose) {
    key(GLFW_KEY_ESCAPE, press, 0);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 27"}));
    EXPECT_TRUE(closeRequested());
}

TEST_F(InputCallbacks, EscapeRepeatAsksAgain) {
    key(GLFW_KEY_ESCAPE, GLFW_REPEAT, 0);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 27"}));
    EXPECT_TRUE(closeRequested());
}

TEST_F(InputCallbacks, EscapeWithShiftHeldClosesAfterTheThreeCodes) {
    key(GLFW_KEY_LEFT_SHIFT, press, 0);
    EXPECT_FALSE(closeRequested());
    key(GLFW_KEY_ESCAPE, press, shift);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 2304", "keyPressed 2305", "keyPressed 27"}));
    EXPECT_TRUE(closeRequested());
}

TEST_F(InputCallbacks, EventsAfterEscapeInTheSameIntakeStillArrive) {
    key(GLFW_KEY_ESCAPE, press, 0);
    key(GLFW_KEY_ESCAPE, release, 0);
    motion(10, 20);
    key(GLFW_KEY_A, press, 0);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 27", "keyReleased 27 (closing)", "mouseMoved 10 20 (closing)",
                                "keyPressed 97 (closing)"}));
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
    motion(20, 30);
    key(GLFW_KEY_LEFT_SHIFT, press, 0);
    key(GLFW_KEY_A, press, shift);
    key(GLFW_KEY_1, press, shift);
    button(GLFW_MOUSE_BUTTON_LEFT, press);
    app.calls.clear();
    // What GLFW does when the focus goes: the callback, then the releases.
    ofAppGLFWWindow::focus_cb(window, GLFW_FALSE);
    key(GLFW_KEY_LEFT_SHIFT, release, 0);
    key(GLFW_KEY_A, release, 0);
    key(GLFW_KEY_1, release, 0);
    button(GLFW_MOUSE_BUTTON_LEFT, release);
    EXPECT_EQ(app.calls, (Calls{"keyReleased 2304", "keyReleased 2305", "keyReleased -1", "keyReleased -1",
                                "mouseReleased 20 30 0"}));
}

TEST_F(InputCallbacks, KeysGiveCharactersAgainOnceTheFocusIsBack) {
    ofAppGLFWWindow::focus_cb(window, GLFW_FALSE);
    ofAppGLFWWindow::focus_cb(window, GLFW_TRUE);
    key(GLFW_KEY_A, press, 0);
    key(GLFW_KEY_A, release, 0);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 97", "keyReleased 97"}));
}

TEST_F(InputCallbacks, KeySentToTheUnfocusedWindowGivesItsCharacter) {
    ofAppGLFWWindow::focus_cb(window, GLFW_FALSE);
    key(GLFW_KEY_A, press, 0);
    key(GLFW_KEY_A, release, 0);
    EXPECT_EQ(app.calls, (Calls{"keyPressed 97", "keyReleased 97"}));
}

TEST_F(InputCallbacks, MessageReachesGotMessage) {
    ofSendMessage(ofMessage("hello"));
    EXPECT_EQ(app.calls, (Calls{"gotMessage hello"}));
}
