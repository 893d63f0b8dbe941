#include "ofApp.h"

#include <chrono>
#include <iostream>

namespace {

// Bytes a line holds at most before its line feed. A board that never sends
// a line feed would otherwise grow the buffer without end; at the bound the
// bytes are reported as a line of their own.
constexpr std::size_t maxPartialLine = 1 << 20;

// How long one pass may drain the port, reports included. A board on USB
// can send faster than the lines are reported, so a pass that drained until
// nothing was waiting might never end: the window would go unpainted and
// deaf to its close button, Escape and the signals. Two thirds of a 60 Hz
// refresh leaves the rest of it for drawing, the buffer swap and the window's
// events, so a flooded window still keeps the display's pace; whatever is
// still waiting is read in the next pass.
constexpr std::chrono::milliseconds maxDrainTime{10};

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
    const auto deadline = std::chrono::steady_clock::now() + maxDrainTime;
    // Each line is reported as soon as its line feed arrives, so the buffer
    // never holds more than the line in progress.
    while (serial.available() > 0 && std::chrono::steady_clock::now() < deadline) {
        int byte = serial.readByte();
        if (byte < 0) {
            break;  // a read error is not data
        }
        lastChar = static_cast<char>(byte);
        if (lastChar != '\n' && json.size() == maxPartialLine) {
            reportLine(jsonEl, json);
            json = "";
        }
        json += ofToString(lastChar);
        if (lastChar == '\n') {
            reportLine(jsonEl, json);
            json = "";
        }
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
