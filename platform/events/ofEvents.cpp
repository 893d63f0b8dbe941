/*
 * Owns the one set of core events and turns each ofNotify call into a record, delivered to the
 * listeners before the call returns. Key and mouse calls go through shared helpers, which add a
 * side-neutral form for modifier keys and remember the last pointer position. Escape is acted on
 * here too, after the key listeners have had it.
 */
#include "ofEvents.h"

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"

namespace {

// The program never turns this off, so Escape always asks the window to close.
constexpr bool bEscQuits = true;

int lastMouseX = 0;
int lastMouseY = 0;

// 0 stands for a key that is not a left or right modifier; notifyKey then sends no extra event.
int sideNeutralModifier(int key) {
    switch (key) {
        case OF_KEY_LEFT_CONTROL:
        case OF_KEY_RIGHT_CONTROL: return OF_KEY_CONTROL;
        case OF_KEY_LEFT_ALT:
        case OF_KEY_RIGHT_ALT: return OF_KEY_ALT;
        case OF_KEY_LEFT_SHIFT:
        case OF_KEY_RIGHT_SHIFT: return OF_KEY_SHIFT;
        case OF_KEY_LEFT_SUPER:
        case OF_KEY_RIGHT_SUPER: return OF_KEY_SUPER;
        default: return 0;
    }
}

void notifyKey(ofEvent<ofKeyEventArgs>& event, ofKeyEventArgs::Type type, int key, int keycode,
               int scancode, unsigned int codepoint) {
    ofKeyEventArgs args;
    args.type = type;
    args.keycode = keycode;
    args.scancode = scancode;
    args.codepoint = codepoint;
    // A left Shift gives two events, first OF_KEY_SHIFT, then OF_KEY_LEFT_SHIFT; a letter gives
    // one. A listener that stops the first delivery does not stop the second, as each notify
    // catches the exception itself.
    if (int neutral = sideNeutralModifier(key)) {
        args.key = neutral;
        event.notify(args);
    }
    args.key = key;
    event.notify(args);
}

void notifyMouse(ofEvent<ofMouseEventArgs>& event, ofMouseEventArgs::Type type, int x, int y,
                 int button) {
    // Stored before delivery, so ofGetMouseX and ofGetMouseY give a listener the position of the
    // event it is handling.
    lastMouseX = x;
    lastMouseY = y;
    ofMouseEventArgs args;
    args.x = static_cast<float>(x);
    args.y = static_cast<float>(y);
    args.type = type;
    args.button = button;
    event.notify(args);
}

}  // namespace

// At namespace scope, not inside ofEvents(): it must be built before main so
// that it outlives the exit callback, which removes the application's listeners.
namespace {
ofCoreEvents coreEvents;
}

ofCoreEvents& ofEvents() { return coreEvents; }

void ofNotifySetup() {
    ofEventArgs args;
    ofEvents().setup.notify(args);
}

void ofNotifyUpdate() {
    ofEventArgs args;
    ofEvents().update.notify(args);
}

void ofNotifyDraw() {
    ofEventArgs args;
    ofEvents().draw.notify(args);
}

// ofExitCallback calls this before it removes the application's bindings, so the application still
// gets its exit.
void ofNotifyExit() {
    ofEventArgs args;
    ofEvents().exit.notify(args);
}

void ofNotifyKeyPressed(int key, int keycode, int scancode, unsigned int codepoint) {
    notifyKey(ofEvents().keyPressed, ofKeyEventArgs::Pressed, key, keycode, scancode, codepoint);
    // Reached even when a listener ended delivery by ofEventAttendedException, so such a listener
    // cannot keep Escape from closing the window.
    if (key == OF_KEY_ESC && bEscQuits) {
        // Null until ofSetupOpenGL has made the window.
        if (ofAppGLFWWindow* window = ofGetWindowPtr()) {
            window->windowShouldClose();
        }
    }
}

void ofNotifyKeyReleased(int key, int keycode, int scancode, unsigned int codepoint) {
    notifyKey(ofEvents().keyReleased, ofKeyEventArgs::Released, key, keycode, scancode, codepoint);
}

void ofNotifyMouseMoved(int x, int y) {
    // Motion carries no button; the record keeps its default.
    notifyMouse(ofEvents().mouseMoved, ofMouseEventArgs::Moved, x, y, 0);
}

void ofNotifyMouseDragged(int x, int y, int button) {
    notifyMouse(ofEvents().mouseDragged, ofMouseEventArgs::Dragged, x, y, button);
}

void ofNotifyMousePressed(int x, int y, int button) {
    notifyMouse(ofEvents().mousePressed, ofMouseEventArgs::Pressed, x, y, button);
}

void ofNotifyMouseReleased(int x, int y, int button) {
    notifyMouse(ofEvents().mouseReleased, ofMouseEventArgs::Released, x, y, button);
}

void ofNotifyWindowResized(int width, int height) {
    ofResizeEventArgs args;
    args.width = width;
    args.height = height;
    ofEvents().windowResized.notify(args);
}

// Taken by value because notify needs a modifiable object; listeners then change this copy, not
// the caller's.
void ofNotifyDragEvent(ofDragInfo info) { ofEvents().fileDragEvent.notify(info); }

void ofSendMessage(ofMessage message) { ofEvents().messageEvent.notify(message); }

int ofGetMouseX() { return lastMouseX; }

int ofGetMouseY() { return lastMouseY; }
