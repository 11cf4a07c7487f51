#pragma once
// Who plays next: the same seat after a 6 or a bonus, otherwise the next seat in play.
#include "game/rules/Match.h"

namespace rules {

/// The next seat in play after seat, in increasing seat number with wrap-around, skipping seats
/// not in play; seat itself when no other seat is in play.
int nextSeatInPlay(const SeatTypes& seatTypes, int seat);

/// The turn part of the end of a move (or of a roll nothing could use). Nothing when the match is
/// over. On a 6 or a bonus the bonus is cleared and the seat keeps the turn; otherwise the turn
/// passes to the next seat in play. Returns true when the current seat changed.
bool handOver(Match& m);

}  // namespace rules
