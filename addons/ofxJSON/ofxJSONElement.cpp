#include "ofxJSONElement.h"

#include "ofLog.h"
#include "ofxJSONLoneMinus.h"

#include <optional>

bool ofxJSONElement::parse(const std::string& text) {
    // A fresh reader per text, so that no error or comment of an earlier
    // text carries over, and a fresh root, so that none of its comments do.
    Json::Reader reader(Json::Features::all());
    Json::Value::operator=(Json::Value());
    try {
        if (reader.parse(text, *this, true)) {
            std::optional<std::size_t> loneMinus = ofxJSONFindLoneMinus(
                text, static_cast<std::size_t>(getOffsetStart()), static_cast<std::size_t>(getOffsetLimit()));
            if (!loneMinus) {
                return true;
            }
            // A minus sign without digits is a bad number: the text fails with
            // the reader's own entry for one, located by the reader at that token.
            Json::Value token;
            token.setOffsetStart(static_cast<std::ptrdiff_t>(*loneMinus));
            token.setOffsetLimit(static_cast<std::ptrdiff_t>(*loneMinus + 1));
            reader.pushError(token, "'-' is not a number.");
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
