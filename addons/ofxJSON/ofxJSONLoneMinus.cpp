#include "ofxJSONLoneMinus.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t pastDigits(const std::string& text, std::size_t at, std::size_t end) {
    while (at < end && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// The end of the number token at `at`, which holds a digit or a minus sign:
// the sign, digits, a point and digits, an exponent letter with its own sign
// and digits, each part taken when it is there, as the reader takes them.
std::size_t pastNumber(const std::string& text, std::size_t at, std::size_t end) {
    at = pastDigits(text, at + 1, end);
    if (at < end && text[at] == '.') {
        at = pastDigits(text, at + 1, end);
    }
    if (at < end && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < end && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        at = pastDigits(text, at, end);
    }
    return at;
}

// The end of the string whose opening quote is at `at`: the next quote that
// no backslash escapes.
std::size_t pastString(const std::string& text, std::size_t at, std::size_t end) {
    for (++at; at < end && text[at] != '"'; ++at) {
        if (text[at] == '\\') {
            ++at;
        }
    }
    return at + 1;
}

// The end of the comment that starts at `at`: after "*/", or at the line end
// (a line feed or a carriage return) of a comment begun by two slashes.
std::size_t pastComment(const std::string& text, std::size_t at) {
    if (text[at + 1] == '*') {
        std::size_t close = text.find("*/", at + 2);
        return close == std::string::npos ? text.size() : close + 2;
    }
    std::size_t lineEnd = text.find_first_of("\r\n", at + 2);
    return lineEnd == std::string::npos ? text.size() : lineEnd;
}

}  // namespace

std::optional<std::size_t> ofxJSONFindLoneMinus(const std::string& text, std::size_t begin, std::size_t end) {
    std::size_t at = begin;
    while (at < end) {
        char c = text[at];
        if (c == '"') {
            at = pastString(text, at, end);
        } else if (c == '/' && at + 1 < end) {
            at = pastComment(text, at);
        } else if (c == '-' || isDigit(c)) {
            std::size_t start = at;
            at = pastNumber(text, at, end);
            if (c == '-' && at == start + 1) {
                return start;
            }
        } else {
            ++at;
        }
    }
    return std::nullopt;
}
