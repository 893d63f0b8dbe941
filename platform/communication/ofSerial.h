// The platform's serial port over POSIX termios: the list of serial devices
// under /dev, opening a device with the line settings, the waiting-byte
// count, one-byte non-blocking reads, and restoring the saved settings at close.
#pragma once

#include <termios.h>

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

    void listDevices();
    std::vector<ofSerialDeviceInfo> getDeviceList();

    bool setup(std::string portName, int baud);
    int available();
    int readByte();
    void close();

protected:
    void buildDeviceList();

    std::string deviceType;
    std::vector<ofSerialDeviceInfo> devices;
    bool bHaveEnumeratedDevices;
    bool bInited;
    int fd;
    struct termios oldoptions;
};
