/*
 * Advances actions by elapsed seconds and combines them into sequences, parallel groups, repeats
 * and eased versions. A finite action's step() adds up the frame time and hands the total to
 * updateTime(), which a plain action turns into a fraction for update() and a composite splits
 * among its children in seconds. Composites drive their children through startWithTarget(),
 * updateTime() and stop(), not step(), so a child's own elapsed_ and done_ say nothing about its
 * progress. startWithTarget() has to run before the first step, because it sets the target and
 * rewinds the counters.
 */
#include "engine/Action.h"
#include <algorithm>
#include <limits>
#include "engine/Log.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double FiniteTimeAction::step(double dt) {
    // A finished action hands the whole dt back, so the time can go to whatever comes next.
    if (done_) return dt;
    elapsed_ += dt;
    // With duration_ 1, an elapsed_ of 0.9999995 finishes on this frame and left clamps to 0; an
    // elapsed_ of 1.25 returns 0.25.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        const double left = std::max(0.0, elapsed_ - duration_);
        elapsed_ = duration_;
        // Set before updateTime(), because that call may run a user callback, which then sees
        // isDone() as true.
        done_ = true;
        updateTime(duration_);
        return left;
    }
    updateTime(elapsed_);
    return 0;
}

void FiniteTimeAction::updateTime(double time) {
    // A zero duration goes straight to the end state, which also keeps the division below away
    // from zero.
    if (duration_ <= 0 || time >= duration_) {
        update(1.0f);
        return;
    }
    update(float(std::max(0.0, time) / duration_));
}

namespace {

// Runs its children one after the other; child i covers [start_i, start_i + d_i).
class Sequence final : public FiniteTimeAction {
public:
    Sequence(std::vector<FiniteActionPtr> children, double total)
        : FiniteTimeAction(total), children_(std::move(children)) {}

    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        current_ = 0;
        currentStart_ = 0;
        currentStarted_ = false;
    }
    void update(float t) override { updateTime(double(t) * duration_); }
    // With children of 1 s and 2 s, a jump to 1.5 completes and stops the first, then starts the
    // second and gives it 0.5. A zero-length child finishes in the call that reaches it. An
    // earlier time does not reopen a finished child.
    void updateTime(double time) override {
        while (current_ < children_.size()) {
            FiniteTimeAction& child = *children_[current_];
            if (!currentStarted_) {
                // A child starts when its turn comes, not with the sequence, so it reads the node
                // as its predecessor left it.
                child.startWithTarget(target_);
                currentStarted_ = true;
            }
            const double d = child.getDuration();
            if (time + kTimeEpsilon < currentStart_ + d) {
                child.updateTime(std::max(0.0, time - currentStart_));
                return;
            }
            child.updateTime(d);
            // stop() has then already stopped this child and set current_ to the child count;
            // going on would stop it twice and push the index past the end.
            if (current_ >= children_.size()) return;  // a callback stopped the sequence
            child.stop();
            currentStart_ += d;
            ++current_;
            currentStarted_ = false;
        }
    }
    void stop() override {
        // A child whose turn has not come was not started, so it gets no stop().
        if (current_ < children_.size() && currentStarted_) children_[current_]->stop();
        current_ = children_.size();
    }
    void shiftPositions(Vec2 d) override {
        for (auto& c : children_) c->shiftPositions(d);
    }

private:
    std::vector<FiniteActionPtr> children_;
    size_t current_ = 0;
    double currentStart_ = 0;
    bool currentStarted_ = false;
};

// Runs its children side by side; it lasts as long as the longest.
class Spawn final : public FiniteTimeAction {
public:
    // finished_ is sized from children_, not from the moved-from parameter, which relies on
    // children_ being declared first.
    Spawn(std::vector<FiniteActionPtr> children, double total)
        : FiniteTimeAction(total), children_(std::move(children)), finished_(children_.size()) {}

    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        std::fill(finished_.begin(), finished_.end(), 0);
        for (auto& c : children_) c->startWithTarget(target);
    }
    void update(float t) override { updateTime(double(t) * duration_); }
    // With children of 1 s and 3 s at time 2, the first gets 1 and is stopped, the second gets 2.
    // Later calls skip the first.
    void updateTime(double time) override {
        for (size_t i = 0; i < children_.size(); ++i) {
            if (finished_[i]) continue;
            FiniteTimeAction& child = *children_[i];
            const double d = child.getDuration();
            if (time + kTimeEpsilon >= d) {
                child.updateTime(d);
                child.stop();
                finished_[i] = 1;
            } else {
                child.updateTime(std::max(0.0, time));
            }
        }
    }
    void stop() override {
        for (size_t i = 0; i < children_.size(); ++i)
            if (!finished_[i]) children_[i]->stop();
        std::fill(finished_.begin(), finished_.end(), 1);
    }
    void shiftPositions(Vec2 d) override {
        for (auto& c : children_) c->shiftPositions(d);
    }

private:
    std::vector<FiniteActionPtr> children_;
    std::vector<uint8_t> finished_;
};

// Restarts inner_ for each lap, so relative actions build on the lap before: a moveBy of 10
// repeated 3 times travels 30.
class Repeat final : public FiniteTimeAction {
public:
    // The base is built first, so the duration is read before inner is moved from.
    Repeat(FiniteActionPtr inner, unsigned times)
        : FiniteTimeAction(inner->getDuration() * times), inner_(std::move(inner)), times_(times) {}

    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        count_ = 0;
        // With zero times the inner action is not started, and the count_ < times_ tests keep
        // updateTime() and stop() away from it.
        if (times_ > 0) inner_->startWithTarget(target);
    }
    void update(float t) override { updateTime(double(t) * duration_); }
    void updateTime(double time) override {
        const double d = inner_->getDuration();
        while (count_ < times_) {
            // The lap's start is multiplied out, not summed, so rounding does not pile up. With d
            // 0.5 and time 1.2, two laps finish and the third gets 0.2.
            const double begin = d * count_;
            if (time + kTimeEpsilon < begin + d) {
                inner_->updateTime(std::max(0.0, time - begin));
                return;
            }
            inner_->updateTime(d);
            if (count_ >= times_) return;  // a callback stopped the repeat
            inner_->stop();
            // No restart after the last lap: stop() skips inner_ once count_ reaches times_, so it
            // would be left running.
            if (++count_ < times_) inner_->startWithTarget(target_);
        }
    }
    void stop() override {
        if (count_ < times_) inner_->stop();
        count_ = times_;
    }
    void shiftPositions(Vec2 d) override { inner_->shiftPositions(d); }

private:
    FiniteActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Derives from Action, not FiniteTimeAction, so its pointer does not fit sequence(), spawn() or
// repeat(), which add up or compare finite durations. step() uses all of dt and leaves done_
// false.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(FiniteActionPtr inner) : inner_(std::move(inner)) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        time_ = 0;
        inner_->startWithTarget(target);
    }
    double step(double dt) override {
        const double d = inner_->getDuration();
        if (d <= 0) {  // an instant body runs once per frame, never in a tight loop
            inner_->updateTime(0);
            inner_->stop();
            // The restart re-arms the body, so an instant action can fire again next frame.
            inner_->startWithTarget(target_);
            return 0;
        }
        time_ += dt;
        // Catch up on a long frame, but a huge jump cannot hang the frame.
        for (int laps = 0; time_ + kTimeEpsilon >= d; ++laps) {
            inner_->updateTime(d);
            inner_->stop();
            // A callback in the body may have stopped this action; returning here avoids starting
            // the body again.
            if (isStopped()) return 0;
            // Clamped because the epsilon lets a lap end slightly early. With d 0.5 and time_ 1.2,
            // two laps leave 0.2.
            time_ = std::max(0.0, time_ - d);
            inner_->startWithTarget(target_);
            if (laps >= kMaxLapsPerFrame) {
                log("action: repeatForever skipped %.3f s of laps", time_);
                time_ = 0;
                break;
            }
        }
        inner_->updateTime(time_);
        return 0;
    }
    void stop() override { inner_->stop(); }
    void shiftPositions(Vec2 d) override { inner_->shiftPositions(d); }
    double getDuration() const override { return std::numeric_limits<double>::infinity(); }

private:
    static constexpr int kMaxLapsPerFrame = 100000;
    static constexpr double kTimeEpsilon = FiniteTimeAction::kTimeEpsilon;
    FiniteActionPtr inner_;
    double time_ = 0;
};

class Ease final : public FiniteTimeAction {
public:
    Ease(EaseType type, FiniteActionPtr inner, float period)
        : FiniteTimeAction(inner->getDuration()), inner_(std::move(inner)), type_(type), period_(period) {}

    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void update(float t) override { inner_->updateTime(double(eng::ease(type_, t, period_)) * duration_); }
    void updateTime(double time) override {
        // The end bypasses the curve, so inner_ gets its exact duration whatever rounding the
        // curve has at 1.
        if (duration_ <= 0 || time >= duration_) {
            inner_->updateTime(duration_);
            return;
        }
        update(float(std::max(0.0, time) / duration_));
    }
    void stop() override { inner_->stop(); }
    void shiftPositions(Vec2 d) override { inner_->shiftPositions(d); }

private:
    FiniteActionPtr inner_;
    EaseType type_;
    float period_;
};

// Drops the empty slots a caller may pass, so composites never touch a null child.
std::vector<FiniteActionPtr> withoutNulls(std::vector<FiniteActionPtr> v, const char* what) {
    const size_t before = v.size();
    std::erase_if(v, [](const FiniteActionPtr& a) { return !a; });
    if (v.size() != before) log("action: %s given %zu empty actions", what, before - v.size());
    return v;
}

}  // namespace

namespace act {

FiniteActionPtr sequence(std::vector<FiniteActionPtr> actions) {
    // Nulls have to go before the loop, which dereferences each entry.
    actions = withoutNulls(std::move(actions), "sequence");
    double total = 0;
    for (const auto& a : actions) total += a->getDuration();
    return std::make_unique<Sequence>(std::move(actions), total);
}

FiniteActionPtr spawn(std::vector<FiniteActionPtr> actions) {
    actions = withoutNulls(std::move(actions), "spawn");
    double total = 0;
    for (const auto& a : actions) total = std::max(total, a->getDuration());
    return std::make_unique<Spawn>(std::move(actions), total);
}

FiniteActionPtr repeat(FiniteActionPtr action, unsigned times) {
    if (!action) {
        log("action: repeat of no action");
        return delay(0);
    }
    return std::make_unique<Repeat>(std::move(action), times);
}

ActionPtr repeatForever(FiniteActionPtr action) {
    if (!action) {
        log("action: repeatForever of no action");
        // A zero delay takes the once-per-frame branch of RepeatForever::step().
        action = delay(0);
    }
    return std::make_unique<RepeatForever>(std::move(action));
}

FiniteActionPtr ease(EaseType type, FiniteActionPtr action, float period) {
    if (!action) {
        log("action: ease of no action");
        return delay(0);
    }
    return std::make_unique<Ease>(type, std::move(action), period);
}

}  // namespace act
}  // namespace eng
