// The platform's core events and the ofNotify* functions through which the
// window and the run loop fire them. The notifications keep the last pointer
// position, which presses, releases and drops are reported at.
#pragma once

#include "ofEvent.h"
#include "ofEventArgs.h"

class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofEntryEventArgs> windowEntered;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofMessage> messageEvent;
    ofEvent<ofDragInfo> fileDragEvent;
};

ofCoreEvents& ofEvents();

void ofNotifySetup();
void ofNotifyUpdate();
void ofNotifyDraw();
void ofNotifyExit();

void ofNotifyKeyPressed(int key, int keycode, int scancode, unsigned int codepoint);
void ofNotifyKeyReleased(int key, int keycode, int scancode, unsigned int codepoint);
void ofNotifyMouseMoved(int x, int y);
void ofNotifyMouseDragged(int x, int y, int button);
void ofNotifyMousePressed(int x, int y, int button);
void ofNotifyMouseReleased(int x, int y, int button);
void ofNotifyWindowResized(int width, int height);
void ofNotifyDragEvent(ofDragInfo info);
void ofSendMessage(ofMessage message);

int ofGetMouseX();
int ofGetMouseY();
