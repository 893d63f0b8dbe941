// The window's input callbacks: keys, mouse buttons, pointer motion,
// scrolling and dropped files, turned into the platform's notifications.
#include <GLFW/glfw3.h>

#include "ofAppGLFWDrop.h"
#include "ofAppGLFWKeys.h"
#include "ofAppGLFWKeysX11.h"
#include "ofAppGLFWWindow.h"
#include "ofConstants.h"
#include "ofEvents.h"

void ofAppGLFWWindow::mouse_cb(GLFWwindow*, int button, int state, int) {
    // GLFW numbers the right button 1 and the middle 2; the platform the other way round.
    if (button == GLFW_MOUSE_BUTTON_RIGHT) {
        button = OF_MOUSE_BUTTON_RIGHT;
    } else if (button == GLFW_MOUSE_BUTTON_MIDDLE) {
        button = OF_MOUSE_BUTTON_MIDDLE;
    }
    if (state == GLFW_PRESS) {
        ofNotifyMousePressed(ofGetMouseX(), ofGetMouseY(), button);
        instance->buttonPressed = true;
    } else if (state == GLFW_RELEASE) {
        ofNotifyMouseReleased(ofGetMouseX(), ofGetMouseY(), button);
        instance->buttonPressed = false;
    }
    instance->buttonInUse = button;
}

void ofAppGLFWWindow::motion_cb(GLFWwindow*, double x, double y) {
    const int scale = instance->pixelScreenCoordScale;
    const int px = static_cast<int>(x * scale);
    const int py = static_cast<int>(y * scale);
    if (instance->buttonPressed) {
        ofNotifyMouseDragged(px, py, instance->buttonInUse);
    } else {
        ofNotifyMouseMoved(px, py);
    }
}

void ofAppGLFWWindow::keyboard_cb(GLFWwindow*, int keycode, int scancode, int action, int) {
    const bool pressed = action == GLFW_PRESS || action == GLFW_REPEAT;
    if (!pressed && action != GLFW_RELEASE) {
        return;
    }
    if (pressed) {
        // Only releases follow a focus loss: with a press, key events are real again.
        instance->releasingHeldKeys = false;
    }
    // The releases GLFW sends for the keys held when the focus went have no
    // X event of their own and carry no character, whatever the key would produce.
    const int character = instance->releasingHeldKeys ? -1 : ofGetX11KeyCharacter(scancode, pressed);
    const int key = ofKeyCodeFromGLFW(keycode, character);
    // The record's character code is unsigned: no character (-1) wraps.
    const unsigned int codepoint = static_cast<unsigned int>(character);
    if (pressed) {
        ofNotifyKeyPressed(key, keycode, scancode, codepoint);
    } else {
        ofNotifyKeyReleased(key, keycode, scancode, codepoint);
    }
}

// On losing the focus GLFW calls this first and then releases every key
// still held, with the keys' real scan codes.
void ofAppGLFWWindow::focus_cb(GLFWwindow*, int focused) {
    instance->releasingHeldKeys = focused == GLFW_FALSE;
}

// Scrolling reaches no handler.
void ofAppGLFWWindow::scroll_cb(GLFWwindow*, double, double) {}

void ofAppGLFWWindow::drop_cb(GLFWwindow*, int count, const char** paths) {
    ofDragInfo drag;
    drag.position = ofPoint(static_cast<float>(ofGetMouseX()), static_cast<float>(ofGetMouseY()), 0);
    for (int i = 0; i < count; ++i) {
        drag.files.push_back(ofDroppedItemPath(paths[i]));
    }
    ofNotifyDragEvent(drag);
}
