// The installed reader takes a number token that is only a minus sign, as in
// {"btnA":-}, for 0 without a word. This finds such a token in text that the
// reader has read, cutting the tokens as the reader does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The offset of the first number token of only "-" in text[begin, end),
// outside strings and comments; none when there is no such token. The range
// must start on a token, as a value's offsets do.
std::optional<std::size_t> ofxJSONFindLoneMinus(const std::string& text, std::size_t begin, std::size_t end);
