/*
 * Implements a container sized to the window, with a flat colour layer and a gradient layer built
 * on it. The listen methods register listeners whose callbacks lead back to the layer's virtual
 * handlers, so a derived screen only overrides those. The two drawing layers append one quad over
 * their content size, with the node's displayed opacity applied at draw time.
 */
#include "engine/Layer.h"
#include <algorithm>
#include <cmath>
#include "engine/Director.h"
#include "engine/Render.h"

namespace eng {

std::unique_ptr<Layer> Layer::create() { return std::make_unique<Layer>(); }

// The size is read from the Director once, at construction.
Layer::Layer() { setContentSize(Director::get().getWinSize()); }

TouchListener* Layer::listenTouches(bool swallow) {
    return addTouchListener(touchListenerFor(this, swallow));
}

KeyListener* Layer::listenKeys() {
    auto l = KeyListener::create();
    // The lambdas hold a raw this, so the listener must not outlive the layer. The call is virtual
    // and reaches a derived screen's override.
    l->onKeyPressed = [this](KeyCode k) { onKeyPressed(k); };
    l->onKeyReleased = [this](KeyCode k) { onKeyReleased(k); };
    return addKeyListener(std::move(l));
}

std::unique_ptr<LayerColor> LayerColor::create(Color4B color) { return std::make_unique<LayerColor>(color); }

std::unique_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto l = std::make_unique<LayerColor>(color);
    // Replaces the full window size that the base constructor has just set.
    l->setContentSize({width, height});
    return l;
}

LayerColor::LayerColor(Color4B color) {
    // The colour is split into the node's own colour and opacity, so draw() can use the displayed
    // values and setColor() or setOpacity() change the fill later.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(DrawList& out, const Transform& toWindow) const {
    const Size s = getContentSize();
    appendQuad(out, toWindow, {0, 0, s.width, s.height}, 0, {}, toColor4B(getDisplayedColor(), getDisplayedOpacity()));
}

std::unique_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end) {
    return std::make_unique<LayerGradient>(start, end, Vec2{0, -1});
}

std::unique_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 vector) {
    return std::make_unique<LayerGradient>(start, end, vector);
}

LayerGradient::LayerGradient(Color4B start, Color4B end, Vec2 vector)
    : start_(start), end_(end), vector_(vector) {}

void LayerGradient::cornerColors(Color4B out[4]) const {
    // Corners as (-1..1) offsets from the centre; the share of the start colour falls from 1 at
    // the corner the vector points away from to 0 at the corner it points to.
    static constexpr Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The largest value that along can take at a corner, so dividing by it keeps f within 0..1 for
    // a vector of any length.
    const float reach = std::fabs(vector_.x) + std::fabs(vector_.y);
    for (int i = 0; i < 4; ++i) {
        float f = 1;
        // A zero vector has no direction: f stays 1, every corner gets the start colour, and the
        // division by zero is avoided.
        if (reach > 0) {
            const float along = kCorners[i].x * vector_.x + kCorners[i].y * vector_.y;
            // For (0, -1) reach is 1: the bottom corners have along = 1 and f = 0, the end colour,
            // and the top corners have along = -1 and f = 1. For (1, 1) the two corners off the
            // diagonal get f = 0.5.
            f = std::clamp(0.5f - along / (2 * reach), 0.0f, 1.0f);
        }
        auto mix = [f](uint8_t s, uint8_t e) { return uint8_t(std::lround(e + (float(s) - float(e)) * f)); };
        out[i] = {mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b), mix(start_.a, end_.a)};
    }
}

void LayerGradient::draw(DrawList& out, const Transform& toWindow) const {
    Color4B colors[4];
    cornerColors(colors);
    const unsigned o = getDisplayedOpacity();
    // Adding 127 rounds to the nearest value instead of down: alpha 129 at opacity 128 gives 16639
    // / 255 = 65, where plain division would give 64.
    for (Color4B& c : colors) c.a = uint8_t((c.a * o + 127) / 255);
    const Size s = getContentSize();
    appendQuad(out, toWindow, {0, 0, s.width, s.height}, 0, {}, colors);
}

}  // namespace eng
