#include <gtest/gtest.h>
#include "ofLog.h"
TEST(ofLog, placeholder) { SUCCEED(); }
