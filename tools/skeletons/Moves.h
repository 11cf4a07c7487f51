#pragma once
// The animations every character carries, keyed on the shared rig.
#include "tools/skeletons/Characters.h"
#include "tools/skeletons/SkeletonWriter.h"

namespace skel {

/// "Idle" (breathing loop), "Senang" (happy jump, once), "Sedih" (sad droop, loop),
/// "Klik" (tap reaction; loops cleanly too) and "Auto" (looks around and waves, once).
void writeMoves(SkeletonWriter& w, const Character& character);

}  // namespace skel
