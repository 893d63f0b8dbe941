#include "ofxJSONElement.h"

std::string ofToString(const Json::Value&) { return "null\n"; }
