// Turns a GLFW key event into the platform's key code: the platform's own
// code for the keys that have one, otherwise the Unicode code point the key
// produces under the event's modifier state, or -1 when it produces none.
#pragma once

int ofKeyCodeFromGLFW(int key, int scancode, int mods);
