#pragma once
// A match as a small value: who plays each seat, every pawn, whose turn it is and the die.
// Fixed arrays only, so copying a match is cheap and two copies compare equal field by field.
#include <array>
#include <cstdint>

#include "game/rules/Board.h"

namespace rules {

using board::Pawn;

/// Seat types: nobody, a person on this device (or, online, on some phone of the room), the computer.
enum SeatType : int { kNobody = 0, kHuman = 1, kComputer = 2 };

using SeatTypes = std::array<int, board::kSeats>;
using SeatPawns = std::array<Pawn, board::kPawns>;

struct Match {
    SeatTypes seatTypes{};                         // SeatType per seat
    std::array<SeatPawns, board::kSeats> players;  // [seat][pawn]
    int currentPlayer = 0;                         // seat whose turn it is
    int step = 1;                                  // the die value, 1 to 6
    bool bonusTurn = false;                        // the last move captured or brought a pawn home
    bool gameOver = false;                         // a seat has all four pawns home

    constexpr bool operator==(const Match&) const = default;
};

/// A fresh match: seats in play have every pawn in the yard, seats not in play hold pos 0 and no
/// flags (as they are saved); the lowest seat in play moves first; die 1.
Match newMatch(const SeatTypes& seatTypes);

/// True when the seat exists and its type is not kNobody.
inline bool isInPlay(const Match& m, int seat) {
    return seat >= 0 && seat < board::kSeats && m.seatTypes[seat] != kNobody;
}

/// Number of seats in play.
int seatsInPlay(const SeatTypes& seatTypes);

/// Number of finished pawns of a seat (0 for an unknown seat).
inline int finishedCount(const Match& m, int seat) {
    if (seat < 0 || seat >= board::kSeats) return 0;
    int n = 0;
    for (const Pawn& p : m.players[seat]) n += p.finished;
    return n;
}

/// Null when the match is a position that play can reach between two moves, else a short reason
/// for the log. Values that only exist during a move (52, home values above 7) are rejected.
const char* matchError(const Match& m);

/// A hash of every field, to compare two devices' boards or to pin a replay.
uint64_t matchHash(const Match& m);

}  // namespace rules
