#pragma once
// A person at one device of an online match: after a think time of their own they tap the die on
// their turn, pick a pawn when offered a choice, and leave by Home through the pause dialog.
#include <random>

namespace eng {
class HeadlessRunner;
}
class ScenePlayOn;

namespace scripted {

struct Player {
    std::mt19937 rng;    // their own timing and choices
    double actAt = -1;   // when they tap next, in the runner's virtual seconds
    int forcedRoll = 0;  // their next roll stops on this value
    int forcedPawn = -1; // their next choice
};

/// A moment `lo` to `hi` seconds after `now`.
double think(Player& p, double now, double lo, double hi);

/// One frame of the person in the running match of the current device.
void playTurn(eng::HeadlessRunner& runner, ScenePlayOn& m, Player& p, double now);

/// One frame of leaving by Home: the pause button, then Home in the dialog.
void leaveByHome(eng::HeadlessRunner& runner, const ScenePlayOn& m);

}  // namespace scripted
