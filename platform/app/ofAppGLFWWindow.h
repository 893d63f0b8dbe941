// The platform's window over GLFW: creation with the platform's framebuffer
// hints and icon, the run loop with its per-pass frame, and the GLFW
// callbacks that turn window input into platform notifications.
#pragma once

struct GLFWwindow;

class ofAppGLFWWindow {
public:
    // Installs the GLFW error callback, so every GLFW error from here on is logged.
    ofAppGLFWWindow();
    ~ofAppGLFWWindow();
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    // Starts GLFW and opens the window, shown with its icon and its context
    // current. Only the windowed mode is built. False, after the error lines,
    // when GLFW cannot start or the window cannot be created.
    bool setupOpenGL(int w, int h, int screenMode);

    // Connects the input and window callbacks.
    void initializeWindow();

    // Fires setup once, then update and a frame per pass until the window is
    // asked to close or an exit is requested; then destroys the window and
    // ends GLFW.
    void runAppViaInfiniteLoop();

    // Asks the window to close; the loop ends after the current pass.
    void windowShouldClose();

    GLFWwindow* getGLFWWindow() const { return windowP; }

    static void error_cb(int errorCode, const char* description);
    static void mouse_cb(GLFWwindow* window, int button, int state, int mods);
    static void motion_cb(GLFWwindow* window, double x, double y);
    static void keyboard_cb(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void focus_cb(GLFWwindow* window, int focused);
    static void resize_cb(GLFWwindow* window, int w, int h);
    static void exit_cb(GLFWwindow* window);
    static void scroll_cb(GLFWwindow* window, double x, double y);
    static void drop_cb(GLFWwindow* window, int count, const char** paths);

private:
    void display();
    void setWindowIcon();

    // The window whose callbacks GLFW is calling; GLFW gives no context of ours.
    static ofAppGLFWWindow* instance;

    GLFWwindow* windowP = nullptr;
    int samples = 4;
    int pixelScreenCoordScale = 1;
    bool buttonPressed = false;
    int buttonInUse = 0;
    // Set while GLFW releases the keys held when the focus was lost.
    bool releasingHeldKeys = false;
};
