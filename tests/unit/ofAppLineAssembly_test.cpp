#include "ofApp.h"
#include "ofSerialTestSupport.h"

#include <memory>
#include <vector>

namespace {

constexpr std::size_t bound = 1 << 20;

struct Pass {
    std::string bytes;                  // written by the board before the pass
    std::vector<std::string> reported;  // lines that reach the report, in order
    std::string json;                   // the buffer after the pass
    char lastChar;
};

struct AssemblyCase {
    const char* name;
    bool raw;
    std::vector<Pass> passes;
};

std::string bytes(const char* text, std::size_t length) { return std::string(text, length); }

std::string repeated(char byte, std::size_t count) { return std::string(count, byte); }

// The application as the program makes it, reading a pseudo-terminal.
struct AppOnBoard {
    explicit AppOnBoard(bool raw) {
        if (raw) {
            board.makeRaw();
        }
        consoleOutputOf([&] { app->serial.setup(board.path(), 9600); });
    }

    // Delivers the bytes and runs a pass once they are all waiting; more
    // than the terminal holds at once goes over as many passes as it takes.
    void passWith(const std::string& piece) {
        std::size_t sent = 0;
        do {
            std::string part = piece.substr(sent, PseudoTerminal::heldAtOnce);
            board.send(part);
            waitForCountable(part);
            app->update();
            sent += part.size();
        } while (sent < piece.size());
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
     {{repeated('z', bound), {repeated('z', bound)}, "", 'z'}, {"\n", {"\n"}, "", '\n'}}},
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
            ConsoleOutput output = consoleOutputOf([&] { on.passWith(expected.bytes); });
            expectReported(output.out, expected.reported);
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
