#include "ofxJSONElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StyledCase {
    std::string json;
    std::string styledText;
};

Json::Value parsed(const std::string& json) {
    ofxJSONElement document;
    EXPECT_TRUE(document.parse(json)) << json;
    return document;
}

std::string tabs(std::size_t depth) { return std::string(depth, '\t'); }

}  // namespace

TEST(ofxJSONStyledText, ValuesAsTheStyledWriterWritesThem) {
    const StyledCase cases[] = {
        {"null", "null\n"},
        {"true", "true\n"},
        {"false", "false\n"},
        {"0", "0\n"},
        {"-42", "-42\n"},
        {"-9223372036854775808", "-9223372036854775808\n"},
        {"18446744073709551615", "18446744073709551615\n"},
        {"2.0", "2\n"},
        {"0.1", "0.1\n"},
        {"-1.5", "-1.5\n"},
        {"1e20", "1e+20\n"},
        {"1.5e-7", "1.5e-07\n"},
        {"3.141592653589793238", "3.141592653589793\n"},
        {"\"x\"", "\"x\"\n"},
        {"\"\"", "\"\"\n"},
        {R"("a\nb")", "\"a\\nb\"\n"},
        {R"("\" \\ / \b \f \n \r \t")", "\"\\\" \\\\ / \\b \\f \\n \\r \\t\"\n"},
        {"\"\\u0001\\u001f\\u001A \x7f\"", "\"\\u0001\\u001F\\u001A \x7f\"\n"},
        {"\"h\xc3\xa9llo \xe2\x82\xac\"", "\"h\xc3\xa9llo \xe2\x82\xac\"\n"},
        {"\"\\u00e9\\u20AC\"", "\"\xc3\xa9\xe2\x82\xac\"\n"},
        {R"("ab\u0000cd")", "\"ab\"\n"},  // a string ends at its first NUL
        {"[]", "[]\n"},
        {"{}", "{}\n"},
        {"[1,2,3]", "[ 1, 2, 3 ]\n"},
        {"[[],{},null,\"s\"]", "[ [], {}, null, \"s\" ]\n"},
        // 23 one-digit numbers make 71 characters; 24 would make 74.
        {"[1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5]",
         "[ 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5 ]\n"},
        {"[1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5,6]",
         "\n[\n\t1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6,\n\t7,\n\t8,\n\t9,\n\t1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6,\n\t7,\n\t8,"
         "\n\t9,\n\t1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6\n]\n"},
        // 73 and 74 characters with the strings' escapes counted.
        {R"(["\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"", 12345])",
         R"([ "\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"", 12345 ])" "\n"},
        {R"(["\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"", 123456])",
         "\n[\n\t" R"("\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"")" ",\n\t123456\n]\n"},
        {R"({"b":2,"a":1})", "\n{\n\t\"a\" : 1,\n\t\"b\" : 2\n}\n"},
        // Names in ascending byte order, escaped like strings.
        {"{\"\xc3\xa9\":1,\"a\":2,\"B\":3,\"q\\\"\\n\":4}",
         "\n{\n\t\"B\" : 3,\n\t\"a\" : 2,\n\t\"q\\\"\\n\" : 4,\n\t\"\xc3\xa9\" : 1\n}\n"},
        {"[1,[2,3],{\"c\":4}]", "\n[\n\t1,\n\t[ 2, 3 ],\n\t\n\t{\n\t\t\"c\" : 4\n\t}\n]\n"},
        {"[[1]]", "\n[\n\t[ 1 ]\n]\n"},
        {R"({"a":{"b":[{"c":null}]},"d":[]})",
         "\n{\n\t\"a\" : \n\t{\n\t\t\"b\" : \n\t\t[\n\t\t\t\n\t\t\t{\n\t\t\t\t\"c\" : null\n\t\t\t}\n\t\t]\n\t},"
         "\n\t\"d\" : []\n}\n"},
        // Comments: before a value, after it on the same line, after it.
        {"{\"a\":1 /* same */}", "\n{\n\t\"a\" : 1 /* same */\n}\n"},
        {"{\"a\":1, /* same */ \"b\":2}", "\n{\n\t\"a\" : 1, /* same */\n\t\"b\" : 2\n}\n"},
        {"{/* before */ \"a\":1}", "\n{/* before */\n\n\t\"a\" : 1\n}\n"},
        {"/* before */ 1 // after", "/* before */\n1 // after\n"},
        {"[1 /* not on one line */, 2]", "[ 1, 2 ]\n"},
    };
    for (const StyledCase& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ofToString(parsed(c.json + "\n")), c.styledText);
    }
}

TEST(ofxJSONStyledText, CommentLineEndsBecomeLineFeeds) {
    Json::Value value(7);
    value.setComment(std::string("/* one\r\ntwo\rthree\nfour */"), Json::commentBefore);
    value.setComment(std::string("/* same\rline */"), Json::commentAfterOnSameLine);
    value.setComment(std::string("// after\r\n// more"), Json::commentAfter);
    EXPECT_EQ(ofToString(value),
              "/* one\ntwo\nthree\nfour */\n7 /* same\nline */\n// after\n// more\n\n");
}

TEST(ofxJSONStyledText, ElementCommentsOnSeveralLines) {
    Json::Value array(Json::arrayValue);
    array.append(Json::Value(Json::objectValue));
    array[0]["k"] = 1;
    array[0]["k"].setComment(std::string("// after k"), Json::commentAfter);
    array.append(2);
    array[1].setComment(std::string("/* before 2 */"), Json::commentBefore);
    EXPECT_EQ(ofToString(array),
              "\n[\n\t\n\t{\n\t\t\"k\" : 1\n// after k\n\n\t},/* before 2 */\n\n\t2\n]\n");
}

TEST(ofxJSONStyledText, NamesAndStringsEndAtTheirFirstNul) {
    Json::Value object(Json::objectValue);
    object[std::string("ab\0cd", 5)] = std::string("xy\0z", 4);
    EXPECT_EQ(ofToString(object), "\n{\n\t\"ab\" : \"xy\"\n}\n");
}

TEST(ofxJSONStyledText, DeepestDocumentTheReaderTakes) {
    constexpr std::size_t depth = 1000;
    std::string json = std::string(depth, '[') + std::string(depth, ']');
    // Every level but the last two goes on several lines; the innermost
    // empty array keeps its parent on one line.
    std::string expected;
    for (std::size_t level = 0; level + 2 < depth; ++level) {
        expected += "\n" + tabs(level) + "[\n" + tabs(level + 1);
    }
    expected += "[ [] ]";
    for (std::size_t level = depth - 2; level-- > 0;) {
        expected += "\n" + tabs(level) + "]";
    }
    expected += "\n";
    EXPECT_EQ(ofToString(parsed(json + "\n")), expected);
}
