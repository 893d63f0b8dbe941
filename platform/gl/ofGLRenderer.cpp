#include "ofGLRenderer.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

void ofGLRenderer::viewport(int width, int height) { glViewport(0, 0, width, height); }

// A perspective view with a 60-degree field of view, placed so that the plane
// z = 0 maps one unit to one pixel, with y growing downward from the top-left.
void ofGLRenderer::setupScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;  // a minimised window has no area to project onto
    }
    const double fieldOfView = 60;
    const double eyeX = width / 2.0;
    const double eyeY = height / 2.0;
    const double pi = std::acos(-1.0);
    const double distance = eyeY / std::tan(pi * fieldOfView / 360);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, double(width) / height, distance / 10, distance * 10);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eyeX, eyeY, distance, eyeX, eyeY, 0, 0, 1, 0);
    glScalef(1, -1, 1);
    glTranslatef(0, static_cast<GLfloat>(-height), 0);
}

void ofGLRenderer::clear() {
    glClearColor(bgColor.r, bgColor.g, bgColor.b, bgColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::background(const Color& color) {
    bgColor = color;
    clear();
}

void ofGLRenderer::setupGraphicDefaults() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void ofGLRenderer::enableAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
