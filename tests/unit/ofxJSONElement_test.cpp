/*
 * Checks what ofxJSONElement's parse returns, what it logs and what it leaves in the document. A
 * table of texts is run with a new document for each, and the result and both console streams are
 * compared whole. The other tests look at the comments kept with values and at a document used for
 * several texts in turn. The expected messages are the JSON reader's own wording and locations, so
 * they depend on the installed reader.
 */
#include "ofxJSONElement.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text and what parsing it must give. An empty error means that nothing may be logged, not
// that the log goes unchecked.
struct ParseCase {
    std::string text;
    bool parses;
    std::string standardError;  // the whole error entry, or nothing
};

struct ParseOutcome {
    bool parses = false;
    ConsoleOutput output;
};

// Captures only what is written during the parse. The document belongs to the caller, who can look
// into it afterwards or parse into it again.
ParseOutcome parseCapturingOutput(ofxJSONElement& document, const std::string& text) {
    ParseOutcome outcome;
    outcome.output = consoleOutputOf([&] { outcome.parses = document.parse(text); });
    return outcome;
}

// The reader's located messages already end in a newline and the logger adds one, so such an entry
// ends with an empty line.
std::string errorEntry(const std::string& errorText) {
    return "[ error ] ofxJSONElement::parse: Unable to parse string: " + errorText + "\n";
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A depth of 2 around "1" gives "[[1]]"; an empty innermost text leaves the deepest array empty.
std::string nested(std::size_t depth, const std::string& innermost) {
    return std::string(depth, '[') + innermost + std::string(depth, ']');
}

}  // namespace

TEST(ofxJSONElementParse, ResultAndErrorEntryFollowTheReader) {
    const ParseCase cases[] = {
        {"{\"btnA\":1}\n", true, ""},
        {"null\n", true, ""},
        {"1.2.3\n", true, ""},  // the installed reader ends the number at the second point
        {"{\"btnA\":1} text that is not JSON\n", true, ""},
        {"{\"btnA\":1} // after the value\n", true, ""},
        {"\n", false, errorEntry("* Line 2, Column 1\n  Syntax error: value, object or array expected.\n")},
        {" \t\r\n", false, errorEntry("* Line 2, Column 1\n  Syntax error: value, object or array expected.\n")},
        {"{\"btnA\":}\n", false, errorEntry("* Line 1, Column 9\n  Syntax error: value, object or array expected.\n")},
        {"{\"btnA\" 1}\n", false, errorEntry("* Line 1, Column 9\n  Missing ':' after object member name\n")},
        {"{\"btnA\":1\n", false, errorEntry("* Line 2, Column 1\n  Missing ',' or '}' in object declaration\n")},
        {"{\"btnA\":1,\n", false, errorEntry("* Line 2, Column 1\n  Missing '}' or object member name\n")},
        {"{1:2}\n", false, errorEntry("* Line 1, Column 2\n  Missing '}' or object member name\n")},
        {"[1 2]\n", false, errorEntry("* Line 1, Column 4\n  Missing ',' or ']' in array declaration\n")},
        {"[1,,2]\n", false, errorEntry("* Line 1, Column 4\n  Syntax error: value, object or array expected.\n")},
        {"{\"btnA\":1e}\n", false, errorEntry("* Line 1, Column 9\n  '1e' is not a number.\n")},
        {"{\"btnA\":\"\\q\"}\n", false,
         errorEntry("* Line 1, Column 9\n  Bad escape sequence in string\nSee Line 1, Column 12 for detail.\n")},
        {"{\"btnA\":\"\\u12\"}\n", false,
         errorEntry("* Line 1, Column 9\n  Bad unicode escape sequence in string: four digits expected.\n"
                    "See Line 1, Column 12 for detail.\n")},
        {"{\"btnA\":\"\\u12G4\"}\n", false,
         errorEntry("* Line 1, Column 9\n  Bad unicode escape sequence in string: hexadecimal digit expected.\n"
                    "See Line 1, Column 15 for detail.\n")},
        {"{\"btnA\":\"\\uD800\"}\n", false,
         errorEntry("* Line 1, Column 9\n  additional six characters expected to parse unicode surrogate pair.\n"
                    "See Line 1, Column 16 for detail.\n")},
        {"{\"btnA\":\"\\uD800abcdef\"}\n", false,
         errorEntry("* Line 1, Column 9\n  expecting another \\u token to begin the second half of a unicode "
                    "surrogate pair\nSee Line 1, Column 17 for detail.\n")},
        // A carriage return ends a line for the location, alone or before a line feed.
        {"{\r\"btnA\":}\n", false, errorEntry("* Line 2, Column 8\n  Syntax error: value, object or array expected.\n")},
        {"{\r\n\"btnA\":}\n", false, errorEntry("* Line 2, Column 8\n  Syntax error: value, object or array expected.\n")},
        {"{\r\n\"btnA\":-}\n", false, errorEntry("* Line 2, Column 8\n  '-' is not a number.\n")},
        // The deepest nesting the reader takes, and one level more.
        {nested(1000, "") + "\n", true, ""},
        {nested(1000, "1") + "\n", false, errorEntry("Exceeded stackLimit in readValue().\n")},
        {std::string(100000, '[') + "\n", false, errorEntry("Exceeded stackLimit in readValue().\n")},
        {repeated("{\"a\":", 100000) + "\n", false, errorEntry("Exceeded stackLimit in readValue().\n")},
    };
    for (const ParseCase& c : cases) {
        // Some texts have 100000 characters or more, so the trace shows only the first 40.
        SCOPED_TRACE(c.text.substr(0, 40));
        ofxJSONElement document;
        ParseOutcome outcome = parseCapturingOutput(document, c.text);
        EXPECT_EQ(outcome.parses, c.parses);
        EXPECT_EQ(outcome.output.err, c.standardError);
        EXPECT_EQ(outcome.output.out, "");
    }
}

TEST(ofxJSONElementParse, CommentsStayWithTheirValues) {
    ofxJSONElement document;
    ASSERT_TRUE(parseCapturingOutput(document, "/* before */ {\"btnA\":1 /* same line */} // after\n").parses);
    // The comment before the text and the one after the closing brace belong to the whole
    // document, the one inside the braces to the member it follows. The newline that ends the last
    // comment is not part of it.
    EXPECT_EQ(document.getComment(Json::commentBefore), "/* before */");
    EXPECT_EQ(document["btnA"].getComment(Json::commentAfterOnSameLine), "/* same line */");
    EXPECT_EQ(document.getComment(Json::commentAfterOnSameLine), "// after");
}

TEST(ofxJSONElementParse, NothingOfAnEarlierTextCarriesOver) {
    ofxJSONElement document;
    // Leaves an error in the document's history on purpose: the second failure has to report its
    // own error alone.
    ASSERT_FALSE(parseCapturingOutput(document, "{\"btnA\":\n").parses);
    ParseOutcome second = parseCapturingOutput(document, "[1 2]\n");
    EXPECT_EQ(second.output.err, errorEntry("* Line 1, Column 4\n  Missing ',' or ']' in array declaration\n"));

    // This text leaves two members and two comments for the next parse to remove.
    ASSERT_TRUE(parseCapturingOutput(document, "/* before */ {\"btnA\":1,\"x\":2} // after\n").parses);
    ASSERT_TRUE(parseCapturingOutput(document, "{\"y\":3}\n").parses);
    Json::Value expected(Json::objectValue);
    expected["y"] = 3;
    // Equality also fails on a member too many, so btnA and x have to be gone. It does not look at
    // comments, which is why they are asked for separately.
    EXPECT_EQ(document, expected);
    EXPECT_FALSE(document.hasComment(Json::commentBefore));
    EXPECT_FALSE(document.hasComment(Json::commentAfterOnSameLine));
}
