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
