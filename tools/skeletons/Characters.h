#pragma once
// The game's five skeletons: how each is rigged and how it moves.
#include <string>
#include <vector>
#include "tools/skeletons/Parts.h"

namespace skel {

struct Character {
    Look look;
    double idlePeriod = 2.0;  // seconds per breath
    bool bouncy = false;      // hops while idle (the ad mascot wants to be noticed)
};

/// Rodo, Rira, Vuva, Ruzi (seats 0 to 3) and the ad mascot "Ads".
std::vector<Character> gameCharacters();

/// The skeleton file of a character: rig, attachments and the animations
/// "Idle", "Senang", "Sedih", "Klik" and "Auto".
std::string skeletonJson(const Character& character);

}  // namespace skel
