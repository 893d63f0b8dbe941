#include "ofxJSONElement.h"
#include "ofxJSONScalarText.h"

#include <vector>

namespace {

// A one-line array must stay shorter than this.
constexpr std::size_t rightMargin = 74;

bool isOpenContainer(const Json::Value& value) {
    return (value.isArray() || value.isObject()) && !value.empty();
}

// Comments keep their delimiters; every line end becomes a line feed.
std::string normalizedComment(const std::string& comment) {
    std::string text;
    for (std::size_t i = 0; i < comment.size(); ++i) {
        if (comment[i] == '\r') {
            text += '\n';
            if (i + 1 < comment.size() && comment[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += comment[i];
        }
    }
    return text;
}

// Writes the styled text without recursion: the reader accepts documents
// nested a thousand levels deep, and a text built by hand may go deeper.
class StyledTextWriter {
public:
    std::string write(const Json::Value& root) {
        writeCommentBefore(root);
        startValue(root, 0);
        while (!openContainers.empty()) {
            resumeTopContainer();
        }
        writeCommentsAfter(root);
        text += '\n';
        return std::move(text);
    }

private:
    // A container on several lines whose elements are being written.
    struct OpenContainer {
        const Json::Value& value;
        Json::Value::Members names;  // the members in ascending byte order; empty for an array
        Json::ArrayIndex size;
        Json::ArrayIndex next;
        unsigned depth;

        const Json::Value& element(Json::ArrayIndex index) const {
            return value.isObject() ? value[names[index]] : value[index];
        }
    };

    void newLine(unsigned depth) {
        text += '\n';
        text.append(depth, '\t');
    }

    void writeCommentBefore(const Json::Value& value) {
        if (value.hasComment(Json::commentBefore)) {
            text += normalizedComment(value.getComment(Json::commentBefore));
            text += '\n';
        }
    }

    void writeCommentsAfter(const Json::Value& value) {
        if (value.hasComment(Json::commentAfterOnSameLine)) {
            text += ' ';
            text += normalizedComment(value.getComment(Json::commentAfterOnSameLine));
        }
        if (value.hasComment(Json::commentAfter)) {
            text += '\n';
            text += normalizedComment(value.getComment(Json::commentAfter));
            text += '\n';
        }
    }

    // One line is kept for arrays of plain values whose line is short enough.
    bool writeOneLineArray(const Json::Value& array) {
        std::string line = "[ ";
        for (Json::ArrayIndex index = 0; index < array.size(); ++index) {
            const Json::Value& element = array[index];
            if (isOpenContainer(element)) {
                return false;
            }
            if (index > 0) {
                line += ", ";
            }
            line += ofxJSONScalarText(element);
            if (line.size() + 2 >= rightMargin) {
                return false;
            }
        }
        text += line;
        text += " ]";
        return true;
    }

    // Writes a plain value or a one-line array at once; any other container
    // is opened and its elements follow as the loop resumes it.
    void startValue(const Json::Value& value, unsigned depth) {
        if (!isOpenContainer(value)) {
            text += ofxJSONScalarText(value);
            return;
        }
        if (value.isArray() && writeOneLineArray(value)) {
            return;
        }
        newLine(depth);
        text += value.isObject() ? '{' : '[';
        openContainers.push_back({value, value.isObject() ? value.getMemberNames() : Json::Value::Members(), value.size(), 0, depth});
    }

    // Finishes the element written last, then starts the next one or closes
    // the container.
    void resumeTopContainer() {
        OpenContainer& container = openContainers.back();
        if (container.next > 0) {
            if (container.next < container.size) {
                text += ',';
            }
            writeCommentsAfter(container.element(container.next - 1));
        }
        if (container.next == container.size) {
            newLine(container.depth);
            text += container.value.isObject() ? '}' : ']';
            openContainers.pop_back();
            return;
        }
        Json::ArrayIndex index = container.next++;
        const Json::Value& element = container.element(index);
        unsigned depth = container.depth + 1;
        writeCommentBefore(element);
        newLine(depth);
        if (container.value.isObject()) {
            text += ofxJSONQuoted(container.names[index]);
            text += " : ";
        }
        startValue(element, depth);  // may grow `openContainers`, so `container` is not used after it
    }

    std::vector<OpenContainer> openContainers;
    std::string text;
};

}  // namespace

std::string ofToString(const Json::Value& value) { return StyledTextWriter().write(value); }
