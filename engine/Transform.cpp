/*
 * Builds rotations, inverts transforms and finds the bounding box of a transformed rectangle.
 */
#include "engine/Transform.h"
#include <algorithm>
#include <cmath>

namespace eng {

Transform Transform::rotation(float degrees) {
    const float r = degrees * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // Clockwise in a y-up space: (1,0) turns towards (0,-1).
    return {cs, -sn, sn, cs, 0, 0};
}

Transform Transform::inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return identity();
    const float id = 1.0f / det;
    Transform r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    // The offset goes through the inverted linear part, so r.a to r.d must be set first: scale 2
    // with tx 10 gives r.a 0.5 and r.tx -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Rect Transform::applyToRect(const Rect& rc) const {
    const Vec2 p[4] = {apply({rc.minX(), rc.minY()}), apply({rc.maxX(), rc.minY()}),
                       apply({rc.maxX(), rc.maxY()}), apply({rc.minX(), rc.maxY()})};
    // Start from a real corner, not from zero, or the box would always take in the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
