/*
 * Applies the movement rules to a match: which pawns can move, where a roll takes them and whom
 * they capture. playMove changes the match; the other functions compute from what they are given.
 * movePath starts from the pawn's current place, so it has to be asked before playMove moves that
 * pawn.
 */
#include "game/rules/Moves.h"

#include <cassert>

namespace rules {

using board::kPawns;
using board::kSeats;

bool canMove(const Pawn& p, int roll) {
    if (p.finished || roll < 1 || roll > 6) return false;
    // Home needs an exact fit or less: from home value 4 a 3 reaches 7, a 4 is refused.
    if (p.onFinish) return p.pos + roll <= board::kHomeCells;
    if (p.pos == -1) return roll == 6;
    return true;
}

Movable movablePawns(const Match& m) {
    Movable mv;
    if (!isInPlay(m, m.currentPlayer)) return mv;
    const SeatPawns& pawns = m.players[m.currentPlayer];
    for (int k = 0; k < kPawns; ++k) {
        if (!canMove(pawns[k], m.step)) continue;
        mv.pawn[k] = true;
        if (mv.count++ == 0) mv.first = k;
    }
    return mv;
}

Pawn moveTarget(const Pawn& p, int seat, int roll) {
    if (!canMove(p, roll)) {
        assert(!"moveTarget: the pawn cannot move with this roll");
        return p;
    }
    // finished stays false even at 7; playMove sets it.
    if (p.onFinish) return Pawn{p.pos + roll, true, false};
    if (p.pos == -1) return Pawn{board::startSquare(seat), false, false};
    // The step rule applied roll times, in closed form (the headless runner lives on this):
    // the walk turns into the home column at the threshold and otherwise wraps 52 to 0.
    const int toThreshold = (board::idPosFinish[seat] - p.pos + board::kTrack) % board::kTrack;
    // Seat 1 turns at 12: from 10, toThreshold is 2 and a 5 ends on home cell 3. Seat 2 at 50 is
    // 27 away from its threshold, so a 4 wraps to 54 % 52 = 2.
    if (roll >= toThreshold) return Pawn{roll - toThreshold, true, false};
    return Pawn{(p.pos + roll) % board::kTrack, false, false};
}

Path movePath(const Match& m, int pawn) {
    Path path;
    const int s = m.currentPlayer;
    if (!isInPlay(m, s) || pawn < 0 || pawn >= kPawns) return path;
    const Pawn& p = m.players[s][pawn];
    if (!canMove(p, m.step)) return path;
    if (!p.onFinish && p.pos == -1) {
        path.leavesYard = true;
        path.points[0] = {Pawn{board::startSquare(s), false, false}, board::posNormal[board::idPosStart[s]]};
        path.count = 1;
        return path;
    }
    Pawn q = p;
    for (int i = 0; i < m.step; ++i) {
        path.points[i] = board::stepForward(q, s);
        q = path.points[i].pawn;
    }
    path.count = m.step;
    return path;
}

Victims findVictims(const Match& m, int seat, const Pawn& mover) {
    Victims v;
    // Squares are compared by number, so a pawn resting on a start square could only be met by a
    // mover standing there too, which this test already rules out.
    if (board::isOnStartTile(mover.pos)) return v;
    // Comparing square numbers lets track and home states meet: seat 0 at 12 hits a seat 1 pawn
    // with home value 0, as both stand on square 12.
    const int square = board::trackSquare(mover, seat);
    if (square == 0) return v;
    for (int o = 0; o < kSeats; ++o) {
        if (o == seat || !isInPlay(m, o)) continue;
        for (int w = 0; w < kPawns; ++w) {
            const Pawn& p = m.players[o][w];
            if (board::trackSquare(p, o) != square) continue;
            v.pawn[w] = true;
            v.from[w] = p;
            ++v.count;
        }
        // Stops at the first seat found, since pawn and from are indexed by pawn alone and can
        // describe just one seat.
        if (v.count > 0) {
            v.seat = o;
            return v;
        }
    }
    return v;
}

// currentPlayer and step are left alone and bonusTurn is never cleared here, so those stay with
// the caller. A refused move returns the default outcome and changes nothing.
MoveOutcome playMove(Match& m, int pawn) {
    MoveOutcome out;
    const int s = m.currentPlayer;
    if (m.gameOver || !isInPlay(m, s) || pawn < 0 || pawn >= kPawns) return out;
    Pawn& p = m.players[s][pawn];
    if (!canMove(p, m.step)) return out;

    out.seat = s;
    out.pawn = pawn;
    out.from = p;
    p = moveTarget(p, s, m.step);
    if (p.onFinish && p.pos == board::kHomeCells) {
        p.finished = true;
        m.bonusTurn = true;
        out.reachedHome = true;
    } else {
        out.victims = findVictims(m, s, p);
        if (out.victims.count > 0) {
            m.bonusTurn = true;
            // Captured pawns go straight back to the yard state; victims.from keeps where they
            // stood, which is what walkHomePath starts from.
            for (int w = 0; w < kPawns; ++w) {
                if (out.victims.pawn[w]) m.players[out.victims.seat][w] = Pawn{};
            }
        }
    }
    out.to = p;
    if (finishedCount(m, s) == kPawns) m.gameOver = true;
    out.gameOver = m.gameOver;
    return out;
}

Path walkHomePath(const Pawn& from, int seat) {
    Path path;
    if (seat < 0 || seat >= kSeats || board::trackSquare(from, seat) == 0) return path;
    const int start = board::startSquare(seat);
    Pawn q = from;
    // The flag is tested as well because a home value can equal the start number: seat 0 on home
    // cell 1 has pos 1, yet must walk back from 51 down to square 1.
    while (path.count < static_cast<int>(path.points.size()) && (q.onFinish || q.pos != start)) {
        path.points[path.count] = board::stepBackward(q, seat);
        q = path.points[path.count].pawn;
        ++path.count;
    }
    return path;
}

}  // namespace rules
