// Start and end of the program: the window request, the hand-over of the
// application to the run loop, the exit callback and the termination signals.
#pragma once

#include "ofBaseApp.h"
#include "ofConstants.h"

class ofAppGLFWWindow;

// Opens the platform's window and makes it ready to draw. When GLFW cannot
// start or the window cannot be created, the process ends here with status 1
// after the error lines: there is nothing an application could run in.
void ofSetupOpenGL(int w, int h, int screenMode);

// Takes ownership of the application and runs the window's loop until the
// window is asked to close or a termination signal arrives.
void ofRunApp(ofBaseApp* OFSA);

// Sets up GLEW and the graphics defaults once the context is current.
void ofGLReadyCallback();

ofAppGLFWWindow* ofGetWindowPtr();

// Set by a caught termination signal; the run loop ends at its next test.
bool ofExitRequested();
