#pragma once
// The director: one per process. Holds the running scene, the design resolution (1366 x 768,
// fixed height), the virtual clock that drives the scheduler, scene transitions and input.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Scheduler.h"
#include "engine/Transform.h"
#include "engine/View.h"

namespace eng {

class Scene;
struct DrawList;

class Director {
public:
    static constexpr float kDesignWidth = 1366, kDesignHeight = 768;

    static Director& get();
    /// The director, or null while it is being torn down at exit.
    static Director* instance();
    /// Drops every scene, timer, action and listener and restores the defaults (tests).
    static void reset();
    /// Tests that play several devices in one process: get() returns `d` from now on, or the
    /// process's own director again when `d` is null. The caller owns `d`, keeps it alive while it
    /// is current, and makes it current while it is destroyed.
    static void setCurrent(Director* d);

    // ---- view, window and design space ----
    /// The current view; null until one is installed.
    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
    /// The frame statistics overlay (drawn by a backend that has one).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    /// Design resolution, 1366 x 768 unless a view sets another; the height is what counts.
    /// A size that is not positive is ignored.
    void setDesignResolution(Size design) {
        if (design.width > 0 && design.height > 0) design_ = design;
    }
    Size getDesignResolution() const { return design_; }

    /// Window size in pixels; the design height fills it unless the window is narrower than the
    /// minimum visible width allows. A change of the visible area calls the resize hooks, then
    /// lays the scenes out again (engine/Relayout.h).
    void setWindowSize(int width, int height);
    /// The narrowest visible area, in design units (0, the default: none). A window of a
    /// narrower shape shows this width and more height instead of cutting its sides off.
    void setMinimumVisibleWidth(float width);
    float getMinimumVisibleWidth() const { return minVisibleWidth_; }
    /// Called with the visible size before and after it changed, before the scenes are laid out
    /// again; returns an id for removal.
    int addResizeHook(std::function<void(Size before, Size after)> hook);
    void removeResizeHook(int id);
    Size getWindowSize() const { return {float(windowW_), float(windowH_)}; }
    /// Window pixels per design unit (window height / design height, or less for a window
    /// narrower than the minimum visible width).
    float getDesignScale() const;
    /// The visible design area: the design height, as wide as the window's aspect allows; at
    /// least the minimum visible width, taller then.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    /// Design space (y up) to window pixels (y down).
    Transform designToWindow() const;
    Vec2 windowToDesign(Vec2 pixel) const;

    // ---- scenes ----
    void runWithScene(std::unique_ptr<Scene> scene);
    /// Takes effect at once, or at the end of the current frame phase / dispatch if one runs.
    void replaceScene(std::unique_ptr<Scene> scene);
    /// The outgoing scene fades to `color` over duration/2, the incoming one fades in over the
    /// rest. The incoming scene enters at the start; the outgoing one exits at the end. Input is
    /// blocked to both meanwhile.
    void replaceScene(std::unique_ptr<Scene> scene, float fadeDuration, Color3B color = {0, 0, 0});
    /// The scene being shown, or the incoming one during a transition.
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    /// The scene a frame drawn now shows: the outgoing one in the first half of a fade.
    const Scene* getSceneOnScreen() const;

    // ---- frame loop ----
    /// One frame: frame hooks, scheduler (updates, timers, actions), transition, deferred
    /// deletions. Does nothing while stopped or ended.
    void tick(float dt);
    /// Draws what the window shows now (with the fade overlay during a transition).
    void buildDrawList(DrawList& out) const;
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// From the next tick on, plays frames at once, undrawn, until `arrived` holds or `limit`
    /// seconds have run; then that tick goes on as usual. An animation skipped so ends exactly
    /// as it would have ended, a frame at a time.
    void skipAhead(std::function<bool()> arrived, double limit);
    /// True while those frames are played (a sound started in them would all come at once).
    bool isSkipping() const { return skipping_; }
    /// Asks the backend to quit.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    void setFrameInterval(float seconds) { frameInterval_ = seconds > 0 ? seconds : frameInterval_; }
    float getFrameInterval() const { return frameInterval_; }
    uint64_t getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    /// Appends drawing above every scene (and the transition fade); null removes it.
    void setOverlay(std::function<void(DrawList&)> overlay) { overlay_ = std::move(overlay); }

    /// Called at the start of every frame on the main thread; returns an id for removal.
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    Scheduler& getScheduler() { return *scheduler_; }
    Input& getInput() { return *input_; }

    // Input injection (design coordinates), forwarded to getInput().
    void touchBegan(int id, Vec2 p) { input_->touchBegan(id, p); }
    void touchMoved(int id, Vec2 p) { input_->touchMoved(id, p); }
    void touchEnded(int id, Vec2 p) { input_->touchEnded(id, p); }
    void touchCancelled(int id, Vec2 p) { input_->touchCancelled(id, p); }
    void keyPressed(KeyCode k) { input_->keyPressed(k); }
    void keyReleased(KeyCode k) { input_->keyReleased(k); }
    void textInput(const std::string& utf8) { input_->textInput(utf8); }

    /// Applies a replaceScene that waited for a traversal to end (called by TraversalGuard).
    void applyPendingScene();

    Director();
    ~Director();

private:
    void setScene(std::unique_ptr<Scene> scene, float fade, Color3B color);
    void advanceTransition(float dt);
    void finishTransition();
    void buildScenes(DrawList& out) const;
    void clearState();
    /// One frame of tick().
    void step(float dt);
    /// Lays every scene out again after the visible size changed from `before`.
    void followVisibleSize(Size before);

    // Declared first so they outlive the scenes destroyed below.
    std::unique_ptr<Input> input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    float pendingFade_ = 0;
    Color3B pendingColor_{0, 0, 0};
    bool hasPending_ = false;
    float fadeTotal_ = 0, fadeElapsed_ = 0;
    Color3B fadeColor_{0, 0, 0};
    struct Hook {
        int id;  // 0: removed, erased when no frame runs the list
        std::function<void()> fn;
    };
    std::list<Hook> hooks_;  // a hook may add hooks while the list runs
    std::vector<std::pair<int, std::function<void(Size, Size)>>> resizeHooks_;
    float minVisibleWidth_ = 0;
    std::function<void(DrawList&)> overlay_;
    std::function<bool()> skipArrived_;
    double skipLimit_ = 0;
    bool skipping_ = false;
    int nextHookId_ = 1;
    bool runningHooks_ = false;
    std::unique_ptr<View> view_;
    Size design_{kDesignWidth, kDesignHeight};
    bool displayStats_ = false;
    int windowW_ = 1366, windowH_ = 768;
    float frameInterval_ = 1.0f / 60;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    bool animating_ = true;
    bool ended_ = false;
};

}  // namespace eng
