/*
 * Turns elapsed time into a frame of a list and shows that frame on a sprite. The frame data is
 * shared and const to the action that plays it, so what belongs to one run, the target, its
 * original frame and the index last shown, lives in the action. Starting the action finds the
 * sprite, each update asks frameIndexAt for an index, and the sprite is touched only when that
 * index changes.
 */
#include "engine/Animation.h"

#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace eng {

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFrame> frames, float delay, unsigned loops) {
    auto a = std::make_shared<Animation>();
    for (SpriteFrame& f : frames) a->addFrame(f);
    a->setDelayPerUnit(delay);
    a->setLoops(loops);
    return a;
}

std::shared_ptr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names,
                                                           float delay, unsigned loops) {
    std::vector<SpriteFrame> frames;
    for (const std::string& name : names) {
        // A missing name shortens the animation instead of leaving a gap: four names with one
        // missing at 0.25 s play for 0.75 s, not 1 s.
        if (auto f = SpriteFrameCache::shared().getSpriteFrameByName(name)) frames.push_back(*f);
        else log("animation: missing frame '%s'", name.c_str());
    }
    return create(std::move(frames), delay, loops);
}

void Animation::addFrame(const SpriteFrame& frame, float delayUnits) {
    // Negative and NaN units become 0, so the running sum in frameIndexAt never goes backwards.
    frames_.push_back({frame, delayUnits > 0 ? delayUnits : 0});
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const AnimationFrame& f : frames_) total += f.delayUnits;
    return total;
}

size_t Animation::frameIndexAt(double time) const {
    if (frames_.empty()) return 0;
    double loopLength = double(getTotalDelayUnits()) * delayPerUnit_;
    // Zero loops or a zero-length loop also land here, which keeps fmod from dividing by zero.
    // With three one-unit frames at 0.25 s and two loops, 1.5 s gives index 2, while 1.0 s wraps
    // to 0.25 s and gives index 1.
    if (loopLength <= 0 || time >= loopLength * loops_) return frames_.size() - 1;
    double t = std::fmod(std::max(0.0, time), loopLength);
    // A frame starts at the sum of the delays before it; a hair of tolerance keeps float frame
    // times from showing the previous frame one tick too long.
    double start = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        start += double(frames_[i].delayUnits) * delayPerUnit_;
        if (t + FiniteTimeAction::kTimeEpsilon < start) return i;
    }
    // Reached when the tolerance carries t past the last boundary; the last frame stays instead of
    // wrapping early to the first.
    return frames_.size() - 1;
}

namespace {

class Animate final : public FiniteTimeAction {
public:
    // The duration is read once, before the pointer is moved, so later changes to the animation's
    // delay or loops do not alter this action's length.
    explicit Animate(std::shared_ptr<const Animation> a)
        : FiniteTimeAction(a ? a->getDuration() : 0), anim_(std::move(a)) {}

    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        if (!sprite_) log("animation: animate run on a node that is not a Sprite");
        original_ = sprite_ ? sprite_->getSpriteFrame() : std::nullopt;
        // No real index equals SIZE_MAX, so the first update sets a frame even when it is index 0.
        shown_ = SIZE_MAX;
    }
    void update(float t) override { updateTime(double(t) * duration_); }
    void updateTime(double time) override {
        if (!sprite_ || !anim_ || anim_->getFrames().empty()) return;
        size_t i = anim_->frameIndexAt(time);
        if (i == shown_) return;
        shown_ = i;
        sprite_->setSpriteFrame(anim_->getFrames()[i].frame);
    }
    void stop() override {
        if (sprite_ && anim_ && anim_->getRestoreOriginalFrame() && original_) sprite_->setSpriteFrame(*original_);
    }

private:
    std::shared_ptr<const Animation> anim_;
    // Borrowed, not owned; null when the target is not a Sprite, and updates then do nothing.
    Sprite* sprite_ = nullptr;
    std::optional<SpriteFrame> original_;
    size_t shown_ = SIZE_MAX;
};

}  // namespace

namespace act {

FiniteActionPtr animate(std::shared_ptr<const Animation> animation) {
    if (!animation) log("animation: animate without an animation");
    return std::make_unique<Animate>(std::move(animation));
}

}  // namespace act
}  // namespace eng
