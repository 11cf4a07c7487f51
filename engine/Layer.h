#pragma once
// Layers: full-screen containers, a flat colour layer and a two-colour gradient layer.
#include <memory>
#include "engine/Input.h"
#include "engine/Node.h"

namespace eng {

/// Covers the visible design area, anchored at its bottom-left corner. Screens derive from it
/// and override the handlers below; listenTouches / listenKeys route input to them.
class Layer : public Node {
public:
    static std::unique_ptr<Layer> create();
    Layer();

    /// The creation hook a derived screen builds itself in; false means it could not.
    virtual bool init() { return true; }

    /// Makes a T and runs its init(); null when init fails.
    template <class T>
    static std::unique_ptr<T> createInitialised() {
        auto layer = std::make_unique<T>();
        if (!static_cast<Layer*>(layer.get())->init()) return nullptr;
        return layer;
    }

    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    /// A cancelled touch (the system took it) does nothing unless a screen says otherwise.
    virtual void onTouchCancelled(const Touch&) {}
    virtual void onKeyPressed(KeyCode) {}
    virtual void onKeyReleased(KeyCode) {}

    /// Registers a one-by-one touch listener on this layer that calls the handlers above.
    TouchListener* listenTouches(bool swallow);
    /// Registers a key listener on this layer that calls the key handlers.
    KeyListener* listenKeys();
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
