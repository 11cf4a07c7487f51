/*
 * Keeps a bounded list of rolls, tests it against a match and counts it per seat. The chart is
 * built afresh from the record at each call, so there is no second tally to keep in step.
 */
#include "game/rules/Rolls.h"

#include <cassert>
#include <cstddef>

namespace rules {
namespace {

bool isFace(int value) { return value >= 1 && value <= 6; }

}  // namespace

void recordRoll(RollRecord& record, int seat, int value) {
    if (seat < 0 || seat >= board::kSeats || !isFace(value)) {
        assert(!"recordRoll: seat or value out of range");
        return;
    }
    // Leaves the newest 4095, so the push below makes 4096 again, even if the record had grown
    // longer.
    if (record.rolls.size() >= static_cast<std::size_t>(kMaxRecordedRolls))
        record.rolls.erase(record.rolls.begin(), record.rolls.end() - (kMaxRecordedRolls - 1));
    record.rolls.push_back({seat, value});
}

const char* rollRecordError(const RollRecord& record, const Match& m) {
    if (record.rolls.size() > static_cast<std::size_t>(kMaxRecordedRolls)) return "more rolls than are kept";
    for (const Roll& r : record.rolls) {
        if (!isFace(r.value)) return "a roll that is no face of the die";
        if (!isInPlay(m, r.seat)) return "a roll of a seat not in play";
    }
    // An empty record passes whatever the die shows.
    if (!record.rolls.empty() && record.rolls.back().value != m.step) return "the last roll is not the die shown";
    return nullptr;
}

RollChart rollChart(const RollRecord& record) {
    RollChart chart{};
    for (const Roll& r : record.rolls) {
        // Seat and value become array indexes below, and the record may not have passed
        // rollRecordError.
        if (r.seat < 0 || r.seat >= board::kSeats || !isFace(r.value)) continue;
        SeatRolls& s = chart[r.seat];
        ++s.total;
        ++s.faces[r.value - 1];
        // With eight kept, the oldest is shifted out and the count falls to 7, which frees the
        // last slot for this roll.
        if (s.lastCount == kChartLastRolls) {
            for (int i = 1; i < kChartLastRolls; ++i) s.last[i - 1] = s.last[i];
            --s.lastCount;
        }
        s.last[s.lastCount++] = r.value;
    }
    return chart;
}

}  // namespace rules
