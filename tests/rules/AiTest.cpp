// The computer's preferences, in their order.
#include <gtest/gtest.h>

#include "tests/rules/Fixtures.h"
#include "engine/Random.h"
#include "game/rules/Ai.h"

using namespace fx;

namespace {

// Plays one decision for the seat to move: movablePawns lists the pawns the roll allows and
// aiCalculate picks one of them, returning its index or -1 for no choice. The generator is seeded
// afresh on each call, so the same position gives the same answer and table rows cannot affect
// each other. The tests use it for fixed positions, and call aiCalculate directly where they need
// an empty candidate list or a generator that runs on.
int choose(const Match& m) {
    eng::Random random(3);
    return rules::aiCalculate(m, rules::movablePawns(m), random);
}

}  // namespace

// Rows follow the order of the rules: home pawns, the yard, entering the home column or capturing,
// splitting a pile, then the most advanced pawn. Entering and capturing share one pass in pawn
// order, so with a 5 pawn 0 capturing on 35 is taken before pawn 1 entering from 10.
TEST(Ai, PreferencesInOrder) {
    struct Case {
        const char* name;
        // Pawns that a position does not list are in the yard.
        Match m;
        int expected;
    };
    // Finishing takes an exact roll: home cell 4 and a 3 make 7. Capture targets are plain sums,
    // so 50 and a 4 make 54 and miss the pawn on 2. The choice then falls to progress from the
    // seat's own start: seat 1 starts on 14, so square 5 is 43 steps along (5 + 52 - 14) and
    // square 50 only 36, and pawn 1 moves.
    const Case cases[] = {
        // Home pawns first.
        {"home: finishing exactly", position(0, 3, {{0, 0, T(20)}, {0, 1, H(4)}}), 1},
        {"home: not finishing, the track decides", position(0, 2, {{0, 0, T(20)}, {0, 1, H(4)}}), 0},
        {"home: the one nearest cell 7 is the candidate, set aside",
         position(0, 1, {{0, 0, H(2)}, {0, 1, H(5)}, {0, 2, T(9)}}), 2},
        {"home: the candidate nearest cell 7 finishes", position(0, 2, {{0, 0, H(2)}, {0, 1, H(5)}, {0, 2, T(9)}}), 1},
        {"home: cell 1 lies on the track, so it moves", position(0, 2, {{0, 0, T(20)}, {0, 3, H(1)}}), 3},
        {"home: value 0 with a 1 is set aside", position(1, 1, {{1, 0, T(30)}, {1, 1, H(0)}}), 0},
        {"home: value 0 with a 2 moves", position(1, 2, {{1, 0, T(30)}, {1, 1, H(0)}}), 1},
        {"home: alone, the nearest moves", position(2, 1, {{2, 0, H(2)}, {2, 1, H(3)}, {2, 2, F}, {2, 3, F}}), 1},
        {"home: a tie goes to the earlier", position(2, 1, {{2, 0, F}, {2, 1, H(3)}, {2, 2, H(3)}, {2, 3, F}}), 1},
        {"home before the yard on a 6", position(0, 6, {{0, 0, H(0)}, {0, 2, F}, {0, 3, F}}), 0},
        // Then the yard, before any capture.
        {"yard before a capture", position(0, 6, {{0, 0, T(10)}, {0, 2, F}, {0, 3, F}, {1, 0, T(16)}}), 1},
        // A track pawn entering its home column.
        {"track: seat 1 on 10 with a 5 enters its column", position(1, 5, {{1, 0, T(30)}, {1, 1, T(10)}}), 1},
        {"track: reaching home cell 1 is not entering", position(1, 3, {{1, 0, T(10)}, {1, 1, T(30)}, {2, 0, T(33)}}),
         1},
        {"track: a capture earlier in the list wins", position(1, 5, {{1, 0, T(30)}, {1, 1, T(10)}, {2, 0, T(35)}}),
         0},
        {"track: seat 0 never enters by this rule", position(0, 5, {{0, 0, T(49)}, {0, 1, T(30)}, {3, 0, T(35)}}), 1},
        // A capture.
        {"capture: a pawn on the target", position(0, 4, {{0, 0, T(20)}, {0, 1, T(30)}, {3, 2, T(34)}}), 1},
        {"capture: resting on its own start is skipped", position(0, 4, {{0, 0, T(20)}, {0, 1, T(10)}, {1, 2, T(14)}}),
         0},
        {"capture: another colour's start square still counts",
         position(0, 4, {{0, 0, T(20)}, {0, 1, T(10)}, {2, 2, T(14)}}), 1},
        {"capture: home cell 1 is hit on its track square", position(0, 3, {{0, 0, T(20)}, {0, 1, T(10)}, {1, 1, H(1)}}),
         1},
        {"capture: home value 0 is not hit", position(0, 3, {{0, 0, T(10)}, {0, 1, T(20)}, {1, 0, H(0)}}), 1},
        {"capture: home cell 2 is not hit by its value", position(3, 2, {{3, 0, T(35)}, {3, 1, T(0)}, {0, 0, H(2)}}), 0},
        {"capture: the target is a plain sum, no wrap past 52",
         position(1, 4, {{1, 0, T(50)}, {1, 1, T(5)}, {2, 0, T(2)}}), 1},
        // Splitting a pile.
        {"pile: the earlier of two on one square", position(2, 3, {{2, 0, T(45)}, {2, 1, T(40)}, {2, 3, T(40)}}), 1},
        {"pile: not on its own start square", position(2, 3, {{2, 0, T(20)}, {2, 1, T(27)}, {2, 3, T(27)}}), 0},
        // The most advanced pawn.
        {"advanced: seat 2 on 30 and 20, the 20 moves", position(2, 3, {{2, 0, T(30)}, {2, 1, T(20)}}), 1},
        {"advanced: past square 52", position(1, 3, {{1, 0, T(5)}, {1, 1, T(40)}}), 0},
        {"advanced: all on the start square, the first", position(2, 3, {{2, 1, T(27)}, {2, 3, T(27)}}), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(choose(c.m), c.expected) << c.name;
}

TEST(Ai, OnlyComputersWithCandidatesChoose) {
    // The last argument gives the seat types, 1 for a person and 2 for the computer. Seat 0 is a
    // person here, so aiCalculate declines although both pawns could move.
    const Match human = position(0, 3, {{0, 0, T(5)}, {0, 1, T(9)}}, {1, 2, 2, 2});
    EXPECT_EQ(choose(human), -1) << "a person's seat";
    eng::Random random(1);
    EXPECT_EQ(rules::aiCalculate(position(0, 3, {{0, 0, T(5)}, {0, 1, T(9)}}), rules::Movable{}, random), -1)
        << "no candidates";
    // aiChoose does not look at the seat type. With nothing to capture or split, the pawn on 9 is
    // ahead of the one on 5.
    EXPECT_EQ(rules::aiChoose(human, rules::movablePawns(human), random), 1) << "the runner's form plays any seat";
}

TEST(Ai, YardPickIsUniformAmongYardPawnsOnly) {
    // Pawns 0 and 2 in the yard, 1 on the track, 3 finished.
    const Match m = position(3, 6, {{3, 1, T(44)}, {3, 3, F}});
    // One generator serves all rounds. Seeding it inside the loop, as choose does, would repeat a
    // single pick 600 times.
    eng::Random random(11);
    int picks[4] = {};
    for (int i = 0; i < 600; ++i) {
        const int k = rules::aiCalculate(m, rules::movablePawns(m), random);
        // Checked before k is used as an index, since -1 would write outside picks.
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        ++picks[k];
    }
    EXPECT_EQ(picks[1], 0);
    EXPECT_EQ(picks[3], 0);
    // An even choice gives about 300 each. The limit of 240 lies nearly five standard deviations
    // (about 12) below that, so only a real bias would fail it.
    EXPECT_GT(picks[0], 240);
    EXPECT_GT(picks[2], 240);
}
