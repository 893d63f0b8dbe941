// The program's console streams, pointed at a buffer of the fuzz target's
// own while this lives. The program writes a line or more for every line it
// reads, far too much for standard error, which stays for the fuzzer's, the
// sanitizers' and the test rig's messages; the buffer is there to show what
// the program said about an input that failed.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class ProgramConsole {
public:
    ProgramConsole() : savedOut(std::cout.rdbuf(&text)), savedErr(std::cerr.rdbuf(&text)) {}
    ProgramConsole(const ProgramConsole&) = delete;
    ProgramConsole& operator=(const ProgramConsole&) = delete;
    ~ProgramConsole() {
        std::cout.rdbuf(savedOut);
        std::cerr.rdbuf(savedErr);
    }

    std::string contents() const { return text.str(); }
    void clear() { text.str(""); }

private:
    std::stringbuf text;
    std::streambuf* savedOut;
    std::streambuf* savedErr;
};
