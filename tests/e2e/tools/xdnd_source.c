/* A drag-and-drop source, as a file manager is one: drops a list of URIs on
 * a window by the XDND protocol (version 5), at a point of the screen.
 *
 *   xdnd_source WINDOW X Y URI...
 *
 * Exits 0 once the target has said it finished, 1 when it refused the drop
 * or did not answer within 10 s. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* display;
static Window source, target;

static void send(const char* message, long l1, long l2, long l3, long l4) {
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)source;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

/* The next event for the source, or exit 1 after the deadline. */
static void next(XEvent* event, time_t deadline) {
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (!XPending(display)) {
        if (time(NULL) > deadline || poll(&connection, 1, 1000) < 0) {
            fprintf(stderr, "xdnd_source: no answer from the target\n");
            exit(1);
        }
    }
    XNextEvent(display, event);
}

static int is(const XEvent* event, const char* message) {
    return event->type == ClientMessage && event->xclient.message_type == XInternAtom(display, message, False);
}

int main(int argc, char** argv) {
    if (argc < 5 || !(display = XOpenDisplay(NULL))) {
        fprintf(stderr, "usage: xdnd_source WINDOW X Y URI... (with DISPLAY set)\n");
        return 1;
    }
    target = (Window)strtoul(argv[1], NULL, 0);
    const long position = (atol(argv[2]) << 16) | (atol(argv[3]) & 0xffff);
    /* text/uri-list: one URI a line, each line ended by CR LF. */
    size_t size = 1;
    for (int i = 4; i < argc; ++i) size += strlen(argv[i]) + 2;
    char* list = calloc(size, 1);
    for (int i = 4; i < argc; ++i) strcat(strcat(list, argv[i]), "\r\n");

    source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(display, "XdndSelection", False);
    const Atom uriList = XInternAtom(display, "text/uri-list", False);
    XSetSelectionOwner(display, selection, source, CurrentTime);
    send("XdndEnter", 5L << 24, (long)uriList, None, None);
    send("XdndPosition", 0, position, CurrentTime, (long)XInternAtom(display, "XdndActionCopy", False));

    const time_t deadline = time(NULL) + 10;
    XEvent event;
    do next(&event, deadline); while (!is(&event, "XdndStatus"));
    if (!(event.xclient.data.l[1] & 1)) {
        fprintf(stderr, "xdnd_source: the target does not accept the drop\n");
        return 1;
    }
    send("XdndDrop", 0, CurrentTime, 0, 0);
    for (;;) {
        next(&event, deadline);
        if (is(&event, "XdndFinished")) return 0;
        if (event.type != SelectionRequest) continue;
        XSelectionRequestEvent* request = &event.xselectionrequest;
        XEvent notify = {0};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request->requestor;
        notify.xselection.selection = request->selection;
        notify.xselection.target = request->target;
        notify.xselection.time = request->time;
        notify.xselection.property = None;
        if (request->target == uriList) {
            XChangeProperty(display, request->requestor, request->property, uriList, 8, PropModeReplace,
                            (unsigned char*)list, (int)strlen(list));
            notify.xselection.property = request->property;
        }
        XSendEvent(display, request->requestor, False, NoEventMask, &notify);
        XFlush(display);
    }
}
