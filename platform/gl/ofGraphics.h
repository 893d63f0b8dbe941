// The current renderer and the graphics settings the platform applies once
// the window's context is ready.
#pragma once

#include "ofConstants.h"

class ofGLRenderer;

void ofSetCurrentRenderer(ofPtr<ofGLRenderer> renderer);
ofPtr<ofGLRenderer> ofGetCurrentRenderer();

void ofSetupGraphicDefaults();
void ofBackground(int brightness, int alpha);
void ofSetVerticalSync(bool enabled);
void ofEnableAlphaBlending();
