#include "ofAppGLFWWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "ofAppGLFWIcon.h"
#include "ofAppGLFWKeysX11.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"

#include <iostream>

ofAppGLFWWindow* ofAppGLFWWindow::instance = nullptr;

ofAppGLFWWindow::ofAppGLFWWindow() {
    instance = this;
    glfwSetErrorCallback(error_cb);
}

// By the time the window object goes, the loop has destroyed the GLFW window
// and ended GLFW; nothing is left to do to the display.
ofAppGLFWWindow::~ofAppGLFWWindow() {
    if (instance == this) {
        instance = nullptr;
    }
}

bool ofAppGLFWWindow::setupOpenGL(int w, int h, int) {
    if (!glfwInit()) {
        ofLogError("ofAppGLFWWindow") << "couldn't init GLFW";
        return false;
    }
    // From the first key event the display reads, so that every key the
    // window gets can be looked up under the state of its own event.
    ofKeepX11KeyEvents();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, samples);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

    windowP = glfwCreateWindow(w, h, "", nullptr, nullptr);
    if (!windowP) {
        ofLogError("ofAppGLFWWindow") << "couldn't create GLFW window";
        ofLogError("ofAppGLFWWindow") << "couldn't create window";
        glfwTerminate();
        return false;
    }
    setWindowIcon();
    glfwShowWindow(windowP);
    glfwMakeContextCurrent(windowP);

    // Where the framebuffer has more pixels than the window has screen
    // coordinates, pointer positions and sizes are scaled to pixels.
    int windowW = 0;
    int windowH = 0;
    int framebufferW = 0;
    int framebufferH = 0;
    glfwGetWindowSize(windowP, &windowW, &windowH);
    glfwGetFramebufferSize(windowP, &framebufferW, &framebufferH);
    if (windowW > 0 && framebufferW != windowW) {
        pixelScreenCoordScale = framebufferW / windowW;
    }
    return true;
}

void ofAppGLFWWindow::setWindowIcon() {
    const ofIconImage& icon = ofGetBuiltinIcon();
    GLFWimage image;
    image.width = icon.width;
    image.height = icon.height;
    image.pixels = const_cast<unsigned char*>(icon.rgba.data());
    glfwSetWindowIcon(windowP, 1, &image);
}

void ofAppGLFWWindow::initializeWindow() {
    glfwSetMouseButtonCallback(windowP, mouse_cb);
    glfwSetCursorPosCallback(windowP, motion_cb);
    glfwSetKeyCallback(windowP, keyboard_cb);
    glfwSetWindowFocusCallback(windowP, focus_cb);
    glfwSetWindowSizeCallback(windowP, resize_cb);
    glfwSetWindowCloseCallback(windowP, exit_cb);
    glfwSetScrollCallback(windowP, scroll_cb);
    glfwSetDropCallback(windowP, drop_cb);
}

void ofAppGLFWWindow::runAppViaInfiniteLoop() {
    glfwMakeContextCurrent(windowP);
    ofNotifySetup();
    while (!glfwWindowShouldClose(windowP) && !ofExitRequested()) {
        // A write that failed (a full disk, a full non-blocking pipe) leaves
        // its stream in its error state, which would drop every later line;
        // each pass starts with both streams writable again. Only here, not
        // after each write: a write cut short by a termination signal keeps
        // its stream failed for the rest of the pass, which then cannot block
        // again on the same stalled output before this test ends the loop.
        std::cout.clear();
        std::cerr.clear();
        ofNotifyUpdate();
        display();
    }
    glfwDestroyWindow(windowP);
    windowP = nullptr;
    glfwTerminate();
}

void ofAppGLFWWindow::display() {
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(windowP, &width, &height);
    renderer.viewport(width, height);
    if (renderer.bClearBg()) {
        renderer.clear();
    }
    renderer.setupScreen(width, height);
    ofNotifyDraw();
    glfwSwapBuffers(windowP);
    glfwPollEvents();
}

void ofAppGLFWWindow::windowShouldClose() {
    if (windowP) {
        glfwSetWindowShouldClose(windowP, GLFW_TRUE);
    }
}

void ofAppGLFWWindow::error_cb(int errorCode, const char* description) {
    ofLogError("ofAppGLFWWindow") << errorCode << ": " << description;
}

void ofAppGLFWWindow::resize_cb(GLFWwindow*, int w, int h) {
    const int scale = instance->pixelScreenCoordScale;
    ofNotifyWindowResized(w * scale, h * scale);
}

// GLFW has already set the close flag that the loop tests.
void ofAppGLFWWindow::exit_cb(GLFWwindow*) {}
