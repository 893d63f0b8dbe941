// Counts, while a SyscallCounter lives, the calls the code makes of the
// C library functions that reach the board's port: the waiting-byte count
// (FIONREAD), reads, and settings applied. The counts cover every
// descriptor, so the test does nothing else while one is alive. Beside them,
// the calls the application makes of its port's count and one-byte read,
// which the port may serve without a system call.
#pragma once

struct SyscallCounts {
    int countQueries = 0;
    int reads = 0;
    int settingsApplied = 0;
    int portCountCalls = 0;
    int portReadCalls = 0;
};

class SyscallCounter {
public:
    SyscallCounter();
    ~SyscallCounter();
    SyscallCounter(const SyscallCounter&) = delete;
    SyscallCounter& operator=(const SyscallCounter&) = delete;

    const SyscallCounts& counts() const;
};
