// The board's line settings flag by flag, as the serial tests check them:
// what the port sets, clears and leaves as the device had it.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>

enum class After { Set, Cleared, LeftAlone };

struct FlagRow {
    const char* name;
    tcflag_t termios::*group;
    tcflag_t flag;
    After after;
};

// The line settings flag by flag; a pseudo-terminal itself keeps CREAD and
// CS8 on and PARENB off, so only a real UART, or the settings the port asks
// the C library for, show those three changing.
const FlagRow flagRows[] = {
    {"CLOCAL", &termios::c_cflag, CLOCAL, After::Set},
    {"CREAD", &termios::c_cflag, CREAD, After::Set},
    {"PARENB", &termios::c_cflag, PARENB, After::Cleared},
    {"CSTOPB", &termios::c_cflag, CSTOPB, After::Cleared},
    {"HUPCL", &termios::c_cflag, HUPCL, After::LeftAlone},
    {"CRTSCTS", &termios::c_cflag, CRTSCTS, After::LeftAlone},
    {"IGNBRK", &termios::c_iflag, IGNBRK, After::Cleared},
    {"INLCR", &termios::c_iflag, INLCR, After::Cleared},
    {"IGNCR", &termios::c_iflag, IGNCR, After::Cleared},
    {"ICRNL", &termios::c_iflag, ICRNL, After::Cleared},
    {"IXON", &termios::c_iflag, IXON, After::LeftAlone},
    {"IXOFF", &termios::c_iflag, IXOFF, After::LeftAlone},
    {"ISTRIP", &termios::c_iflag, ISTRIP, After::LeftAlone},
    {"INPCK", &termios::c_iflag, INPCK, After::LeftAlone},
    {"BRKINT", &termios::c_iflag, BRKINT, After::LeftAlone},
    {"OPOST", &termios::c_oflag, OPOST, After::Cleared},
    {"ONLCR", &termios::c_oflag, ONLCR, After::LeftAlone},
    {"ICANON", &termios::c_lflag, ICANON, After::LeftAlone},
    {"ECHO", &termios::c_lflag, ECHO, After::LeftAlone},
    {"ISIG", &termios::c_lflag, ISIG, After::LeftAlone},
    {"IEXTEN", &termios::c_lflag, IEXTEN, After::LeftAlone},
};

inline void expectSameSettings(const termios& actual, const termios& expected) {
    EXPECT_EQ(actual.c_iflag, expected.c_iflag);
    EXPECT_EQ(actual.c_oflag, expected.c_oflag);
    EXPECT_EQ(actual.c_cflag, expected.c_cflag);
    EXPECT_EQ(actual.c_lflag, expected.c_lflag);
    EXPECT_EQ(actual.c_line, expected.c_line);
    EXPECT_EQ(0, std::memcmp(actual.c_cc, expected.c_cc, sizeof actual.c_cc));
    EXPECT_EQ(cfgetispeed(&actual), cfgetispeed(&expected));
    EXPECT_EQ(cfgetospeed(&actual), cfgetospeed(&expected));
}
