/*
 * Unpacks the records of the core events into plain arguments for the application's operations,
 * and narrows the sound callbacks step by step to their last hook. Parameter types pick the target
 * of each forwarding call, so setup() inside setup(ofEventArgs&) is the other overload, not a
 * recursion. These calls are virtual: an override runs, or else the empty default.
 */
#include "ofBaseApp.h"

// The device ID and tick count end here; code that needs them must override this form.
void ofBaseSoundInput::audioIn(float* input, int bufferSize, int nChannels, int, unsigned long long) {
    audioIn(input, bufferSize, nChannels);
}

void ofBaseSoundInput::audioIn(float* input, int bufferSize, int nChannels) {
    audioReceived(input, bufferSize, nChannels);
}

void ofBaseSoundInput::audioReceived(float*, int, int) {}

void ofBaseSoundOutput::audioOut(float* output, int bufferSize, int nChannels, int, unsigned long long) {
    audioOut(output, bufferSize, nChannels);
}

void ofBaseSoundOutput::audioOut(float* output, int bufferSize, int nChannels) {
    audioRequested(output, bufferSize, nChannels);
}

void ofBaseSoundOutput::audioRequested(float*, int, int) {}

void ofBaseApp::setup(ofEventArgs&) { setup(); }

void ofBaseApp::update(ofEventArgs&) { update(); }

void ofBaseApp::draw(ofEventArgs&) { draw(); }

void ofBaseApp::exit(ofEventArgs&) { exit(); }

void ofBaseApp::windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }

void ofBaseApp::keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }

void ofBaseApp::keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }

// The conversion truncates toward zero: 12.9 gives 12 and -3.7 gives -3.
void ofBaseApp::storeMousePosition(const ofMouseEventArgs& mouse) {
    mouseX = static_cast<int>(mouse.x);
    mouseY = static_cast<int>(mouse.y);
}

void ofBaseApp::mouseMoved(ofMouseEventArgs& mouse) {
    // Stored first, so mouseX and mouseY already agree with the arguments when the handler runs.
    storeMousePosition(mouse);
    mouseMoved(mouseX, mouseY);
}

void ofBaseApp::mouseDragged(ofMouseEventArgs& mouse) {
    storeMousePosition(mouse);
    mouseDragged(mouseX, mouseY, mouse.button);
}

void ofBaseApp::mousePressed(ofMouseEventArgs& mouse) {
    storeMousePosition(mouse);
    mousePressed(mouseX, mouseY, mouse.button);
}

void ofBaseApp::mouseReleased(ofMouseEventArgs& mouse) {
    storeMousePosition(mouse);
    mouseReleased(mouseX, mouseY, mouse.button);
}

void ofBaseApp::windowEntry(ofEntryEventArgs& entry) { windowEntry(entry.state); }

// dragEvent takes the record by value, so what the application changes in it does not reach later
// listeners.
void ofBaseApp::dragged(ofDragInfo& drag) { dragEvent(drag); }

void ofBaseApp::messageReceived(ofMessage& message) { gotMessage(message); }
