/*
 * Checks that ofToString gives the text a fresh stream writes.
 */
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

template <class T>
std::string freshStreamText(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

TEST(ofToString, CharIsTheOneCharAFreshStreamWrites) {
    // Counts in an int, because a char cannot pass CHAR_MAX and the loop would not end.
    for (int code = CHAR_MIN; code <= CHAR_MAX; ++code) {
        const char c = static_cast<char>(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(ofToString(c), freshStreamText(c));
        EXPECT_EQ(ofToString(c), std::string(1, c));
    }
}

TEST(ofToString, OtherValuesAsAFreshStreamWritesThem) {
    EXPECT_EQ(ofToString(true), "1");
    EXPECT_EQ(ofToString(false), "0");
    EXPECT_EQ(ofToString(12.5f), freshStreamText(12.5f));
    EXPECT_EQ(ofToString(-3), "-3");
}
