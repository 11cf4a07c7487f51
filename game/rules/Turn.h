#pragma once
// Who plays next: the same seat after a 6 or a bonus, otherwise the next seat in play; and the
// seats that leave a match before its end.
#include "game/rules/Match.h"

namespace rules {

/// The next seat in play after seat, in increasing seat number with wrap-around, skipping seats
/// not in play; seat itself when no other seat is in play.
int nextSeatInPlay(const SeatTypes& seatTypes, int seat);

/// The turn part of the end of a move (or of a roll nothing could use). Nothing when the match is
/// over. On a 6 or a bonus the bonus is cleared and the seat keeps the turn; otherwise the turn
/// passes to the next seat in play. Returns true when the current seat changed.
bool handOver(Match& m);

/// A seat leaves the match (its device left the room): it is no longer in play and its pawns are
/// held as a seat's that never played (pos 0, no flags). The turn stays where it is; handOver
/// passes it on.
void removeSeat(Match& m, int seat);

/// Ends the match with seat as the winner, as though its fourth pawn had come home: all its pawns
/// finished, the turn on it, the match over. Used when every other seat has left.
void declareWinner(Match& m, int seat);

}  // namespace rules
