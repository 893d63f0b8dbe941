#include "ofSerialTestSupport.h"

#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

enum class Kind { File, Link, Directory };

struct Entry {
    std::string name;
    Kind kind;
};

// A directory of its own standing in for /dev, removed with everything in it.
class DeviceDirectory {
public:
    explicit DeviceDirectory(std::initializer_list<Entry> entries) {
        char pattern[] = "/tmp/ofSerialDeviceList.XXXXXX";
        if (!mkdtemp(pattern)) {
            throw std::runtime_error("no directory could be made");
        }
        root = pattern;
        for (const Entry& entry : entries) {
            std::filesystem::path path = root / entry.name;
            switch (entry.kind) {
                case Kind::File: std::ofstream(path.string()).close(); break;
                case Kind::Link: std::filesystem::create_symlink("/dev/null", path); break;
                case Kind::Directory: std::filesystem::create_directory(path); break;
            }
        }
    }
    DeviceDirectory(const DeviceDirectory&) = delete;
    DeviceDirectory& operator=(const DeviceDirectory&) = delete;
    ~DeviceDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string path() const { return root.string(); }

    // The names in the order the directory itself yields them.
    std::vector<std::string> namesInDirectoryOrder() const {
        std::vector<std::string> names;
        std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(root.c_str()), closedir);
        while (const dirent* entry = readdir(directory.get())) {
            names.emplace_back(entry->d_name);
        }
        return names;
    }

private:
    std::filesystem::path root;
};

std::vector<std::string> namesOf(const std::vector<ofSerialDeviceInfo>& devices) {
    std::vector<std::string> names;
    for (const ofSerialDeviceInfo& device : devices) {
        names.push_back(device.deviceName);
    }
    return names;
}

std::string deviceLinesOf(const std::vector<ofSerialDeviceInfo>& devices) {
    std::string lines;
    for (std::size_t position = 0; position < devices.size(); ++position) {
        lines += "[notice ] ofSerial: [" + std::to_string(position) + "] = " + devices[position].deviceName + "\n";
    }
    return lines;
}

void expectNumberedWithPathsIn(const std::vector<ofSerialDeviceInfo>& devices, const std::string& directory) {
    for (std::size_t position = 0; position < devices.size(); ++position) {
        SCOPED_TRACE(devices[position].deviceName);
        EXPECT_EQ(devices[position].deviceID, static_cast<int>(position));
        EXPECT_EQ(devices[position].devicePath, directory + "/" + devices[position].deviceName);
    }
}

}  // namespace

TEST(ofSerialDeviceList, TakesNamesLongerThanAPrefixOfAnyKindInTheDirectorysOrder) {
    DeviceDirectory dev({{"ttyS0", Kind::File},
                         {"ttyUSB0", Kind::File},
                         {"rfcomm0", Kind::File},
                         {"ttyS", Kind::File},
                         {"rfc", Kind::File},
                         {"ttyUSB", Kind::File},
                         {"ttyACM0", Kind::File},
                         {"tty0", Kind::File},
                         {"xttyS0", Kind::File},
                         {"ttyS9", Kind::Link},
                         {"rfcomm5", Kind::Directory},
                         {"null", Kind::File}});
    const std::set<std::string> listed = {"ttyS0", "ttyUSB0", "rfcomm0", "ttyS9", "rfcomm5"};
    std::vector<std::string> expected;
    for (const std::string& name : dev.namesInDirectoryOrder()) {
        if (listed.count(name)) {
            expected.push_back(name);
        }
    }

    ofSerialUnderTest port{};
    ConsoleOutput output = consoleOutputOf([&] { port.listDevices(dev.path()); });
    EXPECT_EQ(namesOf(port.devices), expected);
    expectNumberedWithPathsIn(port.devices, dev.path());
    EXPECT_EQ(output.out, deviceLinesOf(port.devices));
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(port.deviceType, "serial");
    EXPECT_TRUE(port.bHaveEnumeratedDevices);
}

TEST(ofSerialDeviceList, UsbAdapterNamesComeFirstAndTheNumbersFollowTheNewOrder) {
    DeviceDirectory dev({{"ttyS0", Kind::File},
                         {"ttyS1", Kind::File},
                         {"ttyUSB.usbserial-1410", Kind::File},
                         {"rfcomm0", Kind::File},
                         {"rfc.usbmodem3", Kind::Link},
                         {"cu.usbmodem1421", Kind::File},
                         {"ttyS2", Kind::File}});
    ofSerialUnderTest port{};
    ConsoleOutput output = consoleOutputOf([&] { port.listDevices(dev.path()); });
    std::vector<std::string> names = namesOf(port.devices);
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 2),
              (std::set<std::string>{"ttyUSB.usbserial-1410", "rfc.usbmodem3"}));
    EXPECT_EQ(std::set<std::string>(names.begin() + 2, names.end()),
              (std::set<std::string>{"ttyS0", "ttyS1", "rfcomm0", "ttyS2"}));
    expectNumberedWithPathsIn(port.devices, dev.path());
    EXPECT_EQ(output.out, deviceLinesOf(port.devices));
}

TEST(ofSerialDeviceList, FetchBuildsAfreshAndWritesNoLine) {
    DeviceDirectory dev({{"ttyS0", Kind::File}, {"ttyUSB3", Kind::File}, {"rfcomm1", Kind::File}});
    ofSerialUnderTest port{};
    consoleOutputOf([&] { port.listDevices(dev.path()); });
    std::vector<ofSerialDeviceInfo> fetched;
    ConsoleOutput output = consoleOutputOf([&] { fetched = port.getDeviceList(dev.path()); });
    EXPECT_EQ(output.out + output.err, "");
    EXPECT_EQ(namesOf(fetched), namesOf(port.devices));
    EXPECT_EQ(fetched.size(), 3u);
    expectNumberedWithPathsIn(fetched, dev.path());
}

TEST(ofSerialDeviceList, NoMatchingNameGivesNoLineAtAll) {
    DeviceDirectory dev({{"ttyACM0", Kind::File}, {"ttyS", Kind::File}, {"null", Kind::File}});
    ofSerialUnderTest port{};
    ConsoleOutput output = consoleOutputOf([&] { port.listDevices(dev.path()); });
    EXPECT_TRUE(port.devices.empty());
    EXPECT_EQ(output.out + output.err, "");
}

TEST(ofSerialDeviceList, DirectoryThatCannotBeOpenedGivesTheErrorLineAtEachBuildAndAnEmptyList) {
    DeviceDirectory dev({{"ttyS0", Kind::File}});
    const std::string missing = dev.path() + "/absent";
    ofSerialUnderTest port{};
    std::vector<ofSerialDeviceInfo> fetched;
    ConsoleOutput output = consoleOutputOf([&] {
        port.listDevices(dev.path());
        port.listDevices(missing);
        fetched = port.getDeviceList(missing);
    });
    const std::string errorLine = "[ error ] ofSerial: buildDeviceList(): error listing devices in " + missing + "\n";
    EXPECT_EQ(output.out, "[notice ] ofSerial: [0] = ttyS0\n");
    EXPECT_EQ(output.err, errorLine + errorLine);
    EXPECT_TRUE(port.devices.empty());
    EXPECT_TRUE(fetched.empty());
    EXPECT_TRUE(port.bHaveEnumeratedDevices);
}

TEST(ofSerialDeviceList, TheProgramsFormsLookInDev) {
    ofSerialUnderTest port{};
    ConsoleOutput output = consoleOutputOf([&] { port.listDevices(); });
    for (const ofSerialDeviceInfo& device : port.devices) {
        EXPECT_EQ(device.devicePath, "/dev/" + device.deviceName);
    }
    EXPECT_EQ(output.out, deviceLinesOf(port.devices));
    std::vector<ofSerialDeviceInfo> fetched = port.getDeviceList();
    EXPECT_EQ(namesOf(fetched), namesOf(port.devices));
}
