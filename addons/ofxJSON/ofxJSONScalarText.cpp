/*
 * Turns one JSON value into text by switching on its type, with string values passing through the
 * same quoting that the styled text writer uses for member names. Results are returned rather than
 * appended, so the writer can measure a one-line array before it commits to it.
 */
#include "ofxJSONScalarText.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string realText(double value) {
    // With 16 significant digits the longest finite text is 23 characters, such as
    // -1.234567890123456e-308, so it fits with its terminator.
    char text[32];
    // Sixteen digits give 0.1 as "0.1", where seventeen would give 0.10000000000000001; a whole
    // number such as 2.0 comes out as "2".
    std::snprintf(text, sizeof text, "%.16g", value);
    std::string result = text;
    // A locale with a decimal comma must not make the text unreadable as JSON.
    std::replace(result.begin(), result.end(), ',', '.');
    return result;
}

}  // namespace

std::string ofxJSONQuoted(const std::string& bytes) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (char byte : bytes) {
        switch (byte) {
            case '\0': return text + '"';
            case '"': text += "\\\""; break;
            case '\\': text += "\\\\"; break;
            case '\b': text += "\\b"; break;
            case '\f': text += "\\f"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            default:
                // Where char is signed, UTF-8 bytes are negative and would pass for control codes
                // without the cast.
                if (static_cast<unsigned char>(byte) < 0x20) {
                    unsigned code = static_cast<unsigned char>(byte);
                    text += "\\u00";
                    // Codes here stay below 0x20, so two digits after the fixed "00" suffice: 0x1F
                    // gives 1 and F.
                    text += hexDigits[code >> 4];
                    text += hexDigits[code & 0xF];
                } else {
                    text += byte;  // the slash and bytes from 0x7F up, UTF-8 among them, pass unchanged
                }
        }
    }
    return text + '"';
}

std::string ofxJSONScalarText(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return "null";
        case Json::intValue: return std::to_string(value.asLargestInt());
        case Json::uintValue: return std::to_string(value.asLargestUInt());
        case Json::realValue: return realText(value.asDouble());
        case Json::stringValue: return ofxJSONQuoted(value.asString());
        case Json::booleanValue: return value.asBool() ? "true" : "false";
        // The writer sends only empty containers here; elements would be lost.
        case Json::arrayValue: return "[]";
        case Json::objectValue: return "{}";
    }
    return "null";
}
