// The record of the rolls: kept in order up to its bound, then the oldest dropping out, and the
// chart's counts and latest rolls per seat.
#include <gtest/gtest.h>

#include "game/rules/Rolls.h"

namespace {

using rules::Roll;
using rules::RollRecord;

TEST(Rolls, KeptInOrderUpToTheBoundThenTheOldestDropOut) {
    RollRecord r;
    rules::recordRoll(r, 2, 6);
    rules::recordRoll(r, 0, 1);
    EXPECT_EQ(r.rolls, (std::vector<Roll>{{2, 6}, {0, 1}}));
    for (int i = 0; i < rules::kMaxRecordedRolls; ++i) rules::recordRoll(r, 1, i % 6 + 1);
    ASSERT_EQ(r.rolls.size(), static_cast<size_t>(rules::kMaxRecordedRolls));
    EXPECT_EQ(r.rolls.front(), (Roll{1, 1})) << "the two first rolls dropped out";
    EXPECT_EQ(r.rolls.back(), (Roll{1, (rules::kMaxRecordedRolls - 1) % 6 + 1}));
}

TEST(Rolls, TheChartCountsEachFaceAndKeepsTheLatestRollsPerSeat) {
    RollRecord r;
    const int seat0[] = {6, 6, 1, 3, 6, 2, 5, 4, 4, 6};  // ten rolls: the chart keeps the last eight
    const int seat3[] = {2, 5};
    for (int v : seat0) rules::recordRoll(r, 0, v);
    for (int v : seat3) rules::recordRoll(r, 3, v);
    rules::recordRoll(r, 0, 1);
    const rules::RollChart chart = rules::rollChart(r);
    const struct {
        int seat, total;
        std::array<int, 6> faces;
        std::vector<int> last;
    } cases[] = {
        {0, 11, {2, 1, 1, 2, 1, 4}, {3, 6, 2, 5, 4, 4, 6, 1}},
        {1, 0, {}, {}},
        {2, 0, {}, {}},
        {3, 2, {0, 1, 0, 0, 1, 0}, {2, 5}},
    };
    for (const auto& c : cases) {
        const rules::SeatRolls& s = chart[c.seat];
        EXPECT_EQ(s.total, c.total) << "seat " << c.seat;
        EXPECT_EQ(s.faces, c.faces) << "seat " << c.seat;
        EXPECT_EQ(std::vector<int>(s.last.begin(), s.last.begin() + s.lastCount), c.last) << "seat " << c.seat;
    }
}

}  // namespace
