/*
 * Builds frames for unrotated, untrimmed texture regions, and works out where a frame's picture
 * lies within its original size and which texture coordinates its corners take.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture.h"

namespace eng {

std::optional<SpriteFrame> SpriteFrame::fromTexture(const std::string& textureName) {
    auto info = TextureCache::shared().get(textureName);
    if (!info) return std::nullopt;
    Size size(float(info->width), float(info->height));
    return fromTextureRect(textureName, info->id, size, Rect(0, 0, size.width, size.height));
}

SpriteFrame SpriteFrame::fromTextureRect(const std::string& textureName, TextureId id,
                                         Size textureSize, Rect rect) {
    SpriteFrame f;
    f.name = textureName;
    f.textureName = textureName;
    f.texture = id;
    f.textureSize = textureSize;
    f.rect = rect;
    // Equal sizes and the default offset make trimOrigin() zero for these frames.
    f.originalSize = rect.size;
    return f;
}

Vec2 SpriteFrame::trimOrigin() const {
    // An original width of 100, a trimmed width of 60 and an offset of 5 give 20 + 5 = 25.
    return {(originalSize.width - rect.size.width) * 0.5f + offset.x,
            (originalSize.height - rect.size.height) * 0.5f + offset.y};
}

std::array<Vec2, 4> SpriteFrame::uvCorners() const {
    // An unset texture size becomes 1 to avoid dividing by zero.
    float tw = textureSize.width > 0 ? textureSize.width : 1;
    float th = textureSize.height > 0 ? textureSize.height : 1;
    float x = rect.origin.x, y = rect.origin.y;
    float w = rect.size.width, h = rect.size.height;
    auto uv = [&](float px, float py) { return Vec2(px / tw, py / th); };
    // Texture y runs down, so the bottom corners take y + h. A rotated 30 x 10 picture covers 10 x
    // 30 texels, with its bottom-right corner at (x, y + 30).
    if (!rotated) return {uv(x, y + h), uv(x + w, y + h), uv(x + w, y), uv(x, y)};
    // Turned 90 degrees clockwise: the picture's left edge lies along the region's top edge.
    return {uv(x, y), uv(x, y + w), uv(x + h, y + w), uv(x + h, y)};
}

}  // namespace eng
