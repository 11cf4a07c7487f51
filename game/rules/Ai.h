#pragma once
// The computer player: a fixed order of preferences over the movable pawns, one random pick among
// yard pawns, no look-ahead.
#include "game/rules/Match.h"
#include "game/rules/Moves.h"

namespace eng {
class Random;
}

namespace rules {

/// The pawn a computer seat moves, or -1 when the current seat is not a computer or no pawn is a
/// candidate. candidates are the pawns offered for choosing (the movable ones when two or more).
int aiCalculate(const Match& m, const Movable& candidates, eng::Random& random);

/// The same choice for whatever seat is current (the headless runner plays every seat with it).
int aiChoose(const Match& m, const Movable& candidates, eng::Random& random);

}  // namespace rules
