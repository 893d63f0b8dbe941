#include "SyscallCounter.h"
#include "ofSerial.h"

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>

namespace {

SyscallCounts counted;
bool counting = false;

template <class Function>
Function realFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

SyscallCounter::SyscallCounter() {
    counted = SyscallCounts();
    counting = true;
}

SyscallCounter::~SyscallCounter() { counting = false; }

const SyscallCounts& SyscallCounter::counts() const { return counted; }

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
    }
    return real(fd, actions, settings);
}

// The application's calls of its port reach these in place of the port's own
// (the program is linked with --wrap for both); each counts and passes the
// call on unchanged.

extern "C" int __real__ZN8ofSerial9availableEv(ofSerial* port);
extern "C" int __real__ZN8ofSerial8readByteEv(ofSerial* port);

extern "C" int __wrap__ZN8ofSerial9availableEv(ofSerial* port) {
    if (counting) {
        ++counted.portCountCalls;
    }
    return __real__ZN8ofSerial9availableEv(port);
}

extern "C" int __wrap__ZN8ofSerial8readByteEv(ofSerial* port) {
    if (counting) {
        ++counted.portReadCalls;
    }
    return __real__ZN8ofSerial8readByteEv(port);
}
