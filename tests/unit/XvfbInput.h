// Real input for the window of XvfbWindow: key, button and pointer events
// made by the X server (its XTEST extension makes them as a keyboard and a
// mouse do), sent on GLFW's own connection, and GLFW's intake of them, which
// calls the window's callbacks as the run loop's polling does.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include "XvfbWindow.h"

extern char** environ;

namespace XvfbInput {

inline Display* display() { return glfwGetX11Display(); }

inline Window window() { return glfwGetX11Window(XvfbWindow::get().window()); }

// Why real input cannot be had, or empty.
inline std::string unavailable() {
    if (!XvfbWindow::get().failure().empty()) {
        return XvfbWindow::get().failure();
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display(), &event, &error, &major, &minor)) {
        return "the X server has no XTEST extension";
    }
    return {};
}

// The X key code of the key that the keyboard map names so ("RALT"), or 0.
inline unsigned int keycodeNamed(const char* name) {
    unsigned int found = 0;
    XkbDescPtr keyboard = XkbGetMap(display(), 0, XkbUseCoreKbd);
    if (keyboard && XkbGetNames(display(), XkbKeyNamesMask, keyboard) == Success) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && !found; ++code) {
            if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0) {
                found = static_cast<unsigned int>(code);
            }
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

// The X key code of a GLFW key, as GLFW's callback reports it. GLFW also
// takes the Mode_switch key for a right Alt, and may give its code for that
// key, so the right Alt key is found by its name.
inline unsigned int keycode(int glfwKey) {
    if (glfwKey == GLFW_KEY_RIGHT_ALT) {
        return keycodeNamed("RALT");
    }
    return static_cast<unsigned int>(glfwGetKeyScancode(glfwKey));
}

// Each event 2 ms after the one before: GLFW takes two presses of one key
// within the same millisecond for one.
constexpr unsigned long apart = 2;

inline void press(int glfwKey) { XTestFakeKeyEvent(display(), keycode(glfwKey), True, apart); }
inline void release(int glfwKey) { XTestFakeKeyEvent(display(), keycode(glfwKey), False, apart); }
inline void tap(int glfwKey) {
    press(glfwKey);
    release(glfwKey);
}

// X numbers the buttons from 1: left 1, middle 2, right 3.
inline void button(unsigned int xButton, bool down) { XTestFakeButtonEvent(display(), xButton, down, apart); }

// The pointer moved to (x, y) of the window.
inline void pointerTo(int x, int y) { XWarpPointer(display(), None, window(), 0, 0, 0, 0, x, y); }

inline void focusWindow() { XSetInputFocus(display(), window(), RevertToParent, CurrentTime); }

// As when another program takes the focus.
inline void focusNothing() { XSetInputFocus(display(), None, RevertToNone, CurrentTime); }

// The server's current time, read from a property change on a window of our own.
inline Time serverTime() {
    const Window clock = XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display(), clock, PropertyChangeMask);
    XChangeProperty(display(), clock, XA_WM_NAME, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent changed;
    XWindowEvent(display(), clock, PropertyChangeMask, &changed);
    XDestroyWindow(display(), clock);
    return changed.xproperty.time;
}

// A key event sent to the window by another program (as `xdotool key
// --window` sends it), not made by the keyboard: with no modifiers.
inline void sendKey(int glfwKey, bool pressed) {
    XKeyEvent event{};
    event.type = pressed ? KeyPress : KeyRelease;
    event.display = display();
    event.window = window();
    event.root = DefaultRootWindow(display());
    event.time = serverTime();
    event.keycode = keycode(glfwKey);
    event.same_screen = True;
    XEvent sent;
    sent.xkey = event;
    XSendEvent(display(), window(), True, pressed ? KeyPressMask : KeyReleaseMask, &sent);
}

// Once the server has made every event asked for so far, GLFW takes them in
// one intake, the way the run loop's polling does at the end of a pass.
inline void intake() {
    XSync(display(), False);
    glfwPollEvents();
}

// No lock on and the first group, as the keyboard starts.
inline void unlockAll() {
    XkbLockModifiers(display(), XkbUseCoreKbd, 0xff, 0);
    XkbLockGroup(display(), XkbUseCoreKbd, 0);
}

// Runs setxkbmap on the window's server; empty, or why it failed.
inline std::string setLayout(const std::string& layouts) {
    std::vector<std::string> args = {"setxkbmap", "-layout", layouts};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "setxkbmap", nullptr, nullptr, argv.data(), environ) != 0) {
        return "setxkbmap is not installed (x11-xkb-utils)";
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "setxkbmap -layout " + layouts + " failed";
    }
    return {};
}

}  // namespace XvfbInput
