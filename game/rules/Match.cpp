/*
 * Creates, checks and hashes matches without playing a move. newMatch gives a start position;
 * matchError goes through the seats, then the turn and die, then the pawns, and returns the first
 * reason it finds; matchHash folds the fields into one number.
 */
#include "game/rules/Match.h"

namespace rules {

using board::idPosFinish;
using board::kPawns;
using board::kSeats;

Match newMatch(const SeatTypes& seatTypes) {
    Match m;
    m.seatTypes = seatTypes;
    m.currentPlayer = -1;
    for (int s = 0; s < kSeats; ++s) {
        const bool inPlay = seatTypes[s] != kNobody;
        for (Pawn& p : m.players[s]) p = Pawn{inPlay ? -1 : 0, false, false};
        if (inPlay && m.currentPlayer < 0) m.currentPlayer = s;
    }
    // With nobody seated the index still has to be valid; matchError turns such a match down for
    // having fewer than two seats.
    if (m.currentPlayer < 0) m.currentPlayer = 0;
    return m;
}

int seatsInPlay(const SeatTypes& seatTypes) {
    int n = 0;
    for (int t : seatTypes) n += t != kNobody;
    return n;
}

namespace {

// The home flag decides how pos is read, so it is tested first: 7 is a finished pawn in the home
// column but an ordinary square on the track.
const char* pawnError(const Pawn& p, int seat, bool inPlay) {
    if (p.onFinish) {
        if (p.pos < 0 || p.pos > board::kHomeCells) return "home-column position out of range 0..7";
        if (p.finished != (p.pos == board::kHomeCells)) return "finished flag disagrees with home cell 7";
        return nullptr;
    }
    if (p.finished) return "finished pawn not on its home column";
    if (p.pos < -1 || p.pos > board::kTrack - 1) return "track position out of range -1..51";
    // A pawn turns into its home column on reaching its threshold, so it never rests there on the
    // track (nor on square 52 for seat 0, whose threshold is 51). Seats not in play hold pos 0.
    if (inPlay && p.pos == idPosFinish[seat]) return "pawn resting on its own threshold square";
    // Pos 0 is square 52, one past seat 0's threshold; the other seats cross it on their way
    // round.
    if (inPlay && seat == 0 && p.pos == 0) return "seat 0 pawn past its threshold square";
    return nullptr;
}

}  // namespace

const char* matchError(const Match& m) {
    for (int s = 0; s < kSeats; ++s) {
        if (m.seatTypes[s] < kNobody || m.seatTypes[s] > kComputer) return "seat type out of range 0..2";
    }
    if (seatsInPlay(m.seatTypes) < 2) return "fewer than two seats in play";
    if (m.currentPlayer < 0 || m.currentPlayer >= kSeats) return "current seat out of range 0..3";
    if (!isInPlay(m, m.currentPlayer)) return "current seat not in play";
    if (m.step < 1 || m.step > 6) return "die value out of range 1..6";
    for (int s = 0; s < kSeats; ++s) {
        for (const Pawn& p : m.players[s]) {
            if (const char* why = pawnError(p, s, isInPlay(m, s))) return why;
        }
        if (isInPlay(m, s) && finishedCount(m, s) == kPawns) return "a seat has already won";
    }
    return nullptr;
}

uint64_t matchHash(const Match& m) {
    // FNV-1a over the fields in a fixed order, independent of padding.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int v) {
        // Bytes are taken low first by shifting, so the result doesn't depend on the machine's
        // byte order; a pos of -1 goes in as four 0xFF bytes.
        for (int i = 0; i < 4; ++i) {
            h ^= static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
            h *= 1099511628211ull;
        }
    };
    for (int t : m.seatTypes) mix(t);
    for (const SeatPawns& seat : m.players) {
        for (const Pawn& p : seat) {
            mix(p.pos);
            // The two flags get separate bits: 0 for neither, 1 in the home column, 3 when
            // finished.
            mix(p.onFinish | (p.finished << 1));
        }
    }
    mix(m.currentPlayer);
    mix(m.step);
    mix(m.bonusTurn | (m.gameOver << 1));
    return h;
}

}  // namespace rules
