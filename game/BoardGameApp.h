#pragma once
// The application object: sets up the view and the layout facts every scene uses, runs the
// splash, and pauses sound and drops a running room when the game leaves the foreground.
#include <vector>

/// What the graphics context is asked for (8-bit colour and alpha, 24-bit depth, 8-bit stencil).
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class BoardGameApp {
public:
    BoardGameApp() = default;

    GLContextAttrs initGLContextAttrs() const { return {}; }
    /// Runs once when launching has finished; true on success.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    bool musicWasPlaying = false;
    bool roomWasStarted = false;
    /// Effects the background paused; the return resumes these and no others, so an effect
    /// paused by a pause dialog stays paused until the dialog closes.
    std::vector<int> effectsWerePlaying;
};
