#pragma once
// A node that draws one picture: a whole texture file or a frame of a texture pack.
#include <memory>
#include <optional>
#include <string>
#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    /// An empty sprite (draws nothing until it gets a frame).
    static std::unique_ptr<Sprite> create();
    /// From an image file through the texture cache; null (logged) when it cannot be loaded.
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> createWithSpriteFrame(const SpriteFrame& frame);
    /// From a frame of a loaded texture pack; null (logged) when no pack has that name.
    static std::unique_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    Sprite();

    /// Swap the picture in place; false (logged) leaves the sprite unchanged.
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& name);
    /// Content size becomes the frame's original (untrimmed) size.
    void setSpriteFrame(const SpriteFrame& frame);
    bool setSpriteFrame(const std::string& frameName) { return initWithSpriteFrameName(frameName); }
    /// The current frame; nullopt for an empty sprite.
    const std::optional<SpriteFrame>& getSpriteFrame() const { return frame_; }
    TextureId getTexture() const { return frame_ ? frame_->texture : 0; }

    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    /// Where the (trimmed) picture lies in content space, flips applied.
    Rect pictureRect() const;

    void draw(DrawList& out, const Transform& toWindow) const override;

private:
    std::optional<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
