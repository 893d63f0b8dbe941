/*
 * Free functions that pass graphics settings on to one renderer shared by the whole program. Set
 * it before asking for defaults, background or blending, since those calls dereference it.
 */
#include "ofGraphics.h"

#include <GLFW/glfw3.h>

#include "ofGLRenderer.h"

namespace {
ofPtr<ofGLRenderer> currentRenderer;
}

void ofSetCurrentRenderer(ofPtr<ofGLRenderer> renderer) { currentRenderer = std::move(renderer); }

ofPtr<ofGLRenderer> ofGetCurrentRenderer() { return currentRenderer; }

void ofSetupGraphicDefaults() { currentRenderer->setupGraphicDefaults(); }

void ofBackground(int brightness, int alpha) {
    // Maps 0..255 to 0..1, so 51 becomes 0.2 and 255 becomes 1.
    const float level = static_cast<float>(brightness) / 255;
    currentRenderer->background({level, level, level, static_cast<float>(alpha) / 255});
}

// Drivers that cannot set the swap interval ignore the request.
void ofSetVerticalSync(bool enabled) { glfwSwapInterval(enabled ? 1 : 0); }

void ofEnableAlphaBlending() { currentRenderer->enableAlphaBlending(); }
