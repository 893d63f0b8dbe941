#include "ofApp.h"

#include <iostream>

namespace {

// Bytes after the last line feed that the buffer holds at most. A board that
// never sends a line feed would otherwise grow it without end; at the bound
// the bytes are reported as a line of their own.
constexpr std::size_t maxPartialLine = 1 << 20;

// Parses one line, echoes it with the parse result and logs its "btnA".
void reportLine(ofxJSONElement& jsonEl, const std::string& line) {
    bool parsingSuccessful = jsonEl.parse(line);
    std::cout << line << std::endl;
    std::cout << "parsingSuccessful: " << ofToString(parsingSuccessful) << std::endl;
    if (parsingSuccessful) {
        // Only an object (or null, which becomes one) has members; any
        // other root reads as an absent member and is left as parsed.
        Json::Value btnA;
        if (jsonEl.isObject() || jsonEl.isNull()) {
            btnA = jsonEl["btnA"];
        }
        ofLog() << "btnA: " << ofToString(btnA);
    }
}

// Reports every complete line in the buffer, in order, and leaves in it only
// the bytes after the last line feed.
void reportCompleteLines(ofxJSONElement& jsonEl, std::string& json) {
    std::size_t start = 0;
    for (std::size_t end; (end = json.find('\n', start)) != std::string::npos; start = end + 1) {
        reportLine(jsonEl, json.substr(start, end + 1 - start));
    }
    json.erase(0, start);
}

}  // namespace

//--------------------------------------------------------------
void ofApp::setup() {
    serial.listDevices();
    // Fetched once more and never read: only the listing shows the devices.
    std::vector<ofSerialDeviceInfo> deviceList = serial.getDeviceList();

    int baud = 9600;
    serial.setup("/dev/ttyACM0", baud);

    json = "";
}

//--------------------------------------------------------------
void ofApp::update() {
    if (serial.available() <= 0) {
        return;
    }
    // Between passes the buffer holds no line feed, only a partial line.
    std::size_t partialLength = json.size();
    bool lineCompleted = false;
    while (serial.available() > 0) {
        int byte = serial.readByte();
        if (byte < 0) {
            break;  // a read error is not data
        }
        lastChar = static_cast<char>(byte);
        json += ofToString(lastChar);
        if (lastChar == '\n') {
            lineCompleted = true;
            partialLength = 0;
        } else if (++partialLength == maxPartialLine) {
            reportCompleteLines(jsonEl, json);
            reportLine(jsonEl, json);
            json = "";
            partialLength = 0;
            lineCompleted = false;
        }
    }
    if (lineCompleted) {
        reportCompleteLines(jsonEl, json);
    }
}

//--------------------------------------------------------------
void ofApp::draw() {}

//--------------------------------------------------------------
void ofApp::keyPressed(int) {}

//--------------------------------------------------------------
void ofApp::keyReleased(int) {}

//--------------------------------------------------------------
void ofApp::mouseMoved(int, int) {}

//--------------------------------------------------------------
void ofApp::mouseDragged(int, int, int) {}

//--------------------------------------------------------------
void ofApp::mousePressed(int, int, int) {}

//--------------------------------------------------------------
void ofApp::mouseReleased(int, int, int) {}

//--------------------------------------------------------------
void ofApp::windowResized(int, int) {}

//--------------------------------------------------------------
void ofApp::gotMessage(ofMessage) {}

//--------------------------------------------------------------
void ofApp::dragEvent(ofDragInfo) {}
