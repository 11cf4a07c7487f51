#pragma once
// A touched character answers once: its monster sound and the "Klik" animation, and touches are
// ignored for the 2 s until it is back to idling.
namespace eng {
class SkeletonNode;
struct Vec2;
}  // namespace eng

/// When `p` (the character's parent space) is on the character and it is idle (tag 1): tag 9,
/// the seat's monster sound (A or B at random), "Klik" on track 1, and 2 s later tag 1 and
/// "Idle" again from the setup pose. True when the character answered.
bool pokeCharacter(eng::SkeletonNode* character, int seat, eng::Vec2 p);
