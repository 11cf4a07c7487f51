#include "game/rules/Ai.h"

#include <cstdint>

#include "engine/Random.h"

namespace rules {

using board::idPosFinish;
using board::idPosStart;
using board::kPawns;
using board::kSeats;

namespace {

struct List {
    std::array<int, kPawns> pawn{};
    int count = 0;
    void add(int k) { pawn[count++] = k; }
};

// A home pawn is moved when it finishes, stands on the one home cell on the track (cell 1), can
// leave its threshold square with more than a 1, or nothing else could move.
int homeChoice(const SeatPawns& pawns, const List& home, int roll, bool othersEmpty) {
    int best = -1;
    for (int i = 0; i < home.count; ++i) {
        const int k = home.pawn[i];
        if (best < 0 || 7 - pawns[k].pos < 7 - pawns[best].pos) best = k;
    }
    const int pos = pawns[best].pos;
    if (roll == 7 - pos || pos == 1 || (pos == 0 && roll > 1) || othersEmpty) return best;
    return -1;
}

// Bit T is set when a target T would hit an opponent. The target is a plain sum (at most
// 51 + 6), so it neither wraps past 52 nor follows the pawn into its home column; it may name a
// start square. Home cell 1 is hit on the square it lies on; other home cells never.
uint64_t hittableTargets(const Match& m, int seat) {
    uint64_t mask = 0;
    for (int v = 0; v < kSeats; ++v) {
        if (v == seat || !isInPlay(m, v)) continue;
        for (const Pawn& w : m.players[v]) {
            if (w.finished) continue;
            if (w.onFinish) {
                if (w.pos == 1) mask |= uint64_t{1} << (idPosFinish[v] + 1);
                continue;
            }
            if (w.pos >= 1 && w.pos < 64 && w.pos != board::startSquare(v)) mask |= uint64_t{1} << w.pos;
        }
    }
    return mask;
}

int trackChoice(const Match& m, int seat, const List& track) {
    const SeatPawns& pawns = m.players[seat];
    const int start = idPosStart[seat];
    const uint64_t hittable = hittableTargets(m, seat);
    for (int i = 0; i < track.count; ++i) {
        const int k = track.pawn[i];
        const int target = pawns[k].pos + m.step;
        if (pawns[k].pos < start && target >= start + 1) return k;  // into the home column
        if (target < 64 && (hittable >> target & 1)) return k;
    }
    // Split a pile standing anywhere but the seat's own start square.
    for (int i = 0; i < track.count; ++i) {
        const int a = track.pawn[i];
        for (int j = i + 1; j < track.count; ++j) {
            const int pos = pawns[a].pos;
            if (pos == pawns[track.pawn[j]].pos && pos != start + 1) return a;
        }
    }
    // The pawn nearest to coming round to its start square again, i.e. the most advanced one.
    int best = -1;
    int bestDistance = board::kTrack;
    for (int i = 0; i < track.count; ++i) {
        const int k = track.pawn[i];
        const int pos = pawns[k].pos;
        const int d = pos <= start + 1 ? start + 1 - pos : start - pos + board::kTrack;
        if (d != 0 && d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best >= 0 ? best : track.pawn[0];
}

}  // namespace

int aiChoose(const Match& m, const Movable& candidates, eng::Random& random) {
    const int seat = m.currentPlayer;
    if (!isInPlay(m, seat) || candidates.count == 0) return -1;
    const SeatPawns& pawns = m.players[seat];
    List home, yard, track;
    for (int k = 0; k < kPawns; ++k) {
        if (!candidates.pawn[k]) continue;
        if (pawns[k].onFinish) home.add(k);
        else if (pawns[k].pos == -1) yard.add(k);
        else track.add(k);
    }
    if (home.count > 0) {
        const int k = homeChoice(pawns, home, m.step, yard.count == 0 && track.count == 0);
        if (k >= 0) return k;
    }
    if (yard.count > 0) return yard.pawn[random.randomInt(0, yard.count - 1)];
    if (track.count > 0) return trackChoice(m, seat, track);
    return -1;
}

int aiCalculate(const Match& m, const Movable& candidates, eng::Random& random) {
    if (!isInPlay(m, m.currentPlayer) || m.seatTypes[m.currentPlayer] != kComputer) return -1;
    return aiChoose(m, candidates, random);
}

}  // namespace rules
