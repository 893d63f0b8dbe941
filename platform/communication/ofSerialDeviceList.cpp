/*
 * Builds the list of serial devices by scanning a directory for matching names, then regrouping
 * and numbering what it found. Listing and fetching both scan afresh, so an id holds only until
 * the next scan. The forms without a parameter pass the fixed directory on to those that take one.
 */
#include "ofSerial.h"

#include "ofLog.h"

#include <dirent.h>

#include <algorithm>
#include <memory>

namespace {

const std::string deviceDirectory = "/dev";

// Serial devices by the names Linux gives them; a name equal to a prefix
// names no device.
bool isSerialDeviceName(const std::string& name) {
    for (const char* prefix : {"ttyS", "ttyUSB", "rfc"}) {
        std::size_t length = std::char_traits<char>::length(prefix);
        // ttyS0 has 5 characters against 4 and passes; ttyS fails on length, and tty10 fails the
        // comparison.
        if (name.size() > length && name.compare(0, length, prefix) == 0) {
            return true;
        }
    }
    return false;
}

// USB adapters are the likeliest boards, so they lead the list.
bool isUsbAdapterName(const std::string& name) {
    return name.find("usbserial") != std::string::npos || name.find("usbmodem") != std::string::npos;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

void ofSerial::listDevices() { listDevices(deviceDirectory); }

std::vector<ofSerialDeviceInfo> ofSerial::getDeviceList() { return getDeviceList(deviceDirectory); }

void ofSerial::buildDeviceList() { buildDeviceList(deviceDirectory); }

void ofSerial::listDevices(const std::string& directory) {
    buildDeviceList(directory);
    for (const ofSerialDeviceInfo& device : devices) {
        ofLogNotice("ofSerial") << "[" << device.deviceID << "] = " << device.deviceName;
    }
}

std::vector<ofSerialDeviceInfo> ofSerial::getDeviceList(const std::string& directory) {
    buildDeviceList(directory);
    return devices;
}

void ofSerial::buildDeviceList(const std::string& directory) {
    deviceType = "serial";
    devices.clear();

    std::unique_ptr<DIR, DirectoryCloser> entries(opendir(directory.c_str()));
    // A directory that cannot be opened leaves the list empty. The flag below is set all the same:
    // it tells that a scan ran, not that it succeeded.
    if (!entries) {
        ofLogError("ofSerial") << "buildDeviceList(): error listing devices in " << directory;
    } else {
        // Taken by name alone, in the directory's own order, whatever the entry's kind.
        while (const dirent* entry = readdir(entries.get())) {
            // Copied, because the next readdir may overwrite the entry.
            std::string name = entry->d_name;
            if (isSerialDeviceName(name)) {
                devices.emplace_back(directory + "/" + name, name, static_cast<int>(devices.size()));
            }
        }
    }

    // Partitioning may move devices and does not promise to keep the order within a group, so the
    // ids from the scan are replaced: afterwards deviceID equals the index in devices.
    std::partition(devices.begin(), devices.end(),
                   [](const ofSerialDeviceInfo& device) { return isUsbAdapterName(device.deviceName); });
    for (std::size_t position = 0; position < devices.size(); ++position) {
        devices[position].deviceID = static_cast<int>(position);
    }
    bHaveEnumeratedDevices = true;
}
