#pragma once
// The board's fixed tables (design-area points, origin bottom-left) and the pawn position rules.
// The board pictures are drawn from these same tables, so a pawn always sits on its spot.
#include <array>
#include "engine/Geometry.h"

namespace board {

using eng::Vec2;

inline constexpr int kSeats = 4;
inline constexpr int kPawns = 4;
inline constexpr int kTrack = 52;
inline constexpr int kHomeCells = 7;

/// Zero-based index in posNormal of each seat's start square (square number is this + 1).
inline constexpr std::array<int, 4> idPosStart = {0, 13, 26, 39};
/// One-based number of each seat's threshold square (last track square before its home column).
inline constexpr std::array<int, 4> idPosFinish = {51, 12, 25, 38};

/// The track in the direction of play; entry i is square number i + 1.
inline constexpr std::array<Vec2, 52> posNormal = {{
    {456, 743}, {456, 691}, {456, 640}, {456, 589}, {456, 538}, {456, 487}, {507, 435},
    {559, 435}, {610, 435}, {661, 435}, {712, 435}, {763, 435}, {763, 384},
    {763, 333}, {712, 333}, {661, 333}, {610, 333}, {559, 333}, {507, 333}, {456, 282},
    {456, 231}, {456, 179}, {456, 128}, {456, 77}, {456, 26}, {405, 26},
    {354, 26}, {354, 77}, {354, 128}, {354, 179}, {354, 231}, {354, 282}, {303, 333},
    {251, 333}, {200, 333}, {149, 333}, {98, 333}, {47, 333}, {47, 384},
    {47, 435}, {98, 435}, {149, 435}, {200, 435}, {251, 435}, {303, 435}, {354, 487},
    {354, 538}, {354, 589}, {354, 640}, {354, 691}, {354, 743}, {405, 743},
}};

/// Home columns, seat-major: entry 7s + c - 1 is home cell c (1 to 7) of seat s.
inline constexpr std::array<Vec2, 28> posFinish = {{
    {405, 743}, {405, 691}, {405, 640}, {405, 589}, {405, 538}, {405, 487}, {405, 435},
    {763, 384}, {712, 384}, {661, 384}, {610, 384}, {559, 384}, {507, 384}, {456, 384},
    {405, 26}, {405, 77}, {405, 128}, {405, 179}, {405, 231}, {405, 282}, {405, 333},
    {47, 384}, {98, 384}, {149, 384}, {200, 384}, {251, 384}, {303, 384}, {354, 384},
}};

/// Yards, seat-major: entry 4s + k is the spot of pawn k of seat s.
inline constexpr std::array<Vec2, 16> posRumah = {{
    {635, 718}, {703, 647}, {635, 574}, {567, 647},
    {635, 236}, {703, 176}, {635, 106}, {567, 177},
    {174, 248}, {242, 176}, {174, 106}, {106, 176},
    {174, 699}, {242, 627}, {174, 564}, {106, 627},
}};

/// Centre of the board overlay, drawn above the pawns.
inline constexpr Vec2 kOverlayCentre = {405, 384};

/// One pawn's whole state: a position value read together with the home-column flag, and the
/// finished flag (set only with onFinish and pos 7, never cleared).
struct Pawn {
    int pos = -1;
    bool onFinish = false;
    bool finished = false;
    constexpr bool operator==(const Pawn&) const = default;
};

/// A state a pawn passes through on a walk, with the point it is drawn at there.
struct PathPoint {
    Pawn pawn;
    Vec2 point;
};

/// Number (1, 14, 27, 40) of a seat's start square.
constexpr int startSquare(int seat) { return idPosStart[seat] + 1; }

/// True when the value is a start square number, whatever the seat; the home flag is not consulted.
constexpr bool isOnStartTile(int pos) { return pos == 1 || pos == 14 || pos == 27 || pos == 40; }

/// Track square number (1 to 52) a pawn of seat stands on, or 0 off the track (yard, home cells 2
/// to 7). Home value 0 stands on the threshold square, home cell 1 on the square after it.
constexpr int trackSquare(const Pawn& p, int seat) {
    if (p.finished) return 0;
    if (!p.onFinish) return p.pos == 0 ? kTrack : (p.pos >= 1 && p.pos <= kTrack ? p.pos : 0);
    if (p.pos == 0) return idPosFinish[seat];
    if (p.pos == 1) return idPosFinish[seat] + 1;
    return 0;
}

/// Where pawn k of seat is drawn (design area); out-of-range values fall back to its yard spot.
/// A finished pawn stands small in its seat's quarter of the centre, each of the four in a spot
/// of its own, so that how many are home shows at a glance.
Vec2 drawnPoint(const Pawn& p, int seat, int pawn);
/// Scale the pawn figure is drawn at: 0.45 in the yard, 0.14 finished, 0.25 anywhere else.
float drawnScale(const Pawn& p);
/// One step forward of a pawn that is not in the yard: the new state and the point it jumps to.
PathPoint stepForward(const Pawn& p, int seat);
/// One step backward on a captured pawn's walk home; the result is always on the track, with
/// square 52 written as 52. Home value 0 and home cell 1 first leave the home column.
PathPoint stepBackward(const Pawn& p, int seat);

}  // namespace board
