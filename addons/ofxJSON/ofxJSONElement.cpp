#include "ofxJSONElement.h"

bool ofxJSONElement::parse(const std::string&) { return false; }
