// Actions that take time: each interpolates from the state it found at its start and sets the
// target value exactly at t = 1.
#include <cmath>
#include "engine/Action.h"
#include "engine/Node.h"

namespace eng {
namespace {

// At t = 1 it returns b itself, since a + (b - a) can miss b by a rounding error.
float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    // Rounds to the nearest value instead of truncating: 0 to 255 at t = 0.5 gives 127.5, stored
    // as 128. The result fits a byte as long as t is not negative.
    return t >= 1 ? b : uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
}

class Delay final : public FiniteTimeAction {
public:
    using FiniteTimeAction::FiniteTimeAction;
    // Changes nothing on the node; the duration alone makes a sequence wait.
    void update(float) override {}
};

// Moves and jumps stack: if something else moved the node meanwhile, that offset is kept.
// The "to" forms aim at `end` and land on it exactly when nothing else moved the node.
class MoveBy : public FiniteTimeAction {
public:
    // v fills both delta_ and end_ because its meaning depends on absolute: an offset for the "by"
    // forms, a destination for the "to" forms, whose delta_ is worked out at the start.
    MoveBy(float d, Vec2 v, bool absolute) : FiniteTimeAction(d), delta_(v), end_(v), absolute_(absolute) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        // previous_ holds the position this action last set, so update() can tell a foreign move
        // from its own.
        start_ = previous_ = target->getPosition();
        if (absolute_) delta_ = end_ - start_;
    }
    void update(float t) override {
        const Vec2 now = target_->getPosition();
        // If the node is where this action left it, end_ is used directly, without the rounding of
        // start_ plus delta_.
        if (absolute_ && t >= 1 && now == previous_) {
            previous_ = end_;
        } else {
            // Any foreign offset moves the whole path. With start 0, delta 20 and t = 0.5,
            // previous_ is 10; if the node is then found at 15, start_ becomes 5, and t = 0.75
            // gives 5 + 15 = 20. This also lets two moves run side by side, each taking the
            // other's shift as an offset.
            start_ += now - previous_;
            previous_ = start_ + offsetAt(t);
        }
        target_->setPosition(previous_);
    }
    void shiftPositions(Vec2 d) override {
        // The target moved by d (and with it start and path, by the stacking above); a "to"
        // form's end moves too.
        if (absolute_) end_ += d;
    }

protected:
    virtual Vec2 offsetAt(float t) const { return delta_ * t; }
    Vec2 delta_, end_;
    Vec2 start_, previous_;
    bool absolute_;
};

// Replaces just the path through offsetAt(); the start, stacking and exact landing come from
// MoveBy.
class JumpBy final : public MoveBy {
public:
    JumpBy(float d, Vec2 v, float height, int jumps, bool absolute)
        : MoveBy(d, v, absolute), height_(height), jumps_(jumps > 0 ? jumps : 1) {}

private:
    Vec2 offsetAt(float t) const override {
        if (t >= 1) return delta_;
        // The position within the current hop, 0 to 1. With 2 jumps, t = 0.25 gives 0.5, where the
        // lift equals height_, and t = 0.5 gives 0, the first landing.
        const float frac = std::fmod(t * float(jumps_), 1.0f);
        const float lift = height_ * 4 * frac * (1 - frac);  // a parabola per hop, 0 at each landing
        return {delta_.x * t, delta_.y * t + lift};
    }
    float height_;
    int jumps_;
};

class ScaleTo final : public FiniteTimeAction {
public:
    ScaleTo(float d, float sx, float sy, bool relative)
        : FiniteTimeAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
        // The relative end is computed at each start, so a scaleBy of 2 repeated twice takes a
        // scale of 1 to 2 and then 4.
        endX_ = relative_ ? startX_ * sx_ : sx_;
        endY_ = relative_ ? startY_ * sy_ : sy_;
    }
    void update(float t) override { target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t)); }

private:
    float sx_, sy_;
    bool relative_;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class RotateTo final : public FiniteTimeAction {
public:
    RotateTo(float d, float degrees, bool relative) : FiniteTimeAction(d), degrees_(degrees), relative_(relative) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        start_ = target->getRotation();
        if (relative_) {
            end_ = start_ + degrees_;
            // Not reduced to a half turn, so a rotateBy of 720 really spins twice.
            diff_ = degrees_;
        } else {
            end_ = degrees_;
            // The short way round, as a dial would turn.
            diff_ = std::remainder(degrees_ - start_, 360.0f);
        }
    }
    // The last update writes end_, not start_ + diff_, so the turn from 350 ends at 10 and not at
    // 370.
    void update(float t) override { target_->setRotation(t >= 1 ? end_ : start_ + diff_ * t); }

private:
    float degrees_;
    bool relative_;
    float start_ = 0, end_ = 0, diff_ = 0;
};

// Interpolates one property from its value at the start to `end`; P says how to read,
// write and mix it.
template <class P>
class PropertyTo final : public FiniteTimeAction {
public:
    using Value = typename P::Value;
    PropertyTo(float d, Value end) : FiniteTimeAction(d), end_(end) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        // Read at the start, not at construction, so a fade or tint continues from whatever
        // earlier actions left.
        start_ = P::get(*target);
    }
    void update(float t) override { P::set(*target_, P::mix(start_, end_, t)); }

private:
    Value end_;
    Value start_{};
};

struct OpacityProperty {
    using Value = uint8_t;
    static Value get(const Node& n) { return n.getOpacity(); }
    static void set(Node& n, Value v) { n.setOpacity(v); }
    static Value mix(Value a, Value b, float t) { return lerpByte(a, b, t); }
};

struct ColorProperty {
    using Value = Color3B;
    static Value get(const Node& n) { return n.getColor(); }
    static void set(Node& n, Value v) { n.setColor(v); }
    // Each channel is mixed and rounded separately, and all three reach b exactly at t = 1.
    static Value mix(Value a, Value b, float t) {
        return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t)};
    }
};

using FadeTo = PropertyTo<OpacityProperty>;
using TintTo = PropertyTo<ColorProperty>;

class Blink final : public FiniteTimeAction {
public:
    // A count below 1 becomes 1, which keeps the slice division in update() away from zero.
    Blink(float d, int times) : FiniteTimeAction(d), times_(times > 0 ? times : 1) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        original_ = target->isVisible();
    }
    void update(float t) override {
        if (t >= 1) {
            target_->setVisible(original_);
            return;
        }
        // Each of the `times` slices is hidden for its first half and shown for the second.
        const float slice = 1.0f / float(times_);
        const float m = std::fmod(t, slice);
        // The first half shows the opposite of original_, so a node that began hidden flashes on
        // instead. With 2 times a slice is 0.5: t = 0.1 is flipped, t = 0.3 is back to the
        // original.
        target_->setVisible(m > slice / 2 ? original_ : !original_);
    }
    // An action stopped in a flipped half would otherwise leave the node with the wrong
    // visibility. target_ is null if the action was not started.
    void stop() override {
        if (target_) target_->setVisible(original_);
    }

private:
    int times_;
    bool original_ = true;
};

}  // namespace

namespace act {

FiniteActionPtr delay(float d) { return std::make_unique<Delay>(d); }
// The last argument selects the "to" form; moveBy and the jumps share the same class through this
// flag.
FiniteActionPtr moveTo(float d, Vec2 pos) { return std::make_unique<MoveBy>(d, pos, true); }
FiniteActionPtr moveBy(float d, Vec2 delta) { return std::make_unique<MoveBy>(d, delta, false); }
FiniteActionPtr jumpTo(float d, Vec2 pos, float height, int jumps) {
    return std::make_unique<JumpBy>(d, pos, height, jumps, true);
}
FiniteActionPtr jumpBy(float d, Vec2 delta, float height, int jumps) {
    return std::make_unique<JumpBy>(d, delta, height, jumps, false);
}
FiniteActionPtr scaleTo(float d, float s) { return std::make_unique<ScaleTo>(d, s, s, false); }
FiniteActionPtr scaleTo(float d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy, false); }
FiniteActionPtr scaleBy(float d, float s) { return std::make_unique<ScaleTo>(d, s, s, true); }
FiniteActionPtr scaleBy(float d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy, true); }
FiniteActionPtr rotateTo(float d, float degrees) { return std::make_unique<RotateTo>(d, degrees, false); }
FiniteActionPtr rotateBy(float d, float degrees) { return std::make_unique<RotateTo>(d, degrees, true); }
// Fades from the node's current opacity, so a node already at 255 shows no change; it is not set
// to 0 first.
FiniteActionPtr fadeIn(float d) { return std::make_unique<FadeTo>(d, 255); }
FiniteActionPtr fadeOut(float d) { return std::make_unique<FadeTo>(d, 0); }
FiniteActionPtr fadeTo(float d, uint8_t opacity) { return std::make_unique<FadeTo>(d, opacity); }
FiniteActionPtr tintTo(float d, Color3B color) { return std::make_unique<TintTo>(d, color); }
FiniteActionPtr blink(float d, int times) { return std::make_unique<Blink>(d, times); }

}  // namespace act
}  // namespace eng
