/*
 * Collects bytes from the serial port during update and reports each finished line as JSON;
 * drawing and the input handlers do nothing.
 */
#pragma once

#include "ofMain.h"
#include "ofxJSON.h"

class ofApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    void windowResized(int w, int h) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    ofSerial serial;
    char lastChar;
    ofxJSONElement jsonEl;
    /* The line in progress, emptied once it is reported, at its line feed or its size bound. */
    std::string json;
};
