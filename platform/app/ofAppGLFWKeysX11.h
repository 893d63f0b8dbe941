// The character a key produces, read from the X server. GLFW gives its key
// callback no character, and its modifier bits leave out the keyboard group
// (the layout in use) and the level-3 shift (AltGr). The X event of a key
// carries both: its state field is the server's keyboard state just before
// the key, group included. So the state of every key event is kept as GLFW's
// display reads it, and the key is looked up under the state of its own event.
#pragma once

// Starts keeping the key events that GLFW's X display reads. Call it once
// GLFW is initialised, before a window can get key events.
void ofKeepX11KeyEvents();

// The Unicode code point that the key event GLFW is reporting now (the key
// with this X key code, pressed or released) produced under the keyboard
// state of its own X event, or -1 when it produced none or no such event was
// read.
int ofGetX11KeyCharacter(int scancode, bool pressed);
