#pragma once
// A bar that shows part of a sprite's picture: 0 to 100 percent, growing from a midpoint along
// the axes whose change rate is 1 (midpoint (0,0), rate (1,0): fills from the left).
#include <memory>
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class ProgressBar : public Node {
public:
    /// Null when `sprite` is null (its picture was missing).
    static std::unique_ptr<ProgressBar> create(std::unique_ptr<Sprite> sprite);
    explicit ProgressBar(std::unique_ptr<Sprite> sprite);

    /// Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    /// Each coordinate 0..1 in the picture.
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    /// 1 on an axis: that side grows with the percentage; 0: always shown in full.
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return rate_; }
    Sprite* getSprite() const { return sprite_.get(); }

    /// The part of the content shown now, in content space.
    Rect visibleRect() const;

    void draw(DrawList& out, const Transform& toWindow) const override;

private:
    std::unique_ptr<Sprite> sprite_;  // drawn through the bar, not a child
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

namespace act {
/// Moves a ProgressBar's percentage from its current value to `percent`.
FiniteActionPtr progressTo(float duration, float percent);
FiniteActionPtr progressFromTo(float duration, float from, float to);
}  // namespace act

}  // namespace eng
