// Turns a GLFW key into the platform's key code: the platform's own code for
// the keys that have one, otherwise the character the key produced.
#pragma once

// character: the Unicode code point that the key produced under its event's
// modifier state, or -1 when it produced none; returned for keys without a
// code of their own.
int ofKeyCodeFromGLFW(int key, int character);
