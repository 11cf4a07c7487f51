#pragma once
// Colour products used when a node's own colour meets its displayed (cascaded) colour.
#include <cstdint>
#include "engine/Geometry.h"

namespace eng {

/// `c` tinted by `displayed` and faded by `opacity` (each channel times the other / 255).
inline Color4B modulate(Color4B c, Color3B displayed, uint8_t opacity) {
    auto mul = [](int a, int b) { return uint8_t((a * b + 127) / 255); };
    return {mul(c.r, displayed.r), mul(c.g, displayed.g), mul(c.b, displayed.b), mul(c.a, opacity)};
}

}  // namespace eng
