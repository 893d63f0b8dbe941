// Constants of the platform: window modes, key codes and mouse buttons, and
// the shared-pointer alias the platform hands its objects around with.
#pragma once

#include <memory>

template <class T>
using ofPtr = std::shared_ptr<T>;

enum ofWindowMode {
    OF_WINDOW = 0,
    OF_FULLSCREEN = 1,
    OF_GAME_MODE = 2,
};

// Keys without a character of their own.
enum : int {
    OF_KEY_MODIFIER = 0x0100,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_TAB = 9,
    OF_KEY_BACKSPACE = 8,
    OF_KEY_DEL = 127,

    OF_KEY_F1 = 1 | OF_KEY_MODIFIER,
    OF_KEY_F2 = 2 | OF_KEY_MODIFIER,
    OF_KEY_F3 = 3 | OF_KEY_MODIFIER,
    OF_KEY_F4 = 4 | OF_KEY_MODIFIER,
    OF_KEY_F5 = 5 | OF_KEY_MODIFIER,
    OF_KEY_F6 = 6 | OF_KEY_MODIFIER,
    OF_KEY_F7 = 7 | OF_KEY_MODIFIER,
    OF_KEY_F8 = 8 | OF_KEY_MODIFIER,
    OF_KEY_F9 = 9 | OF_KEY_MODIFIER,
    OF_KEY_F10 = 10 | OF_KEY_MODIFIER,
    OF_KEY_F11 = 11 | OF_KEY_MODIFIER,
    OF_KEY_F12 = 12 | OF_KEY_MODIFIER,
    OF_KEY_LEFT = 100 | OF_KEY_MODIFIER,
    OF_KEY_UP = 101 | OF_KEY_MODIFIER,
    OF_KEY_RIGHT = 102 | OF_KEY_MODIFIER,
    OF_KEY_DOWN = 103 | OF_KEY_MODIFIER,
    OF_KEY_PAGE_UP = 104 | OF_KEY_MODIFIER,
    OF_KEY_PAGE_DOWN = 105 | OF_KEY_MODIFIER,
    OF_KEY_HOME = 106 | OF_KEY_MODIFIER,
    OF_KEY_END = 107 | OF_KEY_MODIFIER,
    OF_KEY_INSERT = 108 | OF_KEY_MODIFIER,

    // Each side-neutral code is one below its left code and two below its right.
    OF_KEY_CONTROL = 0x200 | OF_KEY_MODIFIER,
    OF_KEY_ALT = 0x400 | OF_KEY_MODIFIER,
    OF_KEY_SHIFT = 0x800 | OF_KEY_MODIFIER,
    OF_KEY_SUPER = 0x1000 | OF_KEY_MODIFIER,
    OF_KEY_LEFT_CONTROL = OF_KEY_CONTROL + 1,
    OF_KEY_RIGHT_CONTROL = OF_KEY_CONTROL + 2,
    OF_KEY_LEFT_ALT = OF_KEY_ALT + 1,
    OF_KEY_RIGHT_ALT = OF_KEY_ALT + 2,
    OF_KEY_LEFT_SHIFT = OF_KEY_SHIFT + 1,
    OF_KEY_RIGHT_SHIFT = OF_KEY_SHIFT + 2,
    OF_KEY_LEFT_SUPER = OF_KEY_SUPER + 1,
    OF_KEY_RIGHT_SUPER = OF_KEY_SUPER + 2,
};

enum : int {
    OF_MOUSE_BUTTON_1 = 0,
    OF_MOUSE_BUTTON_2 = 1,
    OF_MOUSE_BUTTON_3 = 2,
    OF_MOUSE_BUTTON_4 = 3,
    OF_MOUSE_BUTTON_5 = 4,
    OF_MOUSE_BUTTON_6 = 5,
    OF_MOUSE_BUTTON_7 = 6,
    OF_MOUSE_BUTTON_8 = 7,
    OF_MOUSE_BUTTON_LEFT = OF_MOUSE_BUTTON_1,
    OF_MOUSE_BUTTON_MIDDLE = OF_MOUSE_BUTTON_2,
    OF_MOUSE_BUTTON_RIGHT = OF_MOUSE_BUTTON_3,
};
