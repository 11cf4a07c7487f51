#pragma once
// Actions change a node over time. Each is evaluated from its elapsed time, and a step hands
// back the time it did not use, so a chain of actions ends exactly at the sum of its durations.
// Finite actions end exactly at their target value on the frame they complete.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>
#include "engine/Ease.h"
#include "engine/Geometry.h"

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;

    /// Binds the action to `target` and rewinds it.
    virtual void startWithTarget(Node* target);
    /// Advances by `dt` seconds; returns the part of `dt` not used (non-zero only once done).
    virtual double step(double dt) = 0;
    /// Called once when the action finishes or is stopped.
    virtual void stop() {}
    bool isDone() const { return done_; }
    /// Seconds; 0 for instant actions, infinity for repeatForever.
    virtual double getDuration() const = 0;
    /// The layout moved the target by `d`: places the action aims at (a move's end, a place)
    /// move with it. Relative actions and the rest are unchanged.
    virtual void shiftPositions(Vec2 d) { (void)d; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Bookkeeping of the node's action list.
    bool isStopped() const { return stopped_; }
    void markStopped() { stopped_ = true; }
    uint64_t bornPhase() const { return bornPhase_; }
    void setBornPhase(uint64_t p) { bornPhase_ = p; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;

private:
    int tag_ = -1;
    bool stopped_ = false;
    uint64_t bornPhase_ = 0;
};

/// An action with a fixed duration, described by update(t) for t in [0,1].
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(double duration) : duration_(duration > 0 ? duration : 0) {}
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getDuration() const override { return duration_; }
    /// Sets the state for normalised time t (1 = the end state exactly).
    virtual void update(float t) = 0;
    /// The same in seconds from the start; composites override it to keep full precision.
    /// At time == duration leaves update(1) exactly.
    virtual void updateTime(double time);
    double elapsed() const { return elapsed_; }

    /// Times closer than this count as reached, so float frame times do not cost a frame.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    double duration_;
    double elapsed_ = 0;
};

using ActionPtr = std::unique_ptr<Action>;
using FiniteActionPtr = std::unique_ptr<FiniteTimeAction>;

/// Factories for every action the scenes use. Each returns a fresh action for one node.
namespace act {

FiniteActionPtr delay(float duration);
FiniteActionPtr call(std::function<void()> fn);
FiniteActionPtr moveTo(float duration, Vec2 pos);
FiniteActionPtr moveBy(float duration, Vec2 delta);
/// A parabolic jump `jumps` times with peak `height` above the straight line.
FiniteActionPtr jumpTo(float duration, Vec2 pos, float height, int jumps);
FiniteActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
FiniteActionPtr place(Vec2 pos);
FiniteActionPtr scaleTo(float duration, float s);
FiniteActionPtr scaleTo(float duration, float sx, float sy);
FiniteActionPtr scaleBy(float duration, float s);
FiniteActionPtr scaleBy(float duration, float sx, float sy);
FiniteActionPtr rotateTo(float duration, float degrees);
FiniteActionPtr rotateBy(float duration, float degrees);
FiniteActionPtr fadeIn(float duration);
FiniteActionPtr fadeOut(float duration);
FiniteActionPtr fadeTo(float duration, uint8_t opacity);
FiniteActionPtr tintTo(float duration, Color3B color);
/// Toggles visibility `times` times over the duration; ends with the visibility it began with.
FiniteActionPtr blink(float duration, int times);
FiniteActionPtr show();
FiniteActionPtr hide();
FiniteActionPtr toggleVisibility();
/// Removes the target from its parent (with cleanup) when reached.
FiniteActionPtr removeSelf();
FiniteActionPtr repeat(FiniteActionPtr action, unsigned times);
ActionPtr repeatForever(FiniteActionPtr action);
FiniteActionPtr sequence(std::vector<FiniteActionPtr> actions);
FiniteActionPtr spawn(std::vector<FiniteActionPtr> actions);
inline FiniteActionPtr together(std::vector<FiniteActionPtr> actions) { return spawn(std::move(actions)); }
FiniteActionPtr ease(EaseType type, FiniteActionPtr action, float period = 0.3f);

/// The actions as a vector, for the variadic forms below.
template <class... A>
std::vector<FiniteActionPtr> list(FiniteActionPtr first, A&&... rest) {
    std::vector<FiniteActionPtr> v;
    v.reserve(1 + sizeof...(rest));
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return v;
}
template <class... A>
FiniteActionPtr sequence(FiniteActionPtr first, A&&... rest) {
    return sequence(list(std::move(first), std::forward<A>(rest)...));
}
template <class... A>
FiniteActionPtr spawn(FiniteActionPtr first, A&&... rest) {
    return spawn(list(std::move(first), std::forward<A>(rest)...));
}
template <class... A>
FiniteActionPtr together(FiniteActionPtr first, A&&... rest) {
    return spawn(list(std::move(first), std::forward<A>(rest)...));
}

}  // namespace act
}  // namespace eng
