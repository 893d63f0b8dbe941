// The records that platform events carry to their listeners.
#pragma once

#include <string>
#include <vector>

#include "ofVec2f.h"
#include "ofVec3f.h"

class ofEventArgs {};

class ofEntryEventArgs : public ofEventArgs {
public:
    int state = 0;
};

class ofKeyEventArgs : public ofEventArgs {
public:
    enum Type { Pressed, Released };
    Type type = Pressed;
    int key = 0;         // the platform's key code
    int keycode = 0;     // GLFW's key identity
    int scancode = 0;    // the system's scan code
    unsigned int codepoint = 0;
};

class ofMouseEventArgs : public ofEventArgs, public ofVec2f {
public:
    enum Type { Pressed, Moved, Released, Dragged };
    Type type = Pressed;
    int button = 0;
};

class ofResizeEventArgs : public ofEventArgs {
public:
    int width = 0;
    int height = 0;
};

class ofDragInfo {
public:
    std::vector<std::string> files;
    ofPoint position;
};

class ofMessage : public ofEventArgs {
public:
    explicit ofMessage(std::string text = "") : message(std::move(text)) {}
    std::string message;
};
