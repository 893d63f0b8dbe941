// The fixed-function OpenGL renderer: viewport, clearing to the background
// colour and the default screen projection of every frame.
#pragma once

class ofGLRenderer {
public:
    struct Color {
        float r, g, b, a;
    };

    void viewport(int width, int height);
    void setupScreen(int width, int height);
    void clear();

    // Sets the background colour and clears colour and depth to it at once.
    void background(const Color& color);
    bool bClearBg() const { return bBackgroundAuto; }

    void setupGraphicDefaults();
    void enableAlphaBlending();

private:
    // Until the graphics defaults are set, the window clears to opaque white.
    Color bgColor{1, 1, 1, 1};
    bool bBackgroundAuto = true;
};
