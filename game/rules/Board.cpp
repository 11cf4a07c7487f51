#include "game/rules/Board.h"

#include <cassert>

namespace board {
namespace {

constexpr bool validSeat(int seat) { return seat >= 0 && seat < kSeats; }

}  // namespace

Vec2 drawnPoint(const Pawn& p, int seat, int pawn) {
    if (!validSeat(seat) || pawn < 0 || pawn >= kPawns) {
        assert(!"drawnPoint: seat or pawn out of range");
        return {};
    }
    const Vec2 yard = posRumah[kPawns * seat + pawn];
    if (p.finished) {
        // Beside the glass over home cell 7 that carries the count: (across, out from the centre).
        static constexpr Vec2 kSpots[kPawns] = {{-50, 67}, {-29, 57}, {29, 57}, {50, 67}};
        static constexpr Vec2 kOut[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // seat 0 at the top
        const Vec2 out = kOut[seat], across = {out.y, -out.x};
        return {kOverlayCentre.x + across.x * kSpots[pawn].x + out.x * kSpots[pawn].y,
                kOverlayCentre.y + across.y * kSpots[pawn].x + out.y * kSpots[pawn].y};
    }
    if (p.onFinish) {
        if (p.pos == 0) return posNormal[idPosFinish[seat] - 1];
        if (p.pos >= 1 && p.pos <= kHomeCells) return posFinish[kHomeCells * seat + p.pos - 1];
        return yard;
    }
    if (p.pos == 0) return posNormal[kTrack - 1];
    // 52 appears only on a captured pawn's walk home.
    if (p.pos >= 1 && p.pos <= kTrack) return posNormal[p.pos - 1];
    return yard;
}

float drawnScale(const Pawn& p) { return p.finished ? 0.14f : !p.onFinish && p.pos == -1 ? 0.45f : 0.25f; }

PathPoint stepForward(const Pawn& p, int seat) {
    const bool onTrack = !p.onFinish && p.pos >= 0 && p.pos < kTrack;
    const bool inHome = p.onFinish && !p.finished && p.pos >= 0 && p.pos < kHomeCells;
    if (!validSeat(seat) || (!onTrack && !inHome)) {
        assert(!"stepForward: the pawn cannot step");
        return {p, validSeat(seat) ? drawnPoint(p, seat, 0) : Vec2{}};
    }
    // The old pos is already the zero-based index of the next square: from pos 0, which is square
    // 52, the pawn jumps to posNormal[0], square 1.
    PathPoint next{p, onTrack ? posNormal[p.pos] : posFinish[kHomeCells * seat + p.pos]};
    next.pawn.pos += 1;
    if (onTrack && next.pawn.pos == idPosFinish[seat]) {
        next.pawn.onFinish = true;
        next.pawn.pos = 0;
    } else if (next.pawn.pos == kTrack) {
        next.pawn.pos = 0;
    }
    return next;
}

PathPoint stepBackward(const Pawn& p, int seat) {
    if (!validSeat(seat) || p.finished || p.pos < 0 || p.pos > (p.onFinish ? 1 : kTrack)) {
        assert(!"stepBackward: the pawn is not on a square of the track");
        return {p, validSeat(seat) ? drawnPoint(p, seat, 0) : Vec2{}};
    }
    Pawn q = p;
    if (q.onFinish) {
        // Home cell 1 lies on the square after the threshold; stepping back reaches the threshold.
        // Home value 0 is the threshold square itself, so it leaves the column and then steps.
        q.onFinish = false;
        // The shared decrement below completes the step: for seat 1, home cell 1 gives 13 - 1 = 12
        // and home value 0 gives 12 - 1 = 11.
        q.pos = q.pos == 1 ? idPosFinish[seat] + 1 : idPosFinish[seat];
    }
    q.pos -= 1;
    // Square 1 becomes 0 and then 52, while pos 0, the other name of square 52, becomes -1 and
    // then 51. This keeps the table index below in range.
    if (q.pos <= 0) q.pos += kTrack;
    return {q, posNormal[q.pos - 1]};
}

}  // namespace board
