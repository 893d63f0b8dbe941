/*
 * Puts its own ioctl, read, tcsetattr, tcgetattr and open in front of the C library's, so that a
 * test can see which calls the code under test makes. Each call lands here, is noted while a
 * SyscallCounter lives, and goes on to the real function. The C functions have no object to write
 * to, so the notes are file-wide and a second counter would reset those of the first.
 */
#include "SyscallCounter.h"
#include "ofSerial.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>

namespace {

SyscallCounts counted;
bool counting = false;
SyscallRequests requested;
bool presenting = false;
termios presented{};

template <class Function>
Function realFunction(const char* name) {
    // RTLD_NEXT searches after this program, where a default lookup would find the replacement
    // itself and recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

SyscallCounter::SyscallCounter() {
    counted = SyscallCounts();
    requested = SyscallRequests();
    counting = true;
}

SyscallCounter::~SyscallCounter() {
    counting = false;
    // Otherwise tcgetattr would keep giving the presented settings to later tests.
    presenting = false;
}

// Refers to the live totals, which the next counter zeroes, so a test copies them before its
// counter goes.
const SyscallCounts& SyscallCounter::counts() const { return counted; }

const SyscallRequests& SyscallCounter::requests() const { return requested; }

void SyscallCounter::presentSettings(const termios& settings) {
    presented = settings;
    presenting = true;
}

// These definitions take the place of the C library's in this program; each
// counts and passes the call on unchanged.

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    using Ioctl = int (*)(int, unsigned long, ...);
    static const Ioctl real = realFunction<Ioctl>("ioctl");
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (counting && request == FIONREAD) {
        ++counted.countQueries;
    }
    return real(fd, request, argument);
}

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read real = realFunction<Read>("read");
    if (counting) {
        ++counted.reads;
    }
    return real(fd, buffer, size);
}

extern "C" int tcsetattr(int fd, int actions, const struct termios* settings) noexcept {
    using Tcsetattr = int (*)(int, int, const struct termios*);
    static const Tcsetattr real = realFunction<Tcsetattr>("tcsetattr");
    if (counting) {
        ++counted.settingsApplied;
        // Copied before the real call, so the request is kept even if that call fails.
        requested.settingsApplied.push_back({fd, actions, *settings});
    }
    return real(fd, actions, settings);
}

extern "C" int tcgetattr(int fd, struct termios* settings) noexcept {
    using Tcgetattr = int (*)(int, struct termios*);
    static const Tcgetattr real = realFunction<Tcgetattr>("tcgetattr");
    int result = real(fd, settings);
    // A failed call stays failed: a regular file does not pass for a terminal while settings are
    // presented.
    if (result == 0 && presenting) {
        *settings = presented;
    }
    return result;
}

extern "C" int open(const char* path, int flags, ...) {
    using Open = int (*)(const char*, int, ...);
    static const Open real = realFunction<Open>("open");
    mode_t mode = 0;
    // O_TMPFILE includes the O_DIRECTORY bit, so all its bits are compared; a plain directory open
    // passes no mode to fetch.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (counting) {
        requested.opens.push_back({path, flags});
    }
    return real(path, flags, mode);
}

// The application's calls of its port reach these in place of the port's own
// (the program is linked with --wrap for both); each counts and passes the
// call on unchanged.

extern "C" int __real__ZN8ofSerial9availableEv(ofSerial* port);
extern "C" int __real__ZN8ofSerial8readByteEv(ofSerial* port);

// The mangled name is ofSerial::available(), whose hidden this arrives as port.
extern "C" int __wrap__ZN8ofSerial9availableEv(ofSerial* port) {
    if (counting) {
        ++counted.portCountCalls;
    }
    return __real__ZN8ofSerial9availableEv(port);
}

// An 11-byte line adds 11 here but may add only 1 to reads.
extern "C" int __wrap__ZN8ofSerial8readByteEv(ofSerial* port) {
    if (counting) {
        ++counted.portReadCalls;
    }
    return __real__ZN8ofSerial8readByteEv(port);
}
