// Headless matches: reproducible, always sound, and one pinned replay.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/rules/Ai.h"
#include "game/rules/Moves.h"
#include "game/rules/Simulate.h"
#include "game/rules/Turn.h"

TEST(Simulate, PinnedReplayOfASeededMatch) {
    // Any change to the rules, the computer's choice or the random source (mt19937_64 through the
    // standard library's uniform_int_distribution) moves these numbers.
    eng::Random random(20260101);
    const rules::MatchResult r = rules::playMatch({2, 2, 2, 2}, random);
    EXPECT_EQ(r.winner, 3);
    EXPECT_EQ(r.turns, 480);
    // Winner and turn count could agree by chance after a change; the hash also ties down the
    // final position.
    EXPECT_EQ(rules::matchHash(r.final), 6498345869140969974ull);
}

// Runs the same batch twice with one seed, so anything random outside that seed would show up as a
// difference.
TEST(Simulate, SameSeedSameStats) {
    const rules::SimStats a = rules::simulate(200, 9, {2, 2, 2, 2});
    const rules::SimStats b = rules::simulate(200, 9, {2, 2, 2, 2});
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.meanTurns, b.meanTurns);
    EXPECT_EQ(a.longestTurns, b.longestTurns);
    EXPECT_EQ(a.unfinished, 0);
    // With no match left unfinished, the wins of the four seats must add up to the number of
    // matches.
    EXPECT_EQ(a.wins[0] + a.wins[1] + a.wins[2] + a.wins[3], 200);
}

TEST(Simulate, EmptySeatsNeverWin) {
    const rules::SimStats st = rules::simulate(100, 4, {0, 2, 0, 1});
    EXPECT_EQ(st.wins[0], 0);
    EXPECT_EQ(st.wins[2], 0);
    // Types 1 and 2 both take part here. The sum also shows that each of the 100 matches had a
    // winner.
    EXPECT_EQ(st.wins[1] + st.wins[3], 100);
}

TEST(Simulate, EveryPositionOfPlayIsSound) {
    // Drives matches move by move and checks the board after each one: nothing out of range,
    // nobody resting on their own threshold, no seat but the winner with four home.
    eng::Random random(5);
    for (int match = 0; match < 200; ++match) {
        rules::Match m = rules::newMatch({2, 2, 2, 2});
        // The limit on rolls ends a match that would never finish; the check after the loop then
        // reports it.
        for (int roll = 0; !m.gameOver && roll < rules::kMaxRollsPerMatch; ++roll) {
            m.step = random.randomInt(1, 6);
            const rules::Movable mv = rules::movablePawns(m);
            // With no movable pawn the roll is simply passed on, and a single one is played
            // directly. aiChoose is asked only when there are at least two to choose from.
            if (mv.count > 0) rules::playMove(m, mv.count == 1 ? mv.first : rules::aiChoose(m, mv, random));
            // Leaves before handOver, so that currentPlayer still names the winner for the checks
            // after the loop.
            if (m.gameOver) break;
            rules::handOver(m);
            const char* why = rules::matchError(m);
            // matchError returns null for a sound board. The message is built only on failure,
            // when there is a text to print.
            ASSERT_EQ(why, nullptr) << "match " << match << " roll " << roll << ": " << why;
        }
        ASSERT_TRUE(m.gameOver) << "match " << match;
        EXPECT_EQ(rules::finishedCount(m, m.currentPlayer), 4) << "match " << match;
        for (int s = 0; s < 4; ++s) {
            if (s != m.currentPlayer) {
                EXPECT_LT(rules::finishedCount(m, s), 4) << "match " << match;
            }
        }
    }
}
