// Texts of the values that hold no other values, as the styled text writes
// them: null, numbers, booleans, strings, and the empty array and object.
#pragma once

#include <json/json.h>

#include <string>

// The text of a value that is neither a non-empty array nor a non-empty object.
std::string ofxJSONScalarText(const Json::Value& value);

// The bytes between double quotes, escaped; they end at the first NUL.
std::string ofxJSONQuoted(const std::string& bytes);
