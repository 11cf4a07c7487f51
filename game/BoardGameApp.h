#pragma once
// The application object: sets up the view and the layout facts every scene uses, runs the
// splash, and pauses sound and drops a running room when the game leaves the foreground.
#include <vector>

class BoardGameApp {
public:
    BoardGameApp() = default;

    /// Runs once when launching has finished; true on success.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    /// The narrowest visible area a desktop window shows, in design units: a narrower window
    /// shows more height instead, so the match's pause button stands clear of the board.
    static constexpr float kDesktopVisibleWidth = 1164;
    /// Set before launch to kDesktopVisibleWidth on the desktop; 0 keeps the fixed height always.
    float minimumVisibleWidth = 0;

    bool musicWasPlaying = false;
    bool roomWasStarted = false;
    /// Effects the background paused; the return resumes these and no others, so an effect
    /// paused by a pause dialog stays paused until the dialog closes.
    std::vector<int> effectsWerePlaying;
};
