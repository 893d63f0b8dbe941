// Text conversion: a value's text as a fresh output string stream writes it.
#pragma once

#include <sstream>
#include <string>

template <class T>
std::string ofToString(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A fresh stream writes a char as that one char, whatever its value (its
// width is 0), so the text is made directly: every byte the port reads comes
// through here, and building a stream for each one cost more than all the
// rest of a line's report.
inline std::string ofToString(const char& value) { return std::string(1, value); }
