#pragma once
// Sprite-frame animation: a list of frames, each shown for some units of a fixed delay, and the
// `animate` action that plays it on a Sprite. An Animation is shared data; keep the pointer to
// run it again.
#include <memory>
#include <string>
#include <vector>
#include "engine/Action.h"
#include "engine/SpriteFrame.h"

namespace eng {

struct AnimationFrame {
    SpriteFrame frame;
    float delayUnits = 1;
};

class Animation {
public:
    /// Frames of equal length, `delay` seconds each, played `loops` times.
    static std::shared_ptr<Animation> create(std::vector<SpriteFrame> frames, float delay,
                                             unsigned loops = 1);
    /// Frames by name from the sprite-frame cache; missing names are logged and skipped.
    static std::shared_ptr<Animation> createWithFrameNames(const std::vector<std::string>& names,
                                                           float delay, unsigned loops = 1);
    Animation() = default;

    void addFrame(const SpriteFrame& frame, float delayUnits = 1);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    /// Put the sprite's first frame back when the action ends or is stopped.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }

    float getTotalDelayUnits() const;
    /// Seconds for all loops.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_ * float(loops_); }
    /// Index of the frame shown `time` seconds into the animation (the last one at or past the end).
    size_t frameIndexAt(double time) const;

private:
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

namespace act {
/// Shows the animation's frames on the target Sprite at their times.
FiniteActionPtr animate(std::shared_ptr<const Animation> animation);
}  // namespace act

}  // namespace eng
