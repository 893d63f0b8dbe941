#include "ofxJSONReportDriver.h"
#include "support/ConsoleCapture.h"
#include "support/StandardStreamsRedirect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct ReportCase {
    std::string line;
    std::string standardOutput;
    std::string standardError;
};

const std::string syntaxError = "* Line 2, Column 1\n  Syntax error: value, object or array expected.\n";

// What one report of a line that parses writes: the echo, the result, the member.
std::string succeeded(const std::string& line, const std::string& btnAText) {
    return line + "\nparsingSuccessful: 1\n[notice ] btnA: " + btnAText + "\n\n";
}

std::string failedOutput(const std::string& line) { return line + "\nparsingSuccessful: 0\n"; }

std::string errorEntry(const std::string& errorText) {
    return "[ error ] ofxJSONElement::parse: Unable to parse string: " + errorText + "\n";
}

ReportCase failed(const std::string& line, const std::string& errorText) {
    return {line, failedOutput(line), errorEntry(errorText)};
}

ReportCase member(const std::string& json, const std::string& btnAText) {
    std::string line = "{\"btnA\":" + json + "}\n";
    return {line, succeeded(line, btnAText), ""};
}

std::string nestedArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const ReportCase reportCases[] = {
    {"{\"btnA\":1}\n", "{\"btnA\":1}\n\nparsingSuccessful: 1\n[notice ] btnA: 1\n\n", ""},
    {"\n", "\n\nparsingSuccessful: 0\n",
     "[ error ] ofxJSONElement::parse: Unable to parse string: * Line 2, Column 1\n"
     "  Syntax error: value, object or array expected.\n\n"},
    failed("   \n", syntaxError),
    failed("\t\t\n", syntaxError),
    failed("\r\n", syntaxError),
    {"{\"btnA\":1}\r\n", succeeded("{\"btnA\":1}\r\n", "1"), ""},
    {"{\"btnA\":1}{\"btnA\":2}\n", succeeded("{\"btnA\":1}{\"btnA\":2}\n", "1"), ""},
    {"{\"btnA\":1} not JSON at all\n", succeeded("{\"btnA\":1} not JSON at all\n", "1"), ""},
    {"{\"btnB\":1}\n", succeeded("{\"btnB\":1}\n", "null"), ""},
    {"null\n", succeeded("null\n", "null"), ""},
    member("true", "true"),
    member("2.0", "2"),
    member("0.1", "0.1"),
    member("1e20", "1e+20"),
    member("\"x\"", "\"x\""),
    member(R"("a\nb")", R"("a\nb")"),
    member("[1,2,3]", "[ 1, 2, 3 ]"),
    member("[1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5]",
           "[ 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5 ]"),
    member("[1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5,6]",
           "\n[\n\t1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6,\n\t7,\n\t8,\n\t9,\n\t1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6,\n\t7,"
           "\n\t8,\n\t9,\n\t1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6\n]"),
    member(R"({"b":2,"a":1})", "\n{\n\t\"a\" : 1,\n\t\"b\" : 2\n}"),
    member(R"([1,{"c":[4]}])", "\n[\n\t1,\n\t\n\t{\n\t\t\"c\" : [ 4 ]\n\t}\n]"),
    member("\"h\xc3\xa9llo \xe2\x82\xac\"", "\"h\xc3\xa9llo \xe2\x82\xac\""),
    member("\"\x01\x1f\x7f\x80\xff\"", "\"\\u0001\\u001F\x7f\x80\xff\""),
    member(std::string("\"a\0z\"", 5), "\"a\""),
    member(R"("ab\u0000cd")", "\"ab\""),
    {"{\"btnA\":1} // after the object\n", succeeded("{\"btnA\":1} // after the object\n", "1"), ""},
    {"{\"btnA\":1 /* of the member */}\n", succeeded("{\"btnA\":1 /* of the member */}\n", "1 /* of the member */"),
     ""},
    {"{\"btnA\":1,\"btnA\":2}\n", succeeded("{\"btnA\":1,\"btnA\":2}\n", "2"), ""},
    failed("{\"btnA\":1\n", "* Line 2, Column 1\n  Missing ',' or '}' in object declaration\n"),
    failed("{\"btnA\":1,\n", "* Line 2, Column 1\n  Missing '}' or object member name\n"),
    failed("{\"btnA\":}\n", "* Line 1, Column 9\n  Syntax error: value, object or array expected.\n"),
    failed("{\"btnA\":1e}\n", "* Line 1, Column 9\n  '1e' is not a number.\n"),
    // A minus sign alone is a bad number too, wherever the reader meets it as a number.
    failed("{\"btnA\":-}\n", "* Line 1, Column 9\n  '-' is not a number.\n"),
    failed("{\"btnA\":[1,-]}\n", "* Line 1, Column 12\n  '-' is not a number.\n"),
    failed("{\"btnA\":/* - */-}\n", "* Line 1, Column 16\n  '-' is not a number.\n"),
    failed("{\"btnA\":1 // -\r,\"b\":-}\n", "* Line 2, Column 6\n  '-' is not a number.\n"),
    failed("{\r\"btnA\":-}\n", "* Line 2, Column 8\n  '-' is not a number.\n"),
    failed("-\n", "* Line 1, Column 1\n  '-' is not a number.\n"),
    member("\"-\"", "\"-\""),
    member(R"("\"-")", R"("\"-")"),
    member("-1", "-1"),
    member("-0.5e-2", "-0.005"),
    {"{\"btnA\":1 /* - */}\n", succeeded("{\"btnA\":1 /* - */}\n", "1 /* - */"), ""},
    {"{\"btnA\":1} -\n", succeeded("{\"btnA\":1} -\n", "1"), ""},
    failed("{\"btnA\":\"\\q\"}\n",
           "* Line 1, Column 9\n  Bad escape sequence in string\nSee Line 1, Column 12 for detail.\n"),
    failed("{\"btnA\":\"\\uD800\"}\n",
           "* Line 1, Column 9\n  additional six characters expected to parse unicode surrogate pair.\n"
           "See Line 1, Column 16 for detail.\n"),
    // Roots without members: the member reads as absent.
    {"1\n", succeeded("1\n", "null"), ""},
    {"\"btnA\"\n", succeeded("\"btnA\"\n", "null"), ""},
    {"false\n", succeeded("false\n", "null"), ""},
    {"[{\"btnA\":1}]\n", succeeded("[{\"btnA\":1}]\n", "null"), ""},
    {nestedArrays(1000) + "\n", succeeded(nestedArrays(1000) + "\n", "null"), ""},
    failed(std::string(100000, '[') + "\n", "Exceeded stackLimit in readValue().\n"),
};

// Both standard streams of the process, into one file, so that their
// order can be seen.
class CombinedOutput {
public:
    std::string text() {
        redirect.restore();
        std::rewind(file.get());
        std::string contents;
        for (int c; (c = std::fgetc(file.get())) != EOF;) {
            contents += static_cast<char>(c);
        }
        return contents;
    }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file{std::tmpfile()};
    StandardStreamsRedirect redirect{fileno(file.get())};
};

}  // namespace

class ofxJSONReport : public testing::Test {
protected:
    PseudoTerminalBoard board;
    std::unique_ptr<ofApp> app = board.connectApp();
};

TEST_F(ofxJSONReport, EachLineGivesExactlyItsOutput) {
    for (const ReportCase& c : reportCases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        ConsoleOutput output = consoleOutputOf([&] { board.send(*app, c.line); });
        EXPECT_EQ(output.out, c.standardOutput);
        EXPECT_EQ(output.err, c.standardError);
        EXPECT_EQ(app->json, "");
        EXPECT_EQ(app->lastChar, '\n');
    }
}

TEST_F(ofxJSONReport, ErrorEntryIsCompleteBeforeTheEcho) {
    CombinedOutput output;
    board.send(*app, "{\"btnA\":\n");
    EXPECT_EQ(output.text(), "[ error ] ofxJSONElement::parse: Unable to parse string: * Line 2, Column 1\n"
                             "  Syntax error: value, object or array expected.\n\n"
                             "{\"btnA\":\n\nparsingSuccessful: 0\n");
}

TEST_F(ofxJSONReport, DocumentKeepsWhatTheMemberAccessLeft) {
    struct DocumentCase {
        std::string line;
        std::string document;  // as the reader would read it back
    };
    const DocumentCase cases[] = {
        {"{\"btnB\":1}\n", R"({"btnA":null,"btnB":1})"},
        {"null\n", R"({"btnA":null})"},
        {"{\"btnA\":[1]}\n", R"({"btnA":[1]})"},
        {"[1,2]\n", "[1,2]"},
        {"\"text\"\n", R"("text")"},
        {"7\n", "7"},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.line);
        consoleOutputOf([&] { board.send(*app, c.line); });
        Json::Value expected;
        ASSERT_TRUE(Json::Reader().parse(c.document, expected));
        EXPECT_EQ(static_cast<const Json::Value&>(app->jsonEl), expected);
    }
}
