// The JSON document of the ofxJSON addon: a jsoncpp value that parses text,
// and the value's styled text as the platform's ofToString gives it.
#pragma once

#include <json/json.h>

#include <string>

class ofxJSONElement : public Json::Value {
public:
    ofxJSONElement() = default;

    // Parses the first JSON value of the text into this document. On failure
    // logs the reader's errors under "ofxJSONElement::parse" and returns false.
    bool parse(const std::string& text);
};

// The value's styled text: tab-indented, always ending with a line feed.
std::string ofToString(const Json::Value& value);
