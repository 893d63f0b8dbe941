#include "ofApp.h"
#include "ofSerialTestSupport.h"
#include "ofxJSONReportDriver.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t bound = 1 << 20;

// How the board's bytes reach the port.
enum class Feed {
    // All waiting before the first pass; passes run until nothing is waiting.
    waiting,
    // Sent while the passes run; passes run until all of it has been read.
    whilePassesRun,
    // More waiting than one pass may take, and kept topped up: the port's
    // descriptor is swapped for a pipe, which holds far more than a terminal
    // and passes bytes on at once. The first pass must leave bytes waiting.
    moreThanOnePassTakes,
    // Waiting and counted, but the port's descriptor cannot be read: one pass.
    unreadable,
};

struct Pass {
    std::string bytes;                  // what the board sends
    std::vector<std::string> reported;  // lines that reach the report, in order
    std::string json;                   // the buffer after the passes
    char lastChar;
    Feed feed = Feed::waiting;
};

struct AssemblyCase {
    const char* name;
    bool raw;
    std::vector<Pass> passes;
};

std::string bytes(const char* text, std::size_t length) { return std::string(text, length); }

std::string repeated(char byte, std::size_t count) { return std::string(count, byte); }

// Distinct lines, so that a line lost or reported twice shows.
std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int seq = 0; seq < count; ++seq) {
        lines.push_back("{\"btnA\":1,\"seq\":" + std::to_string(seq) + "}\n");
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line;
    }
    return all;
}

std::vector<std::string> operator+(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const std::vector<std::string> floodLines = numberedLines(20000);

std::string readErrorLine(int error) {
    return "[ error ] ofSerial: readByte(): couldn't read from port: " + std::to_string(error) + " " +
           std::strerror(error) + "\n";
}

// The application as the program makes it, reading a pseudo-terminal.
struct AppOnBoard {
    explicit AppOnBoard(bool raw) {
        if (raw) {
            board.makeRaw();
        }
        consoleOutputOf([&] { app->serial.setup(board.path(), 9600); });
    }

    void passesWith(const Pass& pass) {
        switch (pass.feed) {
        case Feed::waiting:
            passesWith(pass.bytes);
            break;
        case Feed::whilePassesRun:
            passesWhileSending(pass);
            break;
        case Feed::moreThanOnePassTakes:
            passesOverAFullPipe(pass.bytes, pass.json);
            break;
        case Feed::unreadable:
            unreadablePassWith(pass.bytes);
            break;
        }
    }

    // Delivers the bytes and runs passes once they are all waiting, until
    // nothing is; more than the terminal holds at once goes over in pieces.
    void passesWith(const std::string& piece) {
        std::size_t sent = 0;
        do {
            std::string part = piece.substr(sent, PseudoTerminal::heldAtOnce);
            board.send(part);
            waitForCountable(part);
            runPassesWhileWaiting();
            sent += part.size();
        } while (sent < piece.size());
    }

    // At least one pass, which may find nothing waiting.
    void runPassesWhileWaiting() {
        app->update();
        PseudoTerminalBoard::runPassesUntilDrained(*app);
    }

    // The board writes while the passes run. A terminal hands bytes on a
    // while after they were written, so nothing waiting does not yet mean
    // all has arrived: the flood ends on a line in progress (in line mode one
    // that the end-of-file byte lets through) that no earlier moment of the
    // flood leaves in the buffer.
    void passesWhileSending(const Pass& pass) {
        std::atomic<bool> allSent{false};
        std::thread writer([&] {
            for (std::size_t at = 0; at < pass.bytes.size(); at += PseudoTerminal::heldAtOnce) {
                board.send(pass.bytes.substr(at, PseudoTerminal::heldAtOnce));
            }
            allSent = true;
        });
        runPassesUntilAllRead(allSent, pass.json);
        writer.join();
    }

    void passesOverAFullPipe(const std::string& bytes, const std::string& lastPartialLine) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        FileDescriptor readEnd(ends[0]);
        FileDescriptor writeEnd(ends[1]);
        fcntl(readEnd.get(), F_SETFL, O_NONBLOCK);
        int held = fcntl(writeEnd.get(), F_SETPIPE_SZ, 1 << 20);
        ASSERT_GT(held, 0);
        int port = portDescriptor();
        ASSERT_GE(port, 0);
        ASSERT_EQ(dup2(readEnd.get(), port), port);
        std::atomic<bool> allSent{false};
        std::thread writer([&] {
            for (std::size_t at = 0; at < bytes.size();) {
                ssize_t written = write(writeEnd.get(), bytes.data() + at, bytes.size() - at);
                if (written <= 0) {
                    break;
                }
                at += static_cast<std::size_t>(written);
            }
            allSent = true;
        });
        int waiting = 0;
        while (ioctl(readEnd.get(), FIONREAD, &waiting) == 0 && waiting < std::min(held, static_cast<int>(bytes.size()))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        app->update();
        firstPassLeftBytesWaiting = app->serial.available() > 0;
        runPassesUntilAllRead(allSent, lastPartialLine);
        writer.join();
    }

    // Passes until the board has sent everything and all of it has been
    // read. What the port counted may be fewer bytes than have arrived since,
    // so "nothing waiting" is asked only once all has been sent, and the
    // buffer must hold the flood's last line in progress.
    void runPassesUntilAllRead(const std::atomic<bool>& allSent, const std::string& lastPartialLine) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(allSent && app->json == lastPartialLine && app->serial.available() <= 0) &&
               std::chrono::steady_clock::now() < deadline) {
            app->update();
        }
    }

    // The port's descriptor is swapped for the write end of a pipe that holds
    // the bytes: the count sees them, the read fails.
    void unreadablePassWith(const std::string& bytes) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        FileDescriptor readEnd(ends[0]);
        FileDescriptor writeEnd(ends[1]);
        ASSERT_EQ(write(writeEnd.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        int port = portDescriptor();
        ASSERT_GE(port, 0);
        ASSERT_EQ(dup2(writeEnd.get(), port), port);
        app->update();
    }

    // The descriptor the application's port opened on the board's device.
    int portDescriptor() const {
        struct stat device {};
        fstat(board.slave(), &device);
        for (int descriptor = 0; descriptor < 1024; ++descriptor) {
            struct stat opened {};
            if (descriptor != board.slave() && fstat(descriptor, &opened) == 0 && S_ISCHR(opened.st_mode) &&
                opened.st_rdev == device.st_rdev) {
                return descriptor;
            }
        }
        return -1;
    }

    // In line mode only complete lines can be counted; a piece that completes
    // none is given a moment to arrive, and the pass must not see it.
    void waitForCountable(const std::string& part) {
        if (board.settings().c_lflag & ICANON) {
            unterminated += part;
            std::size_t complete = unterminated.rfind('\n') + 1;
            if (complete == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ASSERT_TRUE(board.waitUntilWaiting(static_cast<int>(complete)));
            unterminated.erase(0, complete);
        } else {
            ASSERT_TRUE(board.waitUntilWaiting(static_cast<int>(part.size())));
        }
    }

    PseudoTerminal board;
    std::string unterminated;
    bool firstPassLeftBytesWaiting = false;
    std::unique_ptr<ofApp> app{new ofApp()};
};

// Each reported line is echoed first, then its parse result: finds the
// echoes in order, the first at the very start, and no other report.
void expectReported(const std::string& out, const std::vector<std::string>& lines) {
    const std::string result = "parsingSuccessful: ";
    std::size_t from = 0;
    for (const std::string& line : lines) {
        std::size_t at = out.find(line + "\n" + result, from);
        ASSERT_NE(at, std::string::npos) << "not reported: " << line.substr(0, 40);
        if (from == 0) {
            EXPECT_EQ(at, 0u);
        }
        from = at + line.size() + 1 + result.size();
    }
    std::size_t reports = 0;
    for (std::size_t at = out.find(result); at != std::string::npos; at = out.find(result, at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, lines.size());
}

const AssemblyCase assemblyCases[] = {
    {"one line", true, {{"{\"btnA\":1}\n", {"{\"btnA\":1}\n"}, "", '\n'}}},
    {"a line split over two passes",
     true,
     {{"{\"btnA\"", {}, "{\"btnA\"", '"'}, {":1}\n", {"{\"btnA\":1}\n"}, "", '\n'}}},
    {"two lines in one pass", true, {{"{\"btnA\":1}\n{\"btnA\":2}\n", {"{\"btnA\":1}\n", "{\"btnA\":2}\n"}, "", '\n'}}},
    {"a line feed followed by the start of the next line",
     true,
     {{"{\"btnA\":1}\n{\"bt", {"{\"btnA\":1}\n"}, "{\"bt", 't'}, {"nA\":2}\n", {"{\"btnA\":2}\n"}, "", '\n'}}},
    {"carriage return, then the line feed in the next pass",
     true,
     {{"{\"btnA\":1}\r", {}, "{\"btnA\":1}\r", '\r'}, {"\n", {"{\"btnA\":1}\r\n"}, "", '\n'}}},
    {"a lone line feed", true, {{"\n", {"\n"}, "", '\n'}}},
    {"nothing waiting, before any byte and after a report",
     true,
     {{"", {}, "", '\0'}, {"x\n", {"x\n"}, "", '\n'}, {"", {}, "", '\n'}}},
    {"NUL bytes are data",
     true,
     {{bytes("a\0b", 3), {}, bytes("a\0b", 3), 'b'},
      {bytes("\0", 1), {}, bytes("a\0b\0", 4), '\0'},
      {"\n", {bytes("a\0b\0\n", 5)}, "", '\n'}}},
    {"bytes above 127 and DEL are data", true, {{"\xff\x7f\xfe", {}, "\xff\x7f\xfe", '\xfe'}}},
    {"no line feed at all", true, {{"abc", {}, "abc", 'c'}, {"def", {}, "abcdef", 'f'}}},
    {"the bound reached by the partial line",
     true,
     {{repeated('x', bound - 1), {}, repeated('x', bound - 1), 'x'},
      {"xy\n", {repeated('x', bound), "y\n"}, "", '\n'}}},
    {"a line of exactly the bound, its line feed following",
     true,
     {{repeated('z', bound), {}, repeated('z', bound), 'z'}, {"\n", {repeated('z', bound) + "\n"}, "", '\n'}}},
    {"a line of exactly the bound and its line feed in one pass",
     true,
     {{repeated('z', bound) + "\n", {repeated('z', bound) + "\n"}, "", '\n'}}},
    {"a line one byte short of the bound is a line",
     true,
     {{repeated('w', bound - 1) + "\n", {repeated('w', bound - 1) + "\n"}, "", '\n'}}},
    {"the bound counts only the bytes after the last line feed",
     true,
     {{repeated('x', bound - 10), {}, repeated('x', bound - 10), 'x'},
      {"xxxxx\n" + repeated('y', 14), {repeated('x', bound - 5) + "\n"}, repeated('y', 14), 'y'}}},
    {"complete lines before the bound are reported first",
     true,
     {{"a\n" + repeated('y', bound + 3), {"a\n", repeated('y', bound)}, "yyy", 'y'}}},
    {"more waiting than one pass may take: the lines span passes",
     true,
     {{repeated('f', bound) + "\n" + joined(floodLines) + "tail",
       std::vector<std::string>{repeated('f', bound) + "\n"} + floodLines,
       "tail",
       'l',
       Feed::moreThanOnePassTakes}}},
    {"line mode: lines sent while the passes run",
     false,
     {{joined(floodLines) + "tail\x04", floodLines, "tail", 'l', Feed::whilePassesRun}}},
    {"a read that fails after a positive count ends the pass and adds nothing",
     true,
     {{"{\"btnA\"", {}, "{\"btnA\"", '"'}, {":1}\n", {}, "{\"btnA\"", '"', Feed::unreadable}}},
    {"line mode: one line", false, {{"{\"btnA\":1}\n", {"{\"btnA\":1}\n"}, "", '\n'}}},
    {"line mode: a part of a line is not counted until its line feed",
     false,
     {{"{\"btnA\"", {}, "", '\0'}, {":1}\n", {"{\"btnA\":1}\n"}, "", '\n'}}},
    {"line mode: carriage return and line feed",
     false,
     {{"{\"btnA\":1}\r\n", {"{\"btnA\":1}\r\n"}, "", '\n'}}},
};

}  // namespace

TEST(ofAppLineAssembly, ByteStreamsSplitOverPasses) {
    for (const AssemblyCase& c : assemblyCases) {
        SCOPED_TRACE(c.name);
        AppOnBoard on(c.raw);
        for (std::size_t pass = 0; pass < c.passes.size(); ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            const Pass& expected = c.passes[pass];
            ConsoleOutput output = consoleOutputOf([&] { on.passesWith(expected); });
            expectReported(output.out, expected.reported);
            if (expected.feed == Feed::moreThanOnePassTakes) {
                EXPECT_TRUE(on.firstPassLeftBytesWaiting) << "the first pass took all that was waiting";
            }
            if (expected.feed == Feed::unreadable) {
                EXPECT_EQ(output.err, readErrorLine(EBADF));
            }
            EXPECT_TRUE(on.app->json == expected.json)
                << on.app->json.size() << " bytes: " << on.app->json.substr(0, 40);
            EXPECT_EQ(on.app->lastChar, expected.lastChar);
        }
    }
}

TEST(ofAppLineAssembly, PortThatFailedToOpenGivesOneErrorLinePerPassAndNothingElse) {
    std::unique_ptr<ofApp> app(new ofApp());
    consoleOutputOf([&] { app->serial.setup("/nonexistent/ttyACM0", 9600); });
    ConsoleOutput output = consoleOutputOf([&] {
        for (int pass = 0; pass < 3; ++pass) {
            app->update();
        }
    });
    const std::string notInited = "[ error ] ofSerial: available(): serial not inited\n";
    EXPECT_EQ(output.err, notInited + notInited + notInited);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(app->json, "");
    EXPECT_EQ(app->lastChar, '\0');
}

TEST(ofAppLineAssembly, SetupListsOpensTheBoardsDeviceAndEmptiesTheBuffer) {
    if (access("/dev/ttyACM0", F_OK) == 0) {
        GTEST_SKIP() << "a real /dev/ttyACM0 is here; the failed open cannot be seen";
    }
    std::unique_ptr<ofApp> app(new ofApp());
    app->json = "left over";
    ofSerialUnderTest devices{};
    std::string deviceLines = consoleOutputOf([&] { devices.listDevices(); }).out;
    ConsoleOutput output = consoleOutputOf([&] { app->setup(); });
    EXPECT_EQ(output.out, deviceLines + openingLine("/dev/ttyACM0"));
    EXPECT_EQ(output.err, "[ error ] ofSerial: unable to open /dev/ttyACM0\n");
    EXPECT_EQ(app->json, "");
}
