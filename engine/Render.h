#pragma once
// Walking the scene graph into a DrawList: z-order (negative z children, the node, the rest),
// world transforms into window pixels, cascaded opacity and colour, nested clip rectangles.
#include <cstdint>
#include "engine/DrawList.h"
#include "engine/Transform.h"

namespace eng {

class Node;
class Scene;

/// Draws the scene with the director's design-to-window mapping.
void renderScene(const Scene& scene, DrawList& out);
/// Draws a subtree whose parent space maps to window pixels by `parentToWindow`.
void renderNode(const Node& node, DrawList& out, const Transform& parentToWindow);

/// Helpers for a node's draw(): a quad over `local` (content space) with one colour or four
/// (bottom-left, bottom-right, top-right, top-left) and texture coordinates (u0,v0) top-left
/// to (u1,v1) bottom-right of the picture.
struct QuadUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
void appendQuad(DrawList& out, const Transform& toWindow, const Rect& local, TextureId texture,
                const QuadUV& uv, Color4B color);
void appendQuad(DrawList& out, const Transform& toWindow, const Rect& local, TextureId texture,
                const QuadUV& uv, const Color4B colors[4]);

/// Colour with opacity as vertex colour.
inline Color4B toColor4B(Color3B c, uint8_t opacity) { return {c.r, c.g, c.b, opacity}; }

}  // namespace eng
