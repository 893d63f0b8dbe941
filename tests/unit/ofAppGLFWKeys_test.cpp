#include "ofAppGLFWKeys.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "XvfbInput.h"
#include "ofAppGLFWKeysX11.h"
#include "ofConstants.h"
#include "ofEvents.h"

namespace {

struct OwnCode {
    int key;
    int code;
};

constexpr OwnCode ownCodes[] = {
    {GLFW_KEY_ESCAPE, OF_KEY_ESC},
    {GLFW_KEY_ENTER, OF_KEY_RETURN},
    {GLFW_KEY_KP_ENTER, OF_KEY_RETURN},
    {GLFW_KEY_TAB, OF_KEY_TAB},
    {GLFW_KEY_BACKSPACE, OF_KEY_BACKSPACE},
    {GLFW_KEY_DELETE, OF_KEY_DEL},
    {GLFW_KEY_F1, 257},
    {GLFW_KEY_F2, 258},
    {GLFW_KEY_F3, 259},
    {GLFW_KEY_F4, 260},
    {GLFW_KEY_F5, 261},
    {GLFW_KEY_F6, 262},
    {GLFW_KEY_F7, 263},
    {GLFW_KEY_F8, 264},
    {GLFW_KEY_F9, 265},
    {GLFW_KEY_F10, 266},
    {GLFW_KEY_F11, 267},
    {GLFW_KEY_F12, 268},
    {GLFW_KEY_LEFT, 356},
    {GLFW_KEY_UP, 357},
    {GLFW_KEY_RIGHT, 358},
    {GLFW_KEY_DOWN, 359},
    {GLFW_KEY_PAGE_UP, 360},
    {GLFW_KEY_PAGE_DOWN, 361},
    {GLFW_KEY_HOME, 362},
    {GLFW_KEY_END, 363},
    {GLFW_KEY_INSERT, 364},
    {GLFW_KEY_LEFT_CONTROL, 769},
    {GLFW_KEY_RIGHT_CONTROL, 770},
    {GLFW_KEY_LEFT_ALT, 1281},
    {GLFW_KEY_RIGHT_ALT, 1282},
    {GLFW_KEY_LEFT_SHIFT, 2305},
    {GLFW_KEY_RIGHT_SHIFT, 2306},
    {GLFW_KEY_LEFT_SUPER, 4353},
    {GLFW_KEY_RIGHT_SUPER, 4354},
};

}  // namespace

TEST(ofKeyCodeFromGLFW, KeysWithACodeOfTheirOwnGiveItWhateverTheyProduce) {
    for (const OwnCode& c : ownCodes) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ofKeyCodeFromGLFW(c.key, -1), c.code);
        EXPECT_EQ(ofKeyCodeFromGLFW(c.key, 'x'), c.code);
    }
}

TEST(ofKeyCodeFromGLFW, OtherKeysGiveTheirCharacterOrMinusOne) {
    EXPECT_EQ(ofKeyCodeFromGLFW(GLFW_KEY_A, 97), 97);
    EXPECT_EQ(ofKeyCodeFromGLFW(GLFW_KEY_A, 65), 65);
    EXPECT_EQ(ofKeyCodeFromGLFW(GLFW_KEY_CAPS_LOCK, -1), -1);
    EXPECT_EQ(ofKeyCodeFromGLFW(GLFW_KEY_UNKNOWN, 0xE9), 0xE9);
}

namespace {

// What is held down or locked on the real keyboard while the key is tapped.
enum Held : int {
    none = 0,
    shift = 1 << 0,     // left Shift held
    capsLock = 1 << 1,  // Caps Lock tapped before, so locked
    numLock = 1 << 2,   // Num Lock tapped before, so locked
    control = 1 << 3,   // left Control held
    altGr = 1 << 4,     // the right Alt key held: AltGr (level 3) on de and fr
};

struct KeyCase {
    const char* name;
    int key;
    int held;
    int expected;
    const char* layout = "us";
    unsigned int group = 0;  // the locked group: 1 is the second layout
};

// Real key events on the server's keyboard, each key checked at its press
// and at its release (whose state then has the key's own modifier or lock).
// Rows of a layout are together, so that it is set once.
const KeyCase keyCases[] = {
    {"Escape", GLFW_KEY_ESCAPE, none, 27},
    {"Shift Escape", GLFW_KEY_ESCAPE, shift, 27},
    {"Enter", GLFW_KEY_ENTER, none, 13},
    {"keypad Enter", GLFW_KEY_KP_ENTER, numLock, 13},
    {"Tab", GLFW_KEY_TAB, none, 9},
    {"Shift Tab", GLFW_KEY_TAB, shift, 9},
    {"Backspace", GLFW_KEY_BACKSPACE, none, 8},
    {"Delete", GLFW_KEY_DELETE, none, 127},
    {"F1", GLFW_KEY_F1, none, 257},
    {"F12", GLFW_KEY_F12, none, 268},
    {"Left", GLFW_KEY_LEFT, none, 356},
    {"Up", GLFW_KEY_UP, none, 357},
    {"Right", GLFW_KEY_RIGHT, none, 358},
    {"Down", GLFW_KEY_DOWN, none, 359},
    {"Page Up", GLFW_KEY_PAGE_UP, none, 360},
    {"Page Down", GLFW_KEY_PAGE_DOWN, none, 361},
    {"Home", GLFW_KEY_HOME, none, 362},
    {"End", GLFW_KEY_END, none, 363},
    {"Insert", GLFW_KEY_INSERT, none, 364},
    {"left Control", GLFW_KEY_LEFT_CONTROL, none, 769},
    {"right Control", GLFW_KEY_RIGHT_CONTROL, none, 770},
    {"left Alt", GLFW_KEY_LEFT_ALT, none, 1281},
    {"right Alt", GLFW_KEY_RIGHT_ALT, none, 1282},
    {"left Shift", GLFW_KEY_LEFT_SHIFT, none, 2305},
    {"right Shift", GLFW_KEY_RIGHT_SHIFT, none, 2306},
    {"left Super", GLFW_KEY_LEFT_SUPER, none, 4353},
    {"right Super", GLFW_KEY_RIGHT_SUPER, none, 4354},
    {"A", GLFW_KEY_A, none, 'a'},
    {"Shift A", GLFW_KEY_A, shift, 'A'},
    {"Caps Lock A", GLFW_KEY_A, capsLock, 'A'},
    {"Shift Caps Lock A", GLFW_KEY_A, shift | capsLock, 'a'},
    {"Control A", GLFW_KEY_A, control, 'a'},
    {"Num Lock A", GLFW_KEY_A, numLock, 'a'},
    {"1", GLFW_KEY_1, none, '1'},
    {"Shift 1", GLFW_KEY_1, shift, '!'},
    {"Caps Lock 1", GLFW_KEY_1, capsLock, '1'},
    {"Space", GLFW_KEY_SPACE, none, ' '},
    {"keypad 1, Num Lock on", GLFW_KEY_KP_1, numLock, '1'},
    {"keypad 1, Num Lock off", GLFW_KEY_KP_1, none, -1},
    {"keypad 1, Num Lock on with Shift", GLFW_KEY_KP_1, numLock | shift, -1},
    {"keypad 5, Num Lock on", GLFW_KEY_KP_5, numLock, '5'},
    {"keypad 5, Num Lock off", GLFW_KEY_KP_5, none, -1},
    {"keypad 0, Num Lock on", GLFW_KEY_KP_0, numLock, '0'},
    {"keypad 0, Num Lock off", GLFW_KEY_KP_0, none, -1},
    {"keypad plus", GLFW_KEY_KP_ADD, none, '+'},
    {"keypad divide, Num Lock on", GLFW_KEY_KP_DIVIDE, numLock, '/'},
    {"Caps Lock", GLFW_KEY_CAPS_LOCK, none, -1},
    {"Num Lock", GLFW_KEY_NUM_LOCK, none, -1},
    {"Scroll Lock", GLFW_KEY_SCROLL_LOCK, none, -1},
    {"Print Screen", GLFW_KEY_PRINT_SCREEN, none, -1},
    {"Pause", GLFW_KEY_PAUSE, none, -1},
    {"Menu", GLFW_KEY_MENU, none, -1},
    {"us: right Alt is Alt, not level 3", GLFW_KEY_Q, altGr, 'q'},
    {"us+ru, group 2: Q", GLFW_KEY_Q, none, 0x439, "us,ru", 1},
    {"us+ru, group 2: Shift Q", GLFW_KEY_Q, shift, 0x419, "us,ru", 1},
    {"us+ru, group 2: Caps Lock Q", GLFW_KEY_Q, capsLock, 0x419, "us,ru", 1},
    {"us+ru, group 2: Control Q", GLFW_KEY_Q, control, 0x439, "us,ru", 1},
    {"us+ru, group 2: 1", GLFW_KEY_1, none, '1', "us,ru", 1},
    {"us+ru, group 1: Q", GLFW_KEY_Q, none, 'q', "us,ru", 0},
    {"de: Q", GLFW_KEY_Q, none, 'q', "de"},
    {"de: AltGr Q", GLFW_KEY_Q, altGr, '@', "de"},
    {"de: AltGr E", GLFW_KEY_E, altGr, 0x20AC, "de"},
    {"de: the Y key", GLFW_KEY_Y, none, 'z', "de"},
    {"de: Shift AltGr Q", GLFW_KEY_Q, shift | altGr, 0x3A9, "de"},
    {"fr: the Q key", GLFW_KEY_Q, none, 'a', "fr"},
    {"fr: AltGr E", GLFW_KEY_E, altGr, 0x20AC, "fr"},
    {"fr: 1", GLFW_KEY_1, none, '&', "fr"},
    {"fr: Shift 1", GLFW_KEY_1, shift, '1', "fr"},
    {"fr: Caps Lock 1", GLFW_KEY_1, capsLock, '&', "fr"},
};

// The codes that each key's press and release gave, the last of each (a
// modifier key gives its side-neutral code first).
class KeyCodes {
public:
    KeyCodes() {
        ofAddListener(ofEvents().keyPressed, this, &KeyCodes::pressed);
        ofAddListener(ofEvents().keyReleased, this, &KeyCodes::released);
    }
    ~KeyCodes() {
        ofRemoveListener(ofEvents().keyPressed, this, &KeyCodes::pressed);
        ofRemoveListener(ofEvents().keyReleased, this, &KeyCodes::released);
    }
    KeyCodes(const KeyCodes&) = delete;
    KeyCodes& operator=(const KeyCodes&) = delete;

    void clear() { codes.clear(); }
    // Press code, release code; 0 for one that did not come.
    std::pair<int, int> of(int glfwKey) const {
        auto found = codes.find(glfwKey);
        return found == codes.end() ? std::pair<int, int>{} : found->second;
    }

private:
    void pressed(ofKeyEventArgs& args) { codes[args.keycode].first = args.key; }
    void released(ofKeyEventArgs& args) { codes[args.keycode].second = args.key; }

    std::map<int, std::pair<int, int>> codes;
};

class KeyTranslation : public testing::Test {
protected:
    void SetUp() override {
        const std::string why = XvfbInput::unavailable();
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
        layout("us");
        XvfbInput::focusWindow();
        XvfbInput::intake();
    }

    void TearDown() override {
        if (XvfbInput::unavailable().empty()) {
            XvfbInput::unlockAll();
            layout("us");
            XvfbInput::intake();
            glfwSetWindowShouldClose(XvfbWindow::get().window(), GLFW_FALSE);
        }
    }

    void layout(const std::string& layouts) {
        if (layouts == current) {
            return;
        }
        const std::string why = XvfbInput::setLayout(layouts);
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
        current = layouts;
    }

    std::string current;
    KeyCodes codes;
};

// The keys held down for a row, in the order pressed.
std::vector<int> heldKeys(int held) {
    std::vector<int> keys;
    if (held & shift) {
        keys.push_back(GLFW_KEY_LEFT_SHIFT);
    }
    if (held & control) {
        keys.push_back(GLFW_KEY_LEFT_CONTROL);
    }
    if (held & altGr) {
        keys.push_back(GLFW_KEY_RIGHT_ALT);
    }
    return keys;
}

}  // namespace

TEST_F(KeyTranslation, KeysUnderTheirModifierStateGiveThePlatformCode) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        layout(c.layout);
        if (IsSkipped()) {
            return;
        }
        XvfbInput::unlockAll();
        XkbLockGroup(XvfbInput::display(), XkbUseCoreKbd, c.group);
        if (c.held & capsLock) {
            XvfbInput::tap(GLFW_KEY_CAPS_LOCK);
        }
        if (c.held & numLock) {
            XvfbInput::tap(GLFW_KEY_NUM_LOCK);
        }
        const std::vector<int> held = heldKeys(c.held);
        for (int key : held) {
            XvfbInput::press(key);
        }
        XvfbInput::tap(c.key);
        for (auto key = held.rbegin(); key != held.rend(); ++key) {
            XvfbInput::release(*key);
        }
        codes.clear();
        XvfbInput::intake();
        EXPECT_EQ(codes.of(c.key), std::make_pair(c.expected, c.expected));
        glfwSetWindowShouldClose(XvfbWindow::get().window(), GLFW_FALSE);
    }
}

TEST_F(KeyTranslation, NumLockAsTheServerBindsItNotAsMod2) {
    // Num Lock moved from Mod2 to Mod3, as a user's modifier map may have it.
    Display* display = XvfbInput::display();
    XModifierKeymap* original = XGetModifierMapping(display);
    XModifierKeymap* moved = XGetModifierMapping(display);
    const KeyCode numLockKey = static_cast<KeyCode>(XvfbInput::keycode(GLFW_KEY_NUM_LOCK));
    moved = XDeleteModifiermapEntry(moved, numLockKey, Mod2MapIndex);
    moved = XInsertModifiermapEntry(moved, numLockKey, Mod3MapIndex);
    ASSERT_EQ(XSetModifierMapping(display, moved), MappingSuccess);
    XFreeModifiermap(moved);

    XvfbInput::tap(GLFW_KEY_NUM_LOCK);
    XvfbInput::tap(GLFW_KEY_KP_1);
    codes.clear();
    XvfbInput::intake();
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    EXPECT_EQ(state.locked_mods, Mod3Mask);
    EXPECT_EQ(codes.of(GLFW_KEY_KP_1), std::make_pair(int{'1'}, int{'1'}));

    XvfbInput::unlockAll();
    EXPECT_EQ(XSetModifierMapping(display, original), MappingSuccess);
    XFreeModifiermap(original);
}

TEST_F(KeyTranslation, AKeyWithNoEventReadProducesNoCharacter) {
    EXPECT_EQ(ofGetX11KeyCharacter(0, true), -1);
    EXPECT_EQ(ofGetX11KeyCharacter(static_cast<int>(XvfbInput::keycode(GLFW_KEY_A)), false), -1);
}
