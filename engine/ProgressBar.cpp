/*
 * Shows a sprite partially by working out a visible rectangle from percentage, midpoint and change
 * rate, then drawing the matching part of the picture. The setters clamp their input, which keeps
 * that rectangle inside the content. The progress actions animate the bar through setPercentage,
 * so they get the same clamping.
 */
#include "engine/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ColorMath.h"
#include "engine/FrameQuad.h"
#include "engine/Log.h"
#include "engine/Render.h"

namespace eng {
namespace {

// NaN and both infinities become 0, so an infinite percentage empties the bar.
float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

// The shown interval on one axis, as fractions of the picture.
void axisSpan(float mid, float rate, float fraction, float& lo, float& hi) {
    // With mid 0.5, rate 1 and fraction 0.4 the extent is 0.4 and the span runs from 0.3 to 0.7.
    // Rate 0 gives extent 1, the full axis.
    float extent = 1 - rate * (1 - fraction);
    lo = mid * (1 - extent);
    hi = lo + extent;
}

class ProgressTo final : public FiniteTimeAction {
public:
    ProgressTo(float d, std::optional<float> from, float to) : FiniteTimeAction(d), from_(from), to_(to) {}
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        bar_ = dynamic_cast<ProgressBar*>(target);
        if (!bar_) log("progress: progressTo run on a node that is not a ProgressBar");
        // Read when the action starts, not when it is built, so it picks up whatever the bar shows
        // by then.
        start_ = from_ ? *from_ : (bar_ ? bar_->getPercentage() : 0);
    }
    void update(float t) override {
        // The end value is set directly to avoid rounding error. Values are clamped only in the
        // bar, so going from 0 to 200 looks full at half time.
        if (bar_) bar_->setPercentage(t >= 1 ? to_ : start_ + (to_ - start_) * t);
    }

private:
    std::optional<float> from_;
    float to_;
    float start_ = 0;
    ProgressBar* bar_ = nullptr;
};

}  // namespace

std::unique_ptr<ProgressBar> ProgressBar::create(std::unique_ptr<Sprite> sprite) {
    if (!sprite) {
        log("progress: no sprite for the bar");
        return nullptr;
    }
    return std::make_unique<ProgressBar>(std::move(sprite));
}

ProgressBar::ProgressBar(std::unique_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
    setAnchorPoint({0.5f, 0.5f});
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressBar::setPercentage(float percent) { percent_ = clamp01(percent / 100) * 100; }
void ProgressBar::setMidpoint(Vec2 m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }
void ProgressBar::setBarChangeRate(Vec2 r) { rate_ = {clamp01(r.x), clamp01(r.y)}; }

// At 25 percent, midpoint (0, 0) and rate (1, 0), a 200 by 20 bar gives (0, 0, 50, 20).
Rect ProgressBar::visibleRect() const {
    float f = percent_ / 100;
    float x0, x1, y0, y1;
    axisSpan(midpoint_.x, rate_.x, f, x0, x1);
    axisSpan(midpoint_.y, rate_.y, f, y0, y1);
    Size s = getContentSize();
    return Rect(x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height);
}

void ProgressBar::draw(DrawList& out, const Transform& toWindow) const {
    if (!sprite_ || !sprite_->getSpriteFrame()) return;
    // Clip the shown part to the (possibly trimmed) picture and draw that part of it.
    Rect pic = sprite_->pictureRect();
    Rect vis = visibleRect();
    float x0 = std::max(pic.minX(), vis.minX()), x1 = std::min(pic.maxX(), vis.maxX());
    float y0 = std::max(pic.minY(), vis.minY()), y1 = std::min(pic.maxY(), vis.maxY());
    // Covers an empty bar and also protects the divisions below from a zero picture size.
    if (x1 <= x0 || y1 <= y0 || pic.size.width <= 0 || pic.size.height <= 0) return;
    FrameQuadStyle style;
    // The sprite is not a child, so its own colour and opacity must be combined with the bar's
    // here.
    style.color = modulate(toColor4B(sprite_->getColor(), sprite_->getOpacity()), getDisplayedColor(),
                           getDisplayedOpacity());
    style.flipX = sprite_->isFlippedX();
    style.flipY = sprite_->isFlippedY();
    // Fractions of the picture, not of the content: a picture spanning 10 to 90 with 0 to 50
    // visible gives start 0 and width 0.5.
    style.part = Rect((x0 - pic.minX()) / pic.size.width, (y0 - pic.minY()) / pic.size.height,
                      (x1 - x0) / pic.size.width, (y1 - y0) / pic.size.height);
    appendFrameQuad(out, toWindow, *sprite_->getSpriteFrame(), pic, style);
}

namespace act {

FiniteActionPtr progressTo(float duration, float percent) {
    return std::make_unique<ProgressTo>(duration, std::nullopt, percent);
}

FiniteActionPtr progressFromTo(float duration, float from, float to) {
    return std::make_unique<ProgressTo>(duration, from, to);
}

}  // namespace act
}  // namespace eng
