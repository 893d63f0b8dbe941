#include "ofAppGLFWKeys.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "XvfbWindow.h"
#include "ofAppGLFWKeysX11.h"
#include "ofConstants.h"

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

struct KeyCase {
    const char* name;
    int key;
    int mods;
    int expected;
};

constexpr int shift = GLFW_MOD_SHIFT;
constexpr int caps = GLFW_MOD_CAPS_LOCK;
constexpr int num = GLFW_MOD_NUM_LOCK;

// Under the X server's default (US) keyboard map.
constexpr KeyCase keyCases[] = {
    {"Escape", GLFW_KEY_ESCAPE, 0, 27},
    {"Shift Escape", GLFW_KEY_ESCAPE, shift, 27},
    {"Enter", GLFW_KEY_ENTER, 0, 13},
    {"keypad Enter", GLFW_KEY_KP_ENTER, num, 13},
    {"Tab", GLFW_KEY_TAB, 0, 9},
    {"Shift Tab", GLFW_KEY_TAB, shift, 9},
    {"Backspace", GLFW_KEY_BACKSPACE, 0, 8},
    {"Delete", GLFW_KEY_DELETE, 0, 127},
    {"F1", GLFW_KEY_F1, 0, 257},
    {"F12", GLFW_KEY_F12, 0, 268},
    {"Left", GLFW_KEY_LEFT, 0, 356},
    {"Up", GLFW_KEY_UP, 0, 357},
    {"Right", GLFW_KEY_RIGHT, 0, 358},
    {"Down", GLFW_KEY_DOWN, 0, 359},
    {"Page Up", GLFW_KEY_PAGE_UP, 0, 360},
    {"Page Down", GLFW_KEY_PAGE_DOWN, 0, 361},
    {"Home", GLFW_KEY_HOME, 0, 362},
    {"End", GLFW_KEY_END, 0, 363},
    {"Insert", GLFW_KEY_INSERT, 0, 364},
    {"left Control", GLFW_KEY_LEFT_CONTROL, 0, 769},
    {"right Control", GLFW_KEY_RIGHT_CONTROL, 0, 770},
    {"left Alt", GLFW_KEY_LEFT_ALT, 0, 1281},
    {"right Alt", GLFW_KEY_RIGHT_ALT, 0, 1282},
    {"left Shift", GLFW_KEY_LEFT_SHIFT, 0, 2305},
    {"left Shift released", GLFW_KEY_LEFT_SHIFT, shift, 2305},
    {"right Shift", GLFW_KEY_RIGHT_SHIFT, 0, 2306},
    {"left Super", GLFW_KEY_LEFT_SUPER, 0, 4353},
    {"right Super", GLFW_KEY_RIGHT_SUPER, 0, 4354},
    {"A", GLFW_KEY_A, 0, 'a'},
    {"Shift A", GLFW_KEY_A, shift, 'A'},
    {"Caps Lock A", GLFW_KEY_A, caps, 'A'},
    {"Shift Caps Lock A", GLFW_KEY_A, shift | caps, 'a'},
    {"Control A", GLFW_KEY_A, GLFW_MOD_CONTROL, 'a'},
    {"Num Lock A", GLFW_KEY_A, num, 'a'},
    {"1", GLFW_KEY_1, 0, '1'},
    {"Shift 1", GLFW_KEY_1, shift, '!'},
    {"Caps Lock 1", GLFW_KEY_1, caps, '1'},
    {"Space", GLFW_KEY_SPACE, 0, ' '},
    {"keypad 1, Num Lock on", GLFW_KEY_KP_1, num, '1'},
    {"keypad 1, Num Lock off", GLFW_KEY_KP_1, 0, -1},
    {"keypad 1, Num Lock on with Shift", GLFW_KEY_KP_1, num | shift, -1},
    {"keypad 5, Num Lock on", GLFW_KEY_KP_5, num, '5'},
    {"keypad 5, Num Lock off", GLFW_KEY_KP_5, 0, -1},
    {"keypad 0, Num Lock on", GLFW_KEY_KP_0, num, '0'},
    {"keypad 0, Num Lock off", GLFW_KEY_KP_0, 0, -1},
    {"keypad plus", GLFW_KEY_KP_ADD, 0, '+'},
    {"keypad divide, Num Lock on", GLFW_KEY_KP_DIVIDE, num, '/'},
    {"Caps Lock", GLFW_KEY_CAPS_LOCK, 0, -1},
    {"Caps Lock released", GLFW_KEY_CAPS_LOCK, caps, -1},
    {"Num Lock", GLFW_KEY_NUM_LOCK, 0, -1},
    {"Scroll Lock", GLFW_KEY_SCROLL_LOCK, 0, -1},
    {"Print Screen", GLFW_KEY_PRINT_SCREEN, 0, -1},
    {"Pause", GLFW_KEY_PAUSE, 0, -1},
    {"Menu", GLFW_KEY_MENU, 0, -1},
};

class KeyTranslation : public testing::Test {
protected:
    void SetUp() override {
        if (!XvfbWindow::get().failure().empty()) {
            GTEST_SKIP() << XvfbWindow::get().failure();
        }
    }
};

}  // namespace

TEST_F(KeyTranslation, KeysUnderTheirModifierStateGiveThePlatformCode) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        // The scan code GLFW reports for the key, as its callback gets it.
        const int scancode = glfwGetKeyScancode(c.key);
        ASSERT_GT(scancode, 0);
        EXPECT_EQ(ofKeyCodeFromGLFW(c.key, ofGetX11KeyCharacter(scancode, c.mods)), c.expected);
    }
}

TEST_F(KeyTranslation, ACodeWithoutAKeyProducesNoCharacter) {
    EXPECT_EQ(ofGetX11KeyCharacter(0, 0), -1);
}
