// The application base. The platform binds its event-argument forms to the
// core events; each form passes on to the plain operation an application
// overrides, the mouse forms after storing the position in mouseX and mouseY.
#pragma once

#include "ofBaseSoundStream.h"
#include "ofEventArgs.h"

class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    ofBaseApp() = default;
    ~ofBaseApp() override = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int, int) {}

    virtual void keyPressed(int) {}
    virtual void keyReleased(int) {}

    virtual void mouseMoved(int, int) {}
    virtual void mouseDragged(int, int, int) {}
    virtual void mousePressed(int, int, int) {}
    virtual void mouseReleased(int, int, int) {}

    virtual void dragEvent(ofDragInfo) {}
    virtual void gotMessage(ofMessage) {}

    virtual void windowEntry(int) {}

    virtual void setup(ofEventArgs& args);
    virtual void update(ofEventArgs& args);
    virtual void draw(ofEventArgs& args);
    virtual void exit(ofEventArgs& args);
    virtual void windowResized(ofResizeEventArgs& resize);
    virtual void keyPressed(ofKeyEventArgs& key);
    virtual void keyReleased(ofKeyEventArgs& key);
    virtual void mouseMoved(ofMouseEventArgs& mouse);
    virtual void mouseDragged(ofMouseEventArgs& mouse);
    virtual void mousePressed(ofMouseEventArgs& mouse);
    virtual void mouseReleased(ofMouseEventArgs& mouse);
    virtual void windowEntry(ofEntryEventArgs& entry);
    virtual void dragged(ofDragInfo& drag);
    virtual void messageReceived(ofMessage& message);

    int mouseX = 0;
    int mouseY = 0;

private:
    void storeMousePosition(const ofMouseEventArgs& mouse);
};
