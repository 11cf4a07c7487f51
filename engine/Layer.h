#pragma once
// Layers: full-screen containers, a flat colour layer and a two-colour gradient layer.
#include <memory>
#include "engine/Node.h"

namespace eng {

/// Covers the visible design area, anchored at its bottom-left corner.
class Layer : public Node {
public:
    static std::unique_ptr<Layer> create();
    Layer();
};

/// A filled rectangle over its content size with its colour and opacity.
class LayerColor : public Layer {
public:
    /// Full visible size by default.
    static std::unique_ptr<LayerColor> create(Color4B color);
    static std::unique_ptr<LayerColor> create(Color4B color, float width, float height);
    explicit LayerColor(Color4B color);
    void draw(DrawList& out, const Transform& toWindow) const override;
};

/// Blends from `start` to `end` along `vector` (default (0,-1): start at the top, end at the bottom).
class LayerGradient : public Layer {
public:
    static std::unique_ptr<LayerGradient> create(Color4B start, Color4B end);
    static std::unique_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 vector);
    LayerGradient(Color4B start, Color4B end, Vec2 vector);
    void setStartColor(Color4B c) { start_ = c; }
    void setEndColor(Color4B c) { end_ = c; }
    void setVector(Vec2 v) { vector_ = v; }
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    Vec2 getVector() const { return vector_; }
    /// Corner colours, bottom-left, bottom-right, top-right, top-left, before the node's opacity.
    void cornerColors(Color4B out[4]) const;
    void draw(DrawList& out, const Transform& toWindow) const override;

private:
    Color4B start_, end_;
    Vec2 vector_;
};

}  // namespace eng
