#pragma once
// Every roll of the die in the current match, seat by seat, so that a player who doubts the die
// can see what it did: how often each face came up for each seat, and the latest rolls.
#include <array>
#include <vector>

#include "game/rules/Match.h"

namespace rules {

struct Roll {
    int seat = 0;   // 0 to 3
    int value = 1;  // 1 to 6
    bool operator==(const Roll&) const = default;
};

/// Rolls kept per match. Real matches stay far below it (the longest of 100000 simulated
/// four-seat matches had under a thousand rolls); past it the oldest rolls drop out, so neither
/// memory nor the save grows without end.
inline constexpr int kMaxRecordedRolls = 4096;

/// The rolls of one match, oldest first.
struct RollRecord {
    std::vector<Roll> rolls;
    bool operator==(const RollRecord&) const = default;
};

/// Adds a roll at the end; past kMaxRecordedRolls the oldest one drops out. A seat or value out of
/// range is a programmer's mistake: asserted, and not recorded.
void recordRoll(RollRecord& record, int seat, int value);

/// Null when the record can belong to the match `m` (saved between moves): within the bound, every
/// roll a face of a seat in play, the last one the die the match shows. Else a short reason.
const char* rollRecordError(const RollRecord& record, const Match& m);

/// Latest rolls shown per seat.
inline constexpr int kChartLastRolls = 8;

/// What the record says per seat.
struct SeatRolls {
    int total = 0;
    std::array<int, 6> faces{};  // faces[v - 1]: how often v came up
    std::array<int, kChartLastRolls> last{};  // the latest rolls, oldest first
    int lastCount = 0;                        // how many of `last` are set
};
using RollChart = std::array<SeatRolls, board::kSeats>;

RollChart rollChart(const RollRecord& record);

}  // namespace rules
