#include "ofAppGLFWKeysX11.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// After the standard headers: Xlibint.h defines min and max as macros.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// Key events read from the display and not yet reported, oldest first. GLFW
// reports key events in the order they were read, but not all of them: a
// release of a key it holds to be up, an event for a window it does not know.
// Such an event is dropped once a later one is reported. The log is bounded
// so that events nobody reports cannot pile up; at the bound the oldest go.
class KeyEventLog {
public:
    void clear() { count = 0; }

    void add(const XKeyEvent& event) {
        if (count == events.size()) {
            first = (first + 1) % events.size();
            --count;
        }
        events[(first + count) % events.size()] = event;
        ++count;
    }

    // The oldest event of this key and type; it and the events before it leave the log.
    std::optional<XKeyEvent> take(unsigned int keycode, int type) {
        for (std::size_t i = 0; i < count; ++i) {
            const XKeyEvent& event = events[(first + i) % events.size()];
            if (event.keycode == keycode && event.type == type) {
                const XKeyEvent found = event;
                first = (first + i + 1) % events.size();
                count -= i + 1;
                return found;
            }
        }
        return std::nullopt;
    }

private:
    std::array<XKeyEvent, 256> events{};
    std::size_t first = 0;
    std::size_t count = 0;
};

KeyEventLog keyEvents;

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
// Xlib's own conversion of the wire events, for KeyPress and KeyRelease.
WireToEvent convertPress = nullptr;
WireToEvent convertRelease = nullptr;

// Called by Xlib for each key event as it is read, with the display locked:
// no Xlib call may be made from here.
Bool keepKeyEvent(Display* display, XEvent* event, xEvent* wire) {
    const bool press = (wire->u.u.type & 0x7f) == KeyPress;
    const Bool queued = (press ? convertPress : convertRelease)(display, event, wire);
    if (queued) {
        keyEvents.add(event->xkey);
    }
    return queued;
}

// Hooks our keeper in front of Xlib's conversion; a second call on the same
// display keeps the conversion found the first time.
void hook(Display* display, int type, WireToEvent& convert) {
    const WireToEvent previous = XESetWireToEvent(display, type, keepKeyEvent);
    if (previous != keepKeyEvent) {
        convert = previous;
    }
}

}  // namespace

void ofKeepX11KeyEvents() {
    Display* display = glfwGetX11Display();
    if (!display) {
        return;
    }
    keyEvents.clear();
    hook(display, KeyPress, convertPress);
    hook(display, KeyRelease, convertRelease);
}

int ofGetX11KeyCharacter(int scancode, bool pressed) {
    std::optional<XKeyEvent> event =
        keyEvents.take(static_cast<unsigned int>(scancode), pressed ? KeyPress : KeyRelease);
    if (!event) {
        return -1;
    }
    // XLookupString applies the server's keyboard map to the event's state:
    // the group, the key type's shift levels (Shift, level 3), keypad keys
    // under Num Lock through whichever modifier the server binds it to, and
    // Caps Lock as the map defines it (in the usual maps, Shift with Caps
    // Lock gives a lower-case letter). Alt and Super select no level in the
    // usual maps. Control does not either, but with it Xlib falls back to the
    // first group for a key whose character is not Latin (so that shortcuts
    // work under any layout); a key's code does not change with Control.
    event->state &= ~static_cast<unsigned int>(ControlMask);
    KeySym keysym = NoSymbol;
    // The text XLookupString also writes is not wanted; the keysym is.
    char text[8];
    XLookupString(&*event, text, static_cast<int>(sizeof text), &keysym, nullptr);
    const std::uint32_t codepoint = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    return codepoint == 0 ? -1 : static_cast<int>(codepoint);
}
