// The platform's serial port over POSIX termios: the list of serial devices
// under /dev, opening a device with the line settings, the waiting-byte
// count, one-byte non-blocking reads served from a read-ahead, and restoring
// the saved settings at close.
#pragma once

#include <termios.h>

#include <array>
#include <string>
#include <vector>

enum { OF_SERIAL_NO_DATA = -2, OF_SERIAL_ERROR = -1 };

class ofSerialDeviceInfo {
public:
    ofSerialDeviceInfo(std::string devicePathIn, std::string deviceNameIn, int deviceIDIn)
        : devicePath(std::move(devicePathIn)), deviceName(std::move(deviceNameIn)), deviceID(deviceIDIn) {}

    std::string devicePath;
    std::string deviceName;
    int deviceID;
};

class ofSerial {
public:
    ofSerial();
    ~ofSerial();
    ofSerial(const ofSerial&) = delete;
    ofSerial& operator=(const ofSerial&) = delete;

    // Both look in /dev, the one place serial devices live.
    void listDevices();
    std::vector<ofSerialDeviceInfo> getDeviceList();

    // Opens the port for this process alone (an exclusive lock) and sets
    // the line up. False when it cannot be opened or another holds it.
    bool setup(std::string portName, int baud);
    int available();
    int readByte();
    void close();

protected:
    void buildDeviceList();

    // The same over another directory, so that a made-up set of entries can
    // stand in for /dev.
    void listDevices(const std::string& directory);
    std::vector<ofSerialDeviceInfo> getDeviceList(const std::string& directory);
    void buildDeviceList(const std::string& directory);

    std::string deviceType;
    std::vector<ofSerialDeviceInfo> devices;
    bool bHaveEnumeratedDevices;
    bool bInited;
    int fd;
    struct termios oldoptions;

    // Whether oldoptions holds settings read from the device, the only ones
    // that may be written back to it.
    bool bHaveOldOptions = false;
    // Whether the failed count request has been reported since the last one
    // that succeeded, so that an unplugged board gives one line, not one per pass.
    bool bReportedCountFailure = false;

    // A board on USB sends far faster than one system call a byte keeps up
    // with, and a count on a terminal in line mode walks every waiting line.
    // So one read takes what the last count showed, and the bytes it took
    // are handed out one at a time from here. The largest count a terminal
    // gives is its line discipline's buffer.
    std::array<unsigned char, 4096> readAhead{};
    std::size_t readAheadNext = 0;
    std::size_t readAheadEnd = 0;
    // Bytes the kernel last counted that no read has taken since.
    int countedUnread = 0;
};
