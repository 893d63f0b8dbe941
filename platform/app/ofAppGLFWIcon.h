// The platform's built-in window icon, drawn in code.
#pragma once

#include <vector>

struct ofIconImage {
    int width;
    int height;
    std::vector<unsigned char> rgba;  // rows from the top, 4 bytes a pixel
};

const ofIconImage& ofGetBuiltinIcon();
