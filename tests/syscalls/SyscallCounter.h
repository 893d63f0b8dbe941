// Counts, while a SyscallCounter lives, the calls the code makes of the
// C library functions that reach the board's port: the waiting-byte count
// (FIONREAD), reads, and settings applied. The counts cover every
// descriptor, so the test does nothing else while one is alive. Beside them,
// the calls the application makes of its port's count and one-byte read,
// which the port may serve without a system call. It also keeps what opens
// and settings changes asked for, and can stand in for the settings a
// device reports.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

struct SyscallCounts {
    int countQueries = 0;
    int reads = 0;
    int settingsApplied = 0;
    int portCountCalls = 0;
    int portReadCalls = 0;
};

// An open of a path with the flags asked for.
struct OpenRequest {
    std::string path;
    int flags;
};

// Settings handed to tcsetattr, and when they were to take effect.
struct SettingsRequest {
    int fd;
    int actions;
    termios settings;
};

// What the code asked of the C library, call by call: what a device cannot
// show afterwards (a pseudo-terminal forces some settings, and open's flags
// leave no trace).
struct SyscallRequests {
    std::vector<OpenRequest> opens;
    std::vector<SettingsRequest> settingsApplied;
};

class SyscallCounter {
public:
    SyscallCounter();
    ~SyscallCounter();
    SyscallCounter(const SyscallCounter&) = delete;
    SyscallCounter& operator=(const SyscallCounter&) = delete;

    const SyscallCounts& counts() const;
    const SyscallRequests& requests() const;

    // From here on tcgetattr reads these settings from any terminal, as if
    // the device had them; a pseudo-terminal cannot hold every state (no
    // receiver, parity, 7 bits).
    void presentSettings(const termios& settings);
};
