// Actions that happen at one instant; each fires once per start, whatever composite runs it.
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {
namespace {

// With a duration of 0, updateTime() leads to update(1) whatever time it is given. fired_ limits
// that to one effect per start, and startWithTarget() re-arms it, so a repeated instant fires on
// each lap.
class Instant : public FiniteTimeAction {
public:
    Instant() : FiniteTimeAction(0) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        fired_ = false;
    }
    void update(float) override {
        if (fired_ || !target_) return;
        // Set before fire(), so a callback that leads back into update() does not fire a second
        // time.
        fired_ = true;
        fire(*target_);
    }

protected:
    virtual void fire(Node& target) = 0;

private:
    bool fired_ = false;
};

class Call final : public Instant {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void fire(Node&) override {
        // Calling an empty std::function would throw, so an empty one does nothing here.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class Place final : public Instant {
public:
    explicit Place(Vec2 p) : pos_(p) {}
    void fire(Node& t) override { t.setPosition(pos_); }
    // A shift that arrives before the action fires changes where the node will land.
    void shiftPositions(Vec2 d) override { pos_ += d; }

private:
    Vec2 pos_;
};

enum class Visibility { Show, Hide, Toggle };

class SetVisible final : public Instant {
public:
    explicit SetVisible(Visibility v) : how_(v) {}
    void fire(Node& t) override {
        // Toggle reads the visibility when it fires, not when the action was built, so earlier
        // actions in a sequence count.
        t.setVisible(how_ == Visibility::Show ? true : how_ == Visibility::Hide ? false : !t.isVisible());
    }

private:
    Visibility how_;
};

class RemoveSelf final : public Instant {
public:
    void fire(Node& t) override { t.removeFromParent(true); }
};

}  // namespace

namespace act {

FiniteActionPtr call(std::function<void()> fn) {
    // The empty function is logged but still wrapped, so the caller gets an action that fits into
    // a chain.
    if (!fn) log("action: call with an empty function");
    return std::make_unique<Call>(std::move(fn));
}
FiniteActionPtr place(Vec2 pos) { return std::make_unique<Place>(pos); }
FiniteActionPtr show() { return std::make_unique<SetVisible>(Visibility::Show); }
FiniteActionPtr hide() { return std::make_unique<SetVisible>(Visibility::Hide); }
FiniteActionPtr toggleVisibility() { return std::make_unique<SetVisible>(Visibility::Toggle); }
FiniteActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }

}  // namespace act
}  // namespace eng
