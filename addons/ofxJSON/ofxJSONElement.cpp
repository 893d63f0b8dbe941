#include "ofxJSONElement.h"

#include "ofLog.h"

bool ofxJSONElement::parse(const std::string& text) {
    // A fresh reader per text, so that no error or comment of an earlier
    // text carries over, and a fresh root, so that none of its comments do.
    Json::Reader reader(Json::Features::all());
    Json::Value::operator=(Json::Value());
    try {
        if (reader.parse(text, *this, true)) {
            return true;
        }
        ofLogError("ofxJSONElement::parse") << "Unable to parse string: " << reader.getFormattedErrorMessages();
    } catch (const Json::Exception& error) {
        // The reader throws past its nesting limit (and on its own failed
        // checks); that is a text that does not parse, not the end of the
        // program. The line feed gives the entry the same form as the
        // reader's own error text.
        ofLogError("ofxJSONElement::parse") << "Unable to parse string: " << error.what() << '\n';
    }
    return false;
}
