#pragma once
// What a roll allows and what a move does: movable pawns, the squares a pawn walks through,
// finishing, captures and the walk home of a captured pawn. Pure functions of a Match.
//
// A scene plays one roll as: movablePawns; the choice (a tap, or aiCalculate); movePath to animate;
// playMove once the walk has ended, with walkHomePath for each victim it reports; then, unless the
// match is over, handOver (Turn.h). A roll nothing can use goes straight to handOver.
#include <array>

#include "game/rules/Match.h"

namespace rules {

/// The pawns of the current seat that may move with the current roll.
struct Movable {
    std::array<bool, board::kPawns> pawn{};
    int count = 0;
    int first = -1;  // lowest movable pawn, -1 when none
};

/// The states a pawn passes through, in order, each with the point to animate to.
/// A move has at most 6 entries (1 when leaving the yard); a walk home at most 51.
struct Path {
    std::array<board::PathPoint, 56> points{};
    int count = 0;
    bool leavesYard = false;  // a yard pawn placed on its start square without walking
};

/// Captured pawns: all of them belong to one seat, the first one (in seat order) that had any.
struct Victims {
    int seat = -1;                                 // -1: nobody was captured
    std::array<bool, board::kPawns> pawn{};        // which pawns of that seat
    std::array<Pawn, board::kPawns> from{};        // where each victim stood when captured
    int count = 0;
};

/// Everything a finished move changed, so the scene can animate and sound it.
struct MoveOutcome {
    int seat = -1;
    int pawn = -1;
    Pawn from;
    Pawn to;
    bool reachedHome = false;  // the pawn arrived on home cell 7
    Victims victims;
    bool gameOver = false;     // that was the seat's fourth pawn home
};

/// True when a pawn may move with this roll: from the yard only on a 6, on the track always, on the
/// home column only without passing cell 7; finished pawns never.
bool canMove(const Pawn& p, int roll);

/// The current seat's pawns that may move with m.step.
Movable movablePawns(const Match& m);

/// Where a pawn of seat ends after this roll (its start square when it leaves the yard).
/// The move must be allowed by canMove.
Pawn moveTarget(const Pawn& p, int seat, int roll);

/// The walk of the current seat's pawn for m.step, square by square; empty when it cannot move.
Path movePath(const Match& m, int pawn);

/// The opponents a pawn of seat captures where it stands now: none on a start square or off the
/// track; otherwise every pawn of the first other seat in play (in seat order) standing on the
/// same track square, except pawns in the yard and pawns resting on a start square.
Victims findVictims(const Match& m, int seat, const Pawn& mover);

/// Moves the current seat's pawn by m.step and applies the result: home (finished, bonus roll),
/// else captures (victims to the yard, bonus roll), then the end of the match when all four are
/// home. Does not pass the turn (see handOver). A pawn that cannot move changes nothing.
MoveOutcome playMove(Match& m, int pawn);

/// The backward walk of a captured pawn of seat, from where it stood down to its start square.
Path walkHomePath(const Pawn& from, int seat);

}  // namespace rules
