/*
 * Composes engine actions into delayed and eased ones; a caller must run the returned action on a
 * node before anything moves or scales.
 */
#include "game/kit/Motion.h"

#include "engine/Ease.h"

namespace motion {

namespace act = eng::act;
using eng::EaseType;
using eng::FiniteActionPtr;

FiniteActionPtr delayed(float d, FiniteActionPtr a) { return act::sequence(act::delay(d), std::move(a)); }

FiniteActionPtr backOutTo(float s, float d) { return act::ease(EaseType::BackOut, act::scaleTo(d, s)); }

FiniteActionPtr elasticTo(float sx, float sy, float d) {
    return act::ease(EaseType::ElasticOut, act::scaleTo(d, sx, sy), 0.3f);
}

}  // namespace motion
