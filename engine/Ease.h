#pragma once
// Easing curves as a table of functions of normalised time t in [0,1] (the Penner curves).
#include <cstdint>

namespace eng {

enum class EaseType : uint8_t {
    Linear,
    SineIn, SineOut, SineInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};

/// Eased time; `period` is used by the elastic curves only (0.3 is the usual shape).
/// Every curve maps 0 to 0 and 1 to 1 exactly.
float ease(EaseType type, float t, float period = 0.3f);

/// The curve's name ("sineInOut"), for logs and test messages.
const char* easeName(EaseType type);

}  // namespace eng
