#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "engine/Geometry.h"

namespace eng {

struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    static Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Transform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Clockwise by the given degrees in a y-up space.
    static Transform rotation(float degrees);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The result applies `rhs` first, then this.
    constexpr Transform operator*(const Transform& r) const {
        return {a * r.a + c * r.b, b * r.a + d * r.b, a * r.c + c * r.d, b * r.c + d * r.d,
                a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
    }
    /// Identity when the transform is degenerate (a zero scale), so callers never divide by zero.
    Transform inverse() const;
    /// Axis-aligned box around the four transformed corners of `r`.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
