/*
 * Turns one sprite frame into a textured quad command. The frame's corner texture coordinates are
 * first swapped for the flips, then interpolated at the corners of the requested part, while the
 * same fractions place the vertices in the destination before they are mapped to the window.
 */
#include "engine/FrameQuad.h"

#include <utility>

namespace eng {

void appendFrameQuad(DrawList& out, const Transform& toWindow, const SpriteFrame& frame,
                     const Rect& dest, const FrameQuadStyle& style) {
    if (style.part.size.width <= 0 || style.part.size.height <= 0) return;
    std::array<Vec2, 4> uv = frame.uvCorners();  // bottom-left, bottom-right, top-right, top-left
    // Flips act on the whole picture before the part is cut: flipX with part {0, 0, 0.5, 1} fills
    // the left half of dest with the picture's right half, mirrored.
    if (style.flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (style.flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    // Bilinear in (s, t) over the picture; exact for the affine uv layout of a packed frame.
    auto uvAt = [&](float s, float t) {
        Vec2 bottom = uv[0] + (uv[1] - uv[0]) * s;
        Vec2 top = uv[3] + (uv[2] - uv[3]) * s;
        return bottom + (top - bottom) * t;
    };
    const Rect& p = style.part;
    const float s[4] = {p.minX(), p.maxX(), p.maxX(), p.minX()};
    const float t[4] = {p.minY(), p.minY(), p.maxY(), p.maxY()};
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Quad;
    cmd.texture = frame.texture;
    for (int i = 0; i < 4; ++i) {
        Vec2 local(dest.minX() + dest.size.width * s[i], dest.minY() + dest.size.height * t[i]);
        Vec2 w = toWindow.apply(local);
        Vec2 tc = uvAt(s[i], t[i]);
        cmd.v[i] = DrawVertex{w.x, w.y, tc.x, tc.y, style.color};
    }
    out.commands.push_back(std::move(cmd));
}

}  // namespace eng
