#include "ofApp.h"
#include "support/ConsoleCapture.h"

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
    int available = 0;
    ConsoleOutput output = consoleOutputOf([&] { available = app->serial.available(); });
    EXPECT_EQ(available, OF_SERIAL_ERROR);
    EXPECT_EQ(output.err, "[ error ] ofSerial: available(): serial not inited\n");
    app->~ofApp();
}

TEST(ofAppConstruction, DestroyingAnObjectThatNeverRanSetupLogsNothing) {
    ConsoleOutput output = consoleOutputOf([] { std::unique_ptr<ofBaseApp> app(new ofApp()); });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
}
