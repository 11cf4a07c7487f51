#pragma once
// The eased scalings the screens share: pictures popping up, and settling with a wobble.
#include "engine/Action.h"

namespace motion {

/// `a`, started `d` seconds later.
eng::FiniteActionPtr delayed(float d, eng::FiniteActionPtr a);
/// To scale `s` in `d` seconds, overshooting a little on the way (back-out ease).
eng::FiniteActionPtr backOutTo(float s, float d = 0.25f);
/// To scale (sx, sy) in `d` seconds with an elastic wobble at the end.
eng::FiniteActionPtr elasticTo(float sx, float sy, float d = 0.75f);
/// To scale 1 with the elastic wobble.
inline eng::FiniteActionPtr elasticSettle() { return elasticTo(1, 1); }

}  // namespace motion
