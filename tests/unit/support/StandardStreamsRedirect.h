// Points both standard streams of the process at one descriptor until
// restored: std::cout and std::cerr write through these descriptors, so the
// target receives their bytes in the order they were written.
#pragma once

#include "FileDescriptor.h"

#include <unistd.h>

class StandardStreamsRedirect {
public:
    explicit StandardStreamsRedirect(int target) : savedOut(dup(STDOUT_FILENO)), savedErr(dup(STDERR_FILENO)) {
        dup2(target, STDOUT_FILENO);
        dup2(target, STDERR_FILENO);
    }
    StandardStreamsRedirect(const StandardStreamsRedirect&) = delete;
    StandardStreamsRedirect& operator=(const StandardStreamsRedirect&) = delete;
    ~StandardStreamsRedirect() { restore(); }

    // Gives the streams back their own descriptors; once is enough.
    void restore() {
        if (savedOut.get() >= 0) {
            dup2(savedOut.get(), STDOUT_FILENO);
            dup2(savedErr.get(), STDERR_FILENO);
            savedOut.reset();
            savedErr.reset();
        }
    }

private:
    FileDescriptor savedOut;
    FileDescriptor savedErr;
};
