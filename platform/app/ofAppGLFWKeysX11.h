// The character a key produces, read from the X server's keyboard map: GLFW
// gives its key callback no character, and only the X map knows what Shift,
// Caps Lock and Num Lock make of a key.
#pragma once

// scancode: the X key code GLFW reports; mods: GLFW's modifier bits of the
// event (only Shift, Caps Lock and Num Lock count). The Unicode code point
// the key produces, or -1 when it produces none or GLFW has no X display.
int ofGetX11KeyCharacter(int scancode, int mods);
