#include "ofAppGLFWKeysX11.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace {

// The inverse of the way GLFW builds its bits from the X state, where Num
// Lock is always Mod2.
unsigned int xStateFromGLFW(int mods) {
    unsigned int state = 0;
    if (mods & GLFW_MOD_SHIFT) {
        state |= ShiftMask;
    }
    if (mods & GLFW_MOD_CAPS_LOCK) {
        state |= LockMask;
    }
    if (mods & GLFW_MOD_NUM_LOCK) {
        state |= Mod2Mask;
    }
    return state;
}

}  // namespace

int ofGetX11KeyCharacter(int scancode, int mods) {
    Display* display = glfwGetX11Display();
    if (!display) {
        return -1;
    }
    // XLookupString applies the server's own rules: the key type's shift
    // levels, keypad keys under Num Lock, and Caps Lock as the map defines it
    // (in the usual maps, Shift with Caps Lock gives a lower-case letter).
    XKeyEvent event{};
    event.type = KeyPress;
    event.display = display;
    event.keycode = static_cast<unsigned int>(scancode);
    event.state = xStateFromGLFW(mods);
    KeySym keysym = NoSymbol;
    // The text XLookupString also writes is not wanted; the keysym is.
    char text[8];
    XLookupString(&event, text, static_cast<int>(sizeof text), &keysym, nullptr);
    const std::uint32_t codepoint = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    return codepoint == 0 ? -1 : static_cast<int>(codepoint);
}
