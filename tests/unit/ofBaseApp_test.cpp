/*
 * Checks how the event-object forms of ofBaseApp hand their data to the plain virtual handlers
 * that a program overrides. RecordingApp overrides the handlers and appends one line of text per
 * call, so comparing the whole list fixes the order and number of calls as well as their
 * arguments. The mouse handlers also note mouseX and mouseY as they stand during the call, which
 * shows whether those were updated first. The last test counts destructor runs through the two
 * sound base classes instead.
 */
#include "ofBaseApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingApp : public ofBaseApp {
public:
    void setup() override { calls.push_back("setup"); }
    void update() override { calls.push_back("update"); }
    void draw() override { calls.push_back("draw"); }
    void exit() override { calls.push_back("exit"); }
    void windowResized(int w, int h) override { calls.push_back("resized " + pair(w, h)); }
    void keyPressed(int key) override { calls.push_back("pressed " + std::to_string(key)); }
    void keyReleased(int key) override { calls.push_back("released " + std::to_string(key)); }
    void mouseMoved(int x, int y) override { calls.push_back("moved " + pair(x, y) + seen()); }
    void mouseDragged(int x, int y, int button) override {
        calls.push_back("dragged " + pair(x, y) + " " + std::to_string(button) + seen());
    }
    void mousePressed(int x, int y, int button) override {
        calls.push_back("mpressed " + pair(x, y) + " " + std::to_string(button) + seen());
    }
    void mouseReleased(int x, int y, int button) override {
        calls.push_back("mreleased " + pair(x, y) + " " + std::to_string(button) + seen());
    }
    void dragEvent(ofDragInfo info) override {
        // With an empty file list, at() throws and the test fails, rather than an entry being
        // recorded without a path.
        calls.push_back("drop " + info.files.at(0));
        info.files.clear();  // the handler's copy is its own
    }
    void gotMessage(ofMessage msg) override {
        calls.push_back("message " + msg.message);
        // Emptying the parameter after recording it would show up in the caller's message if the
        // two were the same object.
        msg.message.clear();
    }
    void windowEntry(int state) override { calls.push_back("entry " + std::to_string(state)); }
    void audioReceived(float*, int bufferSize, int nChannels) override {
        calls.push_back("audio in " + pair(bufferSize, nChannels));
    }
    void audioRequested(float*, int bufferSize, int nChannels) override {
        calls.push_back("audio out " + pair(bufferSize, nChannels));
    }

    std::vector<std::string> calls;

private:
    static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    // What mouseX and mouseY held when the handler ran.
    std::string seen() const { return " seen " + pair(mouseX, mouseY); }
};

ofMouseEventArgs mouseAt(float x, float y, int button) {
    ofMouseEventArgs mouse;
    mouse.x = x;
    mouse.y = y;
    mouse.button = button;
    return mouse;
}

}  // namespace

TEST(ofBaseApp, StartsWithTheMouseAtTheOrigin) {
    RecordingApp app;
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);
}

TEST(ofBaseApp, MouseFormsTruncateTowardZeroBeforeTheHandlerRuns) {
    struct Case {
        // The parameter type picks the event-object overload out of each overloaded handler name.
        void (ofBaseApp::*form)(ofMouseEventArgs&);
        std::string expected;
    };
    const Case cases[] = {
        {&ofBaseApp::mouseMoved, "moved 12,-3 seen 12,-3"},
        {&ofBaseApp::mouseDragged, "dragged 12,-3 2 seen 12,-3"},
        {&ofBaseApp::mousePressed, "mpressed 12,-3 2 seen 12,-3"},
        {&ofBaseApp::mouseReleased, "mreleased 12,-3 2 seen 12,-3"},
    };
    for (const Case& c : cases) {
        // A fresh app for each form, so that the position left by one case cannot satisfy the
        // checks of the next.
        RecordingApp app;
        // Truncation gives 12 and -3. Rounding would give 13 and -4, and flooring would give -4
        // for y, so the negative value tells the three apart.
        ofMouseEventArgs mouse = mouseAt(12.9f, -3.7f, 2);
        (app.*c.form)(mouse);
        EXPECT_EQ(app.calls, std::vector<std::string>{c.expected});
        EXPECT_EQ(app.mouseX, 12);
        EXPECT_EQ(app.mouseY, -3);
    }
}

TEST(ofBaseApp, KeyFormsPassOnlyTheKeyCode) {
    RecordingApp app;
    ofKeyEventArgs first;
    first.key = 97;
    first.keycode = 65;
    first.scancode = 38;
    first.codepoint = 97;
    // The second event shares only the key with the first; equal entries for both show that the
    // other three fields have no effect.
    ofKeyEventArgs second = first;
    second.keycode = 0;
    second.scancode = 0;
    second.codepoint = 0;
    ofBaseApp& base = app;  // as the platform's bindings reach it
    base.keyPressed(first);
    base.keyPressed(second);
    base.keyReleased(first);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"pressed 97", "pressed 97", "released 97"}));
}

TEST(ofBaseApp, PlainEventFormsForwardToTheOperations) {
    RecordingApp app;
    ofEventArgs none;
    ofResizeEventArgs resize;
    resize.width = 800;
    resize.height = 600;
    ofEntryEventArgs entry;
    entry.state = 1;
    // The overrides in RecordingApp hide the base overloads of the same names, so the event-object
    // forms are called through a base reference.
    ofBaseApp& base = app;
    base.setup(none);
    base.update(none);
    base.draw(none);
    base.windowResized(resize);
    base.windowEntry(entry);
    base.exit(none);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"setup", "update", "draw", "resized 800,600",
                                                   "entry 1", "exit"}));
}

TEST(ofBaseApp, DropAndMessageHandlersGetTheirOwnCopy) {
    RecordingApp app;
    ofDragInfo drag;
    drag.files = {"/tmp/a b.json"};
    ofMessage message("hello");
    ofBaseApp& base = app;
    base.dragged(drag);
    base.messageReceived(message);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"drop /tmp/a b.json", "message hello"}));
    // Both handlers emptied their parameter, so the unchanged originals prove that each was passed
    // by value.
    EXPECT_EQ(drag.files, std::vector<std::string>{"/tmp/a b.json"});
    EXPECT_EQ(message.message, "hello");
}

TEST(ofBaseApp, AudioFormsForwardFromFiveArgumentsToThreeAndOn) {
    RecordingApp app;
    float samples[4] = {};
    ofBaseApp& base = app;
    // Both calls describe four samples, 2 x 2 and 4 x 1, which matches the array. The last two
    // arguments do not reach the recorded handlers.
    base.audioIn(samples, 2, 2, 7, 99ull);
    base.audioOut(samples, 4, 1, 7, 99ull);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"audio in 2,2", "audio out 4,1"}));
}

TEST(ofBaseApp, DeletingThroughEitherSoundBaseDestroysTheWholeObject) {
    struct Counted : ofBaseApp {
        explicit Counted(int& counter) : destroyed(counter) {}
        ~Counted() override { ++destroyed; }
        int& destroyed;
    };
    int destroyed = 0;
    // unique_ptr deletes through the base type, so the count rises only if that base has a virtual
    // destructor.
    std::unique_ptr<ofBaseSoundInput> input = std::make_unique<Counted>(destroyed);
    std::unique_ptr<ofBaseSoundOutput> output = std::make_unique<Counted>(destroyed);
    input.reset();
    output.reset();
    EXPECT_EQ(destroyed, 2);
}
