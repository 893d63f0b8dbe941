// A three-component float vector; ofPoint is the platform's name for it.
#pragma once

class ofVec3f {
public:
    ofVec3f() = default;
    ofVec3f(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    float x = 0;
    float y = 0;
    float z = 0;
};

using ofPoint = ofVec3f;
