/*
 * Decides who rolls next and changes seats outside normal play, when one leaves or is declared the
 * winner. Whenever a match is over, currentPlayer names the winner, which handOver and
 * declareWinner both preserve.
 */
#include "game/rules/Turn.h"

namespace rules {

int nextSeatInPlay(const SeatTypes& seatTypes, int seat) {
    seat = ((seat % board::kSeats) + board::kSeats) % board::kSeats;  // -1 (nobody yet) reads as 3
    // Counting up to kSeats tries the seat itself last, so a lone seat follows itself.
    for (int i = 1; i <= board::kSeats; ++i) {
        const int next = (seat + i) % board::kSeats;
        if (seatTypes[next] != kNobody) return next;
    }
    return seat;
}

bool handOver(Match& m) {
    if (m.gameOver) return false;
    if (m.step == 6 || m.bonusTurn) {
        // The bonus is used up here; a 6 that also captures gives one extra roll, not two.
        m.bonusTurn = false;
        return false;
    }
    const int before = m.currentPlayer;
    m.currentPlayer = nextSeatInPlay(m.seatTypes, before);
    // Also false when no other seat is in play.
    return m.currentPlayer != before;
}

void removeSeat(Match& m, int seat) {
    if (seat < 0 || seat >= board::kSeats) return;
    m.seatTypes[seat] = kNobody;
    // As a seat that never played holds them (newMatch), so that both boards are one.
    for (Pawn& p : m.players[seat]) p = Pawn{0, false, false};
}

void declareWinner(Match& m, int seat) {
    if (seat < 0 || seat >= board::kSeats) return;
    m.currentPlayer = seat;
    for (Pawn& p : m.players[seat]) p = Pawn{board::kHomeCells, true, true};
    m.bonusTurn = false;
    m.gameOver = true;
}

}  // namespace rules
