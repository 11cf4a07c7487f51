/*
 * Runs frames, swaps scenes and maps design units to window pixels. A tick leads to step, which
 * runs the frame hooks, the transition and the scheduler under a TraversalGuard; buildDrawList
 * then reads the resulting state without changing it. A scene asked for while a guard is active
 * waits in pending_ until applyPendingScene hands it to setScene. During a fade running_ already
 * holds the incoming scene and outgoing_ the old one, so a non-null outgoing_ is what marks a
 * transition.
 */
#include "engine/Director.h"
#include <algorithm>
#include "engine/Log.h"
#include "engine/Relayout.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace eng {

namespace {
bool g_tornDown = false;
Director* g_current = nullptr;  // set only by tests that run several devices in one process
// Address of the process's own director, so that the destructor can tell it from one installed
// with setCurrent; only the former sets g_tornDown.
const Director* g_own = nullptr;
constexpr double kEpsilon = 1e-6;

Director& own() {
    static Director d;
    g_own = &d;
    return d;
}
}  // namespace

Director& Director::get() { return g_current ? *g_current : own(); }

void Director::setCurrent(Director* d) { g_current = d; }

Director* Director::instance() { return g_tornDown ? nullptr : &get(); }

Director::Director() : input_(std::make_unique<Input>()), scheduler_(std::make_unique<Scheduler>()) {}

Director::~Director() {
    // Nodes destroyed from here on must not reach back into a half-destroyed director (the
    // process's own, at exit; another is made current by its owner while it goes).
    if (this == g_own) g_tornDown = true;
    // Reset here rather than left to member destruction, so g_tornDown is already set when the
    // nodes of the process's own director go, and input_ and scheduler_ still exist.
    pending_.reset();
    outgoing_.reset();
    running_.reset();
}

void Director::reset() {
    Director& d = get();
    d.clearState();
}

// nextHookId_ keeps counting through a reset, so an id handed out earlier cannot remove a hook
// added later.
void Director::clearState() {
    if (input_->keyboardDelegate()) input_->detachKeyboard(input_->keyboardDelegate());
    {
        TraversalGuard guard;
        hasPending_ = false;
        if (outgoing_) outgoing_->exitTree();
        if (running_) running_->exitTree();
    }
    pending_.reset();
    outgoing_.reset();
    running_.reset();
    // Replaced only after the scenes are gone: node destructors that reach for the scheduler or
    // input still find the old ones.
    scheduler_ = std::make_unique<Scheduler>();
    input_ = std::make_unique<Input>();
    fadeTotal_ = fadeElapsed_ = 0;
    hooks_.clear();
    resizeHooks_.clear();
    minVisibleWidth_ = 0;
    overlay_ = nullptr;
    skipArrived_ = nullptr;
    skipping_ = false;
    windowW_ = int(kDesignWidth);
    windowH_ = int(kDesignHeight);
    frameInterval_ = 1.0f / 60;
    frames_ = 0;
    totalTime_ = 0;
    animating_ = true;
    ended_ = false;
}

// ---- window and design space ----

void Director::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("director: ignoring window size %dx%d", width, height);
        return;
    }
    if (width == windowW_ && height == windowH_) return;
    const Size before = getWinSize();
    windowW_ = width;
    windowH_ = height;
    followVisibleSize(before);
}

void Director::setMinimumVisibleWidth(float width) {
    // Written as a negation so that NaN is refused along with negative widths.
    if (!(width >= 0)) {
        log("director: ignoring minimum visible width %.1f", width);
        return;
    }
    const Size before = getWinSize();
    minVisibleWidth_ = width;
    followVisibleSize(before);
}

int Director::addResizeHook(std::function<void(Size, Size)> hook) {
    const int id = nextHookId_++;
    resizeHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeResizeHook(int id) {
    std::erase_if(resizeHooks_, [id](const auto& h) { return h.first == id; });
}

// Compares visible areas, not window sizes: with no minimum width, going from 1366x768 to
// 2732x1536 leaves 1366x768 design units visible, so no hook runs and nothing is laid out.
void Director::followVisibleSize(Size before) {
    const Size after = getWinSize();
    if (before.width == after.width && before.height == after.height) return;
    const auto hooks = resizeHooks_;  // a hook may add or remove hooks
    for (const auto& h : hooks)
        if (h.second) h.second(before, after);
    TraversalGuard guard;  // nodes are only moved, but callbacks of theirs must not delete any now
    for (Scene* scene : {running_.get(), outgoing_.get(), pending_.get()})
        if (scene) relayoutTree(*scene, before, after);
}

// Uses the same test as getWinSize, and the two must stay in step. With a minimum width of 1024, a
// 600x900 window would show only 512 units at the height's scale, so the scale becomes 600/1024
// and the visible area 1024x1536.
float Director::getDesignScale() const {
    const float byHeight = float(windowH_) / design_.height;
    if (minVisibleWidth_ > 0 && float(windowW_) / byHeight < minVisibleWidth_) return float(windowW_) / minVisibleWidth_;
    return byHeight;
}

Size Director::getWinSize() const {
    const float byHeight = float(windowH_) / design_.height;
    // Exactly the design height whenever the height sets the scale.
    if (minVisibleWidth_ > 0 && float(windowW_) / byHeight < minVisibleWidth_)
        return {minVisibleWidth_, float(windowH_) * minVisibleWidth_ / float(windowW_)};
    return {float(windowW_) / byHeight, design_.height};
}

// Flips y: design y 0 lands on the window's bottom edge, pixel row windowH_. windowToDesign is the
// exact inverse.
Transform Director::designToWindow() const {
    const float s = getDesignScale();
    return {s, 0, 0, -s, 0, float(windowH_)};
}

Vec2 Director::windowToDesign(Vec2 pixel) const {
    const float s = getDesignScale();
    return {pixel.x / s, (float(windowH_) - pixel.y) / s};
}

// ---- scenes ----

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) log("director: runWithScene while a scene runs; replacing it");
    replaceScene(std::move(scene), 0);
}

void Director::replaceScene(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene), 0); }

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeDuration, Color3B color) {
    if (!scene) {
        log("director: replaceScene with no scene");
        return;
    }
    if (TraversalGuard::active()) {  // the caller may be a node of the scene going away
        // A second request before the guard ends overwrites the first, whose scene is destroyed
        // without ever entering.
        pending_ = std::move(scene);
        pendingFade_ = fadeDuration;
        pendingColor_ = color;
        hasPending_ = true;
        return;
    }
    setScene(std::move(scene), fadeDuration, color);
}

void Director::applyPendingScene() {
    if (!hasPending_ || TraversalGuard::active()) return;
    // Cleared before setScene, whose own guards call back here when they end and would otherwise
    // apply the moved-out pointer.
    hasPending_ = false;
    setScene(std::move(pending_), pendingFade_, pendingColor_);
}

// Without a fade the old scene exits and is destroyed before the new one enters; with a fade the
// new one enters first and the old one lives on until finishTransition.
void Director::setScene(std::unique_ptr<Scene> scene, float fade, Color3B color) {
    if (outgoing_) finishTransition();  // a newer replacement cuts the running fade short
    input_->clearTouches();
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(scene);
    if (old && fade > 0) {
        outgoing_ = std::move(old);
        fadeTotal_ = fade;
        fadeElapsed_ = 0;
        fadeColor_ = color;
        input_->setBlocked(true);
        TraversalGuard guard;
        running_->enterTree();
        return;
    }
    {
        TraversalGuard guard;
        if (old) {
            old->exitTree();
            old->cleanup();
        }
    }
    old.reset();
    TraversalGuard guard;
    running_->enterTree();
}

void Director::advanceTransition(float dt) {
    if (!outgoing_) return;
    fadeElapsed_ += dt;
    if (fadeElapsed_ + kEpsilon >= fadeTotal_) finishTransition();
}

// Needs outgoing_ to be set; both callers check it.
void Director::finishTransition() {
    {
        TraversalGuard guard;
        outgoing_->exitTree();
        outgoing_->cleanup();
    }
    outgoing_.reset();
    fadeTotal_ = fadeElapsed_ = 0;
    input_->setBlocked(false);
}

// ---- frame loop ----

void Director::skipAhead(std::function<bool()> arrived, double limit) {
    skipArrived_ = std::move(arrived);
    skipLimit_ = limit;
}

void Director::tick(float dt) {
    if (!animating_ || ended_) return;
    if (!(dt >= 0)) dt = 0;  // also catches NaN
    // Moved to a local so that a skipAhead called during the played frames is kept for the next
    // tick instead of replacing the function in use.
    if (auto arrived = std::move(skipArrived_)) {
        skipArrived_ = nullptr;
        skipping_ = true;
        // The condition is tested before each frame, so one that already holds plays none. A limit
        // of 0.05 at 1/60 s plays at most three frames.
        for (double t = 0; t + kEpsilon < skipLimit_ && !arrived() && !ended_; t += frameInterval_) step(frameInterval_);
        skipping_ = false;
    }
    step(dt);
}

void Director::step(float dt) {
    {
        TraversalGuard guard;
        runningHooks_ = true;
        // A hook added by a running hook goes to the list's end and is called in this same pass.
        for (Hook& h : hooks_)
            if (h.id != 0 && h.fn) h.fn();
        runningHooks_ = false;
        hooks_.remove_if([](const Hook& h) { return h.id == 0; });
        // Comes before the scheduler, so an outgoing scene whose fade ends in this frame has
        // exited before the frame's updates run.
        advanceTransition(dt);
        scheduler_->update(dt);
        ++frames_;
        totalTime_ += dt;
    }  // deferred deletions and a requested scene change happen here
}

void Director::buildDrawList(DrawList& out) const {
    out.clear();
    buildScenes(out);
    // Drawn above every scene and transition (the desktop's toasts).
    if (overlay_) overlay_(out);
}

const Scene* Director::getSceneOnScreen() const {
    return outgoing_ && fadeElapsed_ < fadeTotal_ / 2 ? outgoing_.get() : running_.get();
}

void Director::buildScenes(DrawList& out) const {
    const Scene* shown = getSceneOnScreen();
    if (shown) renderScene(*shown, out);
    if (!outgoing_) return;
    // First half: the old scene darkens; second half: the new one lightens.
    const float half = fadeTotal_ / 2;
    // Opacity of the fade colour. For a 1 s fade it is 0.5 (alpha 128) at 0.25 s, 1 at 0.5 s where
    // the scenes swap unseen, and 0.5 again at 0.75 s.
    float cover;
    if (shown == outgoing_.get()) {
        cover = half > 0 ? fadeElapsed_ / half : 1;
    } else {
        cover = half > 0 ? 1 - (fadeElapsed_ - half) / half : 0;
    }
    cover = std::clamp(cover, 0.0f, 1.0f);
    const Color4B c{fadeColor_.r, fadeColor_.g, fadeColor_.b, uint8_t(cover * 255 + 0.5f)};
    appendQuad(out, designToWindow(), {0, 0, getWinSize().width, getWinSize().height}, 0, {}, c);
}

int Director::addFrameHook(std::function<void()> hook) {
    // The counter is shared with the resize hooks and starts at 1, leaving 0 free to mark a
    // removed frame hook.
    const int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void Director::removeFrameHook(int id) {
    if (id == 0) return;
    // Only marked here, since a hook may remove itself and erasing it would destroy the function
    // being run; step erases the marked ones after its loop.
    for (Hook& h : hooks_)
        if (h.id == id) h.id = 0;
    if (!runningHooks_) hooks_.remove_if([](const Hook& h) { return h.id == 0; });
}

}  // namespace eng
