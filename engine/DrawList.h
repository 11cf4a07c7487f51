#pragma once
// What a frame draws, as plain data. The core walks the scene graph and fills a DrawList;
// a backend (SDL, or the headless one in tests) only consumes it.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/Geometry.h"

namespace eng {

using TextureId = uint32_t;  // 0 = no texture (a plain coloured quad)

/// Four corners in window pixels (y down), in the order bottom-left, bottom-right, top-right,
/// top-left of the source picture, each with its texture coordinate (0..1) and colour.
struct DrawVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

struct DrawCommand {
    /// BeginLayer .. EndLayer bracket what a cached layer draws (see Node::setCachedLayer); a
    /// backend that keeps no pictures simply draws what lies between them.
    enum class Kind : uint8_t { Quad, Text, PushClip, PopClip, BeginLayer, EndLayer };
    Kind kind = Kind::Quad;
    TextureId texture = 0;      // Quad: 0 draws the vertex colours only (colour and gradient layers)
    DrawVertex v[4];            // Quad corners; Text: v[0..3] is the text's box, v[0].color its colour
    Rect clip;                  // PushClip: window pixels, already intersected with the enclosing clip
    std::string font;           // Text: font file name ("fonts/...ttf")
    float fontSize = 0;         // Text: size in design units
    std::string text;           // Text: UTF-8
    float scaleX = 1, scaleY = 1;  // Text: world scale to apply (design-to-window included)
    float rotation = 0;            // Text: degrees clockwise
    uint64_t layer = 0;            // BeginLayer: the layer's id, the same every frame
    uint64_t layerHash = 0;        // BeginLayer: hash of every command up to its EndLayer
};

/// A hash of what the commands draw: equal for commands that draw the same.
uint64_t hashCommands(const DrawCommand* first, const DrawCommand* last);

struct DrawList {
    std::vector<DrawCommand> commands;
    Color4B clearColor{0, 0, 0, 255};
    void clear() { commands.clear(); }
};

}  // namespace eng
