// What a piece of code writes to the console, standard output and standard
// error apart, without it reaching the test run's own output.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct ConsoleOutput {
    std::string out;
    std::string err;
};

template <class Code>
ConsoleOutput consoleOutputOf(Code code) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    code();
    ConsoleOutput output;
    output.out = testing::internal::GetCapturedStdout();
    output.err = testing::internal::GetCapturedStderr();
    return output;
}
