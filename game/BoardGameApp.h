#pragma once
// The application object: sets up the view and the layout facts every scene uses, runs the
// splash, and pauses sound and drops a running room when the game leaves the foreground.

class BoardGameApp {
public:
    BoardGameApp() = default;

    /// Runs once when launching has finished; true on success.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    bool musicWasPlaying = false;
    bool roomWasStarted = false;
};
