// A private X server with the platform's window open on it and its input
// callbacks connected, for tests that need GLFW's X display, real input or
// the window's close request. Started once per test process, on first use,
// and stopped at the process's end; a test skips with failure() as its
// reason when it could not be had.
#pragma once

#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"

extern char** environ;

class XvfbWindow {
public:
    static XvfbWindow& get() {
        static XvfbWindow shared;
        return shared;
    }

    XvfbWindow(const XvfbWindow&) = delete;
    XvfbWindow& operator=(const XvfbWindow&) = delete;

    // Empty once the window is open.
    const std::string& failure() const { return why; }

    GLFWwindow* window() const { return ofGetWindowPtr()->getGLFWWindow(); }

private:
    XvfbWindow() {
        const std::string display = startServer();
        if (display.empty()) {
            return;
        }
        // Our own server, whatever DISPLAY the tests were started with: its
        // keyboard map is the default one the tests expect.
        setenv("DISPLAY", display.c_str(), 1);
        ofSetupOpenGL(1024, 768, OF_WINDOW);
        ofGetWindowPtr()->initializeWindow();
    }

    ~XvfbWindow() {
        if (server > 0) {
            // The connection goes before the server does.
            glfwTerminate();
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    // The display name of a new server, or empty with why set.
    std::string startServer() {
        int announce[2];
        if (pipe(announce) != 0) {
            why = "no pipe for Xvfb to announce its display on";
            return {};
        }
        fcntl(announce[0], F_SETFD, FD_CLOEXEC);
        // Without a display number, Xvfb takes the first free one and writes it to the fd.
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(announce[1]), "-nolisten",
                                         "tcp", "-screen", "0", "1280x1024x24"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(announce[1]);
        if (spawned != 0) {
            server = -1;
            close(announce[0]);
            why = spawned == ENOENT ? "Xvfb is not installed" : "Xvfb could not be started";
            return {};
        }
        std::string number;
        char c = 0;
        pollfd ready{announce[0], POLLIN, 0};
        while (poll(&ready, 1, 10000) == 1 && read(announce[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(announce[0]);
        if (number.empty()) {
            why = "Xvfb did not announce a display within 10 s";
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            server = -1;
            return {};
        }
        return ":" + number;
    }

    pid_t server = -1;
    std::string why;
};
