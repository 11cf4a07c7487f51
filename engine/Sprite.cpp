/*
 * Shows one frame at its place inside the node's content rect. Each way of giving a sprite a
 * picture ends in setSpriteFrame(), which stores a copy and sets the content size, so the two stay
 * matched. draw() combines that frame with the displayed colour, the flips and pictureRect(), and
 * adds nothing for a sprite without a frame.
 */
#include "engine/Sprite.h"

#include "engine/FrameQuad.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/SpriteFrameCache.h"

namespace eng {

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_unique<Sprite>();
    if (!s->initWithFile(file)) return nullptr;
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
    auto s = std::make_unique<Sprite>();
    s->setSpriteFrame(frame);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = std::make_unique<Sprite>();
    if (!s->initWithSpriteFrameName(name)) return nullptr;
    return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

bool Sprite::initWithFile(const std::string& file) {
    auto frame = SpriteFrame::fromTexture(file);
    if (!frame) {
        log("sprite: missing image '%s'", file.c_str());
        return false;
    }
    // Reached only once the lookup has succeeded, which is how a failure keeps the old picture.
    setSpriteFrame(*frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) {
        log("sprite: missing frame '%s'", name.c_str());
        return false;
    }
    setSpriteFrame(*frame);
    return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    frame_ = frame;
    // Using the untrimmed size keeps the node's size steady across frames that were trimmed
    // differently.
    setContentSize(frame.originalSize);
}

Rect Sprite::pictureRect() const {
    if (!frame_) return {};
    Vec2 o = frame_->trimOrigin();
    Size s = frame_->rect.size;
    // Mirrors the trimmed rectangle within the original size: 30 wide at x = 10 in a width of 100
    // moves to 60.
    if (flipX_) o.x = frame_->originalSize.width - o.x - s.width;
    if (flipY_) o.y = frame_->originalSize.height - o.y - s.height;
    return Rect(o.x, o.y, s.width, s.height);
}

void Sprite::draw(DrawList& out, const Transform& toWindow) const {
    if (!frame_) return;
    FrameQuadStyle style;
    style.color = toColor4B(getDisplayedColor(), getDisplayedOpacity());
    style.flipX = flipX_;
    style.flipY = flipY_;
    appendFrameQuad(out, toWindow, *frame_, pictureRect(), style);
}

}  // namespace eng
