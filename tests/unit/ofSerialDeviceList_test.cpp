/*
 * Checks which directory entries ofSerial lists as devices, in what order and with what numbers,
 * and what it logs meanwhile. DeviceDirectory builds a temporary directory with chosen entries,
 * and most tests pass its path to listDevices or getDeviceList. Since a directory yields its names
 * in no fixed order, expectations are derived from that directory or compared as sets. The forms
 * without a path are run in a child process that sees such a directory mounted at /dev.
 */
#include "ofSerialTestSupport.h"

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

// Entries of different kinds let a test show that selection goes by name, not by file type.
enum class Kind { File, Link, Directory };

struct Entry {
    std::string name;
    Kind kind;
};

// A directory of its own standing in for /dev, removed with everything in it.
class DeviceDirectory {
public:
    explicit DeviceDirectory(std::initializer_list<Entry> entries) {
        // mkdtemp overwrites the trailing X characters in place, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ofSerialDeviceList.XXXXXX";
        if (!mkdtemp(pattern)) {
            throw std::runtime_error("no directory could be made");
        }
        root = pattern;
        for (const Entry& entry : entries) {
            std::filesystem::path path = root / entry.name;
            switch (entry.kind) {
                // Opening the stream for output is what creates the file, which stays empty.
                case Kind::File: std::ofstream(path.string()).close(); break;
                case Kind::Link: std::filesystem::create_symlink("/dev/null", path); break;
                case Kind::Directory: std::filesystem::create_directory(path); break;
            }
        }
    }
    // A copy would own the same directory, and the first of the two destroyed would remove it from
    // under the other.
    DeviceDirectory(const DeviceDirectory&) = delete;
    DeviceDirectory& operator=(const DeviceDirectory&) = delete;
    ~DeviceDirectory() {
        // The overload with an error code reports failure without a filesystem exception, which
        // would end the process if it escaped a destructor.
        std::error_code ignored;
        // Symbolic links are removed themselves and not followed, so /dev/null is left alone.
        std::filesystem::remove_all(root, ignored);
    }

    std::string path() const { return root.string(); }

    // The names in the order the directory itself yields them.
    std::vector<std::string> namesInDirectoryOrder() const {
        std::vector<std::string> names;
        std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(root.c_str()), closedir);
        while (const dirent* entry = readdir(directory.get())) {
            // The name is copied at once, because the next readdir may overwrite the entry. "."
            // and ".." are returned as well, and callers filter them out.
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

// Builds the log text expected for a listing: a first device ttyS0 gives "[notice ] ofSerial: [0]
// = ttyS0" and a newline, and an empty list gives an empty string.
std::string deviceLinesOf(const std::vector<ofSerialDeviceInfo>& devices) {
    std::string lines;
    for (std::size_t position = 0; position < devices.size(); ++position) {
        lines += "[notice ] ofSerial: [" + std::to_string(position) + "] = " + devices[position].deviceName + "\n";
    }
    return lines;
}

// Each ID must equal the position in the list, so a list reordered after numbering would fail
// here.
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
    // Five of the twelve entries qualify. ttyS and rfc are bare prefixes with nothing after them,
    // xttyS0 has the prefix in the wrong place, and the link and the directory count like files.
    const std::set<std::string> listed = {"ttyS0", "ttyUSB0", "rfcomm0", "ttyS9", "rfcomm5"};
    std::vector<std::string> expected;
    // Walking the real directory order and keeping the listed names gives the exact sequence to
    // expect, whatever the file system.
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
    // cu.usbmodem1421 contains an adapter name but starts with no accepted prefix, so six of the
    // seven entries remain.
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
    // This has to stop the test on a mismatch, since the iterator arithmetic below needs at least
    // two names.
    ASSERT_EQ(names.size(), 6u);
    // Compared as sets, because the order within each group depends on the directory.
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
    // Fills port.devices for the comparison below; the lines it logs are captured and dropped.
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
        // A successful listing comes first, so the empty list at the end shows that the failed one
        // replaced the old entry.
        port.listDevices(dev.path());
        port.listDevices(missing);
        fetched = port.getDeviceList(missing);
    });
    const std::string errorLine = "[ error ] ofSerial: buildDeviceList(): error listing devices in " + missing + "\n";
    EXPECT_EQ(output.out, "[notice ] ofSerial: [0] = ttyS0\n");
    // One line comes from listDevices and one from getDeviceList, as each builds its own list.
    EXPECT_EQ(output.err, errorLine + errorLine);
    EXPECT_TRUE(port.devices.empty());
    EXPECT_TRUE(fetched.empty());
    // The flag is true even though the latest listing failed.
    EXPECT_TRUE(port.bHaveEnumeratedDevices);
}

namespace {

// Makes the calling process see directory at /dev, in a mount namespace of
// its own (and a user namespace, for a process that is not root); returns
// what failed, or nothing.
std::string seeAtDev(const std::string& directory) {
    // Both IDs are read before unshare, because inside a new user namespace they read as the
    // overflow ID until a mapping is written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // Root may create a mount namespace directly; another user gains that right only within a new
    // user namespace.
    if (unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) {
        return std::string("no mount namespace: ") + std::strerror(errno);
    }
    if (uid != 0) {
        // An unprivileged process must deny setgroups before the kernel accepts its gid_map. Each
        // temporary stream is flushed and closed at the end of its statement, which keeps the
        // writes in this order. For user 1000 the last line writes "0 1000 1", mapping that one ID
        // to 0 inside.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    }
    // Private first, so that nothing of this reaches the machine's own /dev.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(directory.c_str(), "/dev", nullptr, MS_BIND, nullptr) != 0) {
        // The second mount is not tried once the first fails, so errno belongs to the call that
        // failed.
        return std::string("no private /dev: ") + std::strerror(errno);
    }
    return "";
}

// Writes one line per device, such as "0 /dev/ttyS0 ttyS0", so that a list can cross the pipe as
// text.
std::string describe(const std::vector<ofSerialDeviceInfo>& devices) {
    std::string text;
    for (const ofSerialDeviceInfo& device : devices) {
        text += std::to_string(device.deviceID) + " " + device.devicePath + " " + device.deviceName + "\n";
    }
    return text;
}

// What the forms without a directory list, log and fetch, run in a child
// whose /dev holds only the entries of dev; "skip: " and why, when no
// private /dev can be made here.
std::string listedInPrivateDev(const DeviceDirectory& dev) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("no pipe");
    }
    FileDescriptor readEnd(pipeEnds[0]);
    FileDescriptor writeEnd(pipeEnds[1]);
    // The namespace change stays in the child, so the test process keeps its own /dev.
    pid_t child = fork();
    if (child == 0) {
        std::string report = seeAtDev(dev.path());
        if (!report.empty()) {
            report = "skip: " + report;
        } else {
            ofSerialUnderTest port{};
            ConsoleOutput output = consoleOutputOf([&] { port.listDevices(); });
            std::vector<ofSerialDeviceInfo> fetched;
            ConsoleOutput fetchOutput = consoleOutputOf([&] { fetched = port.getDeviceList(); });
            report = "log:\n" + output.out + output.err + fetchOutput.out + fetchOutput.err + "listed:\n" +
                     describe(port.devices) + "fetched:\n" + describe(fetched);
        }
        ssize_t written = write(writeEnd.get(), report.data(), report.size());
        // Ends the child at once, without exit handlers and without returning into the test
        // runner. A short write counts as failure, so the parent does not compare a cut-off
        // report.
        std::_Exit(written == static_cast<ssize_t>(report.size()) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    // The pipe reports its end only when every write end is closed, so the parent's copy has to go
    // before reading.
    writeEnd.reset();
    // Read before waiting: a child blocked on a full pipe would never exit if the parent waited
    // first.
    std::string report = readToEnd(readEnd.get());
    int status = 0;
    // A failed fork is caught here too; the pipe then has no writer left, so the read above ends
    // with nothing.
    if (child == -1 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != EXIT_SUCCESS) {
        throw std::runtime_error("the child that lists the private /dev failed");
    }
    return report;
}

}  // namespace

// Whatever the directory's order, the adapter comes first and ttyS0 second.
TEST(ofSerialDeviceList, TheProgramsFormsLookInDev) {
    DeviceDirectory dev({{"ttyS0", Kind::File},
                         {"ttyACM0", Kind::File},
                         {"ttyUSB.usbserial-1410", Kind::File},
                         {"null", Kind::File}});
    const std::string report = listedInPrivateDev(dev);
    // A system that forbids such namespaces skips the test instead of failing it.
    if (report.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << report;
    }
    // The same text is expected from the listing and the fetch, while the log part has just two
    // lines, so the fetch must log nothing.
    const std::string devices =
        "0 /dev/ttyUSB.usbserial-1410 ttyUSB.usbserial-1410\n"
        "1 /dev/ttyS0 ttyS0\n";
    EXPECT_EQ(report,
              "log:\n"
              "[notice ] ofSerial: [0] = ttyUSB.usbserial-1410\n"
              "[notice ] ofSerial: [1] = ttyS0\n"
              "listed:\n" +
                  devices + "fetched:\n" + devices);
}
