// What the serial tests share: the support every one of them uses, the port
// with its fields in view, and the lines the port logs when it opens.
#pragma once

#include "ofSerial.h"
#include "support/ConsoleCapture.h"
#include "support/FileDescriptor.h"
#include "support/PseudoTerminal.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

inline bool isOpenDescriptor(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

// The descriptors this process has open, whatever their numbers: other tests
// in the same process may leave some open, with gaps between them.
inline std::set<int> openDescriptors() {
    std::set<int> open;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir("/proc/self/fd"), closedir);
    if (!listing) {
        return open;
    }
    while (const dirent* entry = readdir(listing.get())) {
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (*end == '\0' && end != entry->d_name && descriptor != dirfd(listing.get())) {
            open.insert(static_cast<int>(descriptor));
        }
    }
    return open;
}

// Everything a child process writes to a pipe, up to its end.
inline std::string readToEnd(int descriptor) {
    std::string text;
    char chunk[256];
    for (ssize_t got; (got = read(descriptor, chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

// The port with the fields and the directory forms of its device list in
// reach of the tests. Made as the program makes it, zero-filled first:
// ofSerialUnderTest port{};
class ofSerialUnderTest : public ofSerial {
public:
    using ofSerial::bHaveEnumeratedDevices;
    using ofSerial::bInited;
    using ofSerial::deviceType;
    using ofSerial::devices;
    using ofSerial::fd;
    using ofSerial::getDeviceList;
    using ofSerial::listDevices;
    using ofSerial::oldoptions;
};

inline std::string openingLine(const std::string& path) {
    return "[notice ] ofSerial: opening " + path + " @ 9600 bps\n";
}

inline std::string openedLine(const std::string& path) {
    return "[notice ] ofSerial: opened " + path + " sucessfully @ 9600 bps\n";
}
