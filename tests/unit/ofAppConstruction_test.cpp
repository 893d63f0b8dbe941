#include "ofApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

TEST(ofAppConstruction, FreshObjectHasNothingOpenAndEmptyState) {
    // Dirty the storage first: the program's value-initialisation must be what zeroes it.
    alignas(ofApp) unsigned char storage[sizeof(ofApp)];
    std::memset(storage, 0xA5, sizeof storage);
    ofApp* app = new (storage) ofApp();
    EXPECT_EQ(app->lastChar, 0);
    EXPECT_EQ(app->json, "");
    EXPECT_TRUE(app->jsonEl.isNull());
    EXPECT_EQ(app->mouseX, 0);
    EXPECT_EQ(app->mouseY, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(app->serial.available(), OF_SERIAL_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofSerial: available(): serial not inited\n");
    app->~ofApp();
}

TEST(ofAppConstruction, DestroyingAnObjectThatNeverRanSetupLogsNothing) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    { std::unique_ptr<ofBaseApp> app(new ofApp()); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
