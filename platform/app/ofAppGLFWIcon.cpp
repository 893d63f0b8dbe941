#include "ofAppGLFWIcon.h"

#include <cmath>

namespace {

constexpr int iconSize = 32;

// A quill on a rounded ink-blue square: the shaft runs from the bottom-left
// to the top-right corner, with a feathered vane along its upper half.
ofIconImage drawIcon() {
    ofIconImage icon{iconSize, iconSize, std::vector<unsigned char>(iconSize * iconSize * 4)};
    const double c = (iconSize - 1) / 2.0;
    const double radius = 6;
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            unsigned char* px = &icon.rgba[(y * iconSize + x) * 4];
            // Distance outside the rounded square's inner rectangle.
            const double dx = std::fmax(std::fabs(x - c) - (c - radius), 0.0);
            const double dy = std::fmax(std::fabs(y - c) - (c - radius), 0.0);
            if (std::hypot(dx, dy) > radius) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            // Position along the shaft (0 at the nib) and across it.
            const double along = (x + (iconSize - 1 - y)) / std::sqrt(2.0);
            const double across = (x - (iconSize - 1 - y)) / std::sqrt(2.0);
            const double length = (iconSize - 1) * std::sqrt(2.0);
            const bool shaft = std::fabs(across) < 0.9 && along > 5 && along < length - 5;
            const double vaneWidth = 7 * std::sin(std::acos(-1.0) * (along - length / 2) / (length / 2));
            const bool vane = along > length / 2 && across < 0 && -across < vaneWidth;
            if (shaft || vane) {
                px[0] = 245, px[1] = 240, px[2] = 225;
            } else {
                px[0] = 28, px[1] = 52, px[2] = 110;
            }
            px[3] = 255;
        }
    }
    return icon;
}

}  // namespace

const ofIconImage& ofGetBuiltinIcon() {
    static const ofIconImage icon = drawIcon();
    return icon;
}
