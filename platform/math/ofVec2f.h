// A two-component float vector: the position an input record carries.
#pragma once

class ofVec2f {
public:
    ofVec2f() = default;
    ofVec2f(float xValue, float yValue) : x(xValue), y(yValue) {}
    float x = 0;
    float y = 0;
};
