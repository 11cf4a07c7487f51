#pragma once
// Drawing a sprite frame (or part of it) as one textured quad, honouring packer rotation.
#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/SpriteFrame.h"
#include "engine/Transform.h"

namespace eng {

struct FrameQuadStyle {
    Color4B color;
    bool flipX = false, flipY = false;
    /// The part of `dest` to draw, as fractions of it (0..1, y up); texture coordinates follow.
    Rect part{0, 0, 1, 1};
};

/// Appends a Quad command that shows `frame`'s picture stretched over `dest` (content space).
void appendFrameQuad(DrawList& out, const Transform& toWindow, const SpriteFrame& frame,
                     const Rect& dest, const FrameQuadStyle& style);

}  // namespace eng
