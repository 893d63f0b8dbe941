/*
 * Chooses the key code that the keyboard callback reports, for presses and releases alike. A fixed
 * table of GLFW keys is asked first, and the character looked up from the X event is used only
 * when the table has no entry. Keys in the table therefore keep one code whatever the layout or
 * modifiers, while the others follow the character.
 */
#include "ofAppGLFWKeys.h"

#include <GLFW/glfw3.h>

#include "ofConstants.h"

namespace {

// 0 for keys without a code of their own; no own code is 0.
int ownKeyCode(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
        // Both Enter keys give one code; handlers can still tell them apart by the GLFW key code
        // that the callback passes along.
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
        case GLFW_KEY_TAB: return OF_KEY_TAB;
        case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
        case GLFW_KEY_DELETE: return OF_KEY_DEL;
        case GLFW_KEY_F1: return OF_KEY_F1;
        case GLFW_KEY_F2: return OF_KEY_F2;
        case GLFW_KEY_F3: return OF_KEY_F3;
        case GLFW_KEY_F4: return OF_KEY_F4;
        case GLFW_KEY_F5: return OF_KEY_F5;
        case GLFW_KEY_F6: return OF_KEY_F6;
        case GLFW_KEY_F7: return OF_KEY_F7;
        case GLFW_KEY_F8: return OF_KEY_F8;
        case GLFW_KEY_F9: return OF_KEY_F9;
        case GLFW_KEY_F10: return OF_KEY_F10;
        case GLFW_KEY_F11: return OF_KEY_F11;
        case GLFW_KEY_F12: return OF_KEY_F12;
        case GLFW_KEY_LEFT: return OF_KEY_LEFT;
        case GLFW_KEY_UP: return OF_KEY_UP;
        case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
        case GLFW_KEY_DOWN: return OF_KEY_DOWN;
        case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
        case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
        case GLFW_KEY_HOME: return OF_KEY_HOME;
        case GLFW_KEY_END: return OF_KEY_END;
        case GLFW_KEY_INSERT: return OF_KEY_INSERT;
        case GLFW_KEY_LEFT_CONTROL: return OF_KEY_LEFT_CONTROL;
        case GLFW_KEY_RIGHT_CONTROL: return OF_KEY_RIGHT_CONTROL;
        case GLFW_KEY_LEFT_ALT: return OF_KEY_LEFT_ALT;
        case GLFW_KEY_RIGHT_ALT: return OF_KEY_RIGHT_ALT;
        case GLFW_KEY_LEFT_SHIFT: return OF_KEY_LEFT_SHIFT;
        case GLFW_KEY_RIGHT_SHIFT: return OF_KEY_RIGHT_SHIFT;
        case GLFW_KEY_LEFT_SUPER: return OF_KEY_LEFT_SUPER;
        case GLFW_KEY_RIGHT_SUPER: return OF_KEY_RIGHT_SUPER;
        // Letters, digits and punctuation end here, as does GLFW_KEY_UNKNOWN.
        default: return 0;
    }
}

}  // namespace

int ofKeyCodeFromGLFW(int key, int character) {
    // The table goes first because keys such as Tab can also produce a control character, and
    // because it still works when the character is -1, as in releases after a focus loss.
    if (int own = ownKeyCode(key)) {
        return own;
    }
    // May be -1, which the callback passes on as the key.
    return character;
}
