#pragma once
// Small helpers to write board positions in test tables.
#include <initializer_list>
#include <ostream>
#include <string>

#include "game/rules/Match.h"

namespace fx {

using rules::Match;
using rules::Pawn;

constexpr Pawn Y{-1, false, false};                        // in the yard
constexpr Pawn T(int pos) { return {pos, false, false}; }  // on the track
constexpr Pawn H(int pos) { return {pos, true, false}; }   // on the home column
constexpr Pawn F{7, true, true};                           // finished

struct Place {
    int seat, pawn;
    Pawn p;
};

/// A match with every pawn in the yard except the ones placed; seat to move and die as given.
inline Match position(int current, int step, std::initializer_list<Place> places,
                      rules::SeatTypes types = {2, 2, 2, 2}) {
    Match m = rules::newMatch(types);
    m.currentPlayer = current;
    m.step = step;
    for (const Place& pl : places) m.players[pl.seat][pl.pawn] = pl.p;
    return m;
}

inline std::string str(const Pawn& p) {
    return "{pos " + std::to_string(p.pos) + (p.onFinish ? ", home" : ", track") + (p.finished ? ", finished}" : "}");
}

}  // namespace fx

// Readable values in failure messages.
namespace board {
inline void PrintTo(const Pawn& p, std::ostream* os) { *os << fx::str(p); }
}  // namespace board
namespace eng {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng
