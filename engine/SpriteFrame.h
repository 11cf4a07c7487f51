#pragma once
// A picture inside a texture: the region it occupies, whether the packer rotated it, and how it
// was trimmed. Plain value; sprites and animations keep copies.
#include <array>
#include <optional>
#include <string>
#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace eng {

struct SpriteFrame {
    std::string name;         // frame name in its pack, or the image file's name
    std::string textureName;  // resource name in the texture cache
    TextureId texture = 0;
    Size textureSize;         // whole texture, pixels
    /// Region in the texture (pixels, y down). The size is the picture's own (unrotated) size;
    /// a rotated picture is stored 90 degrees clockwise and covers height x width texels.
    Rect rect;
    bool rotated = false;
    Vec2 offset;              // centre of the trimmed picture minus the original's centre (y up)
    Size originalSize;        // the picture before trimming

    /// A frame covering a whole texture loaded through the texture cache; nullopt when missing.
    static std::optional<SpriteFrame> fromTexture(const std::string& textureName);
    /// A frame for a region of a texture already loaded (the region is not rotated or trimmed).
    static SpriteFrame fromTextureRect(const std::string& textureName, TextureId id,
                                       Size textureSize, Rect rect);

    /// Bottom-left corner of the trimmed picture inside the original size, in content space.
    Vec2 trimOrigin() const;
    /// Texture coordinates of the picture's bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> uvCorners() const;
};

}  // namespace eng
