// Movable pawns, the walk of a move, finishing and captures.
#include <gtest/gtest.h>

#include "tests/rules/Fixtures.h"
#include "game/rules/Moves.h"
#include "game/rules/Turn.h"

using namespace fx;
using rules::Movable;

// The seat and the roll come from the match itself, so each case sets them through position().
// Pawns not placed stay in the yard, which is why a roll of 6 makes them movable in several rows.
TEST(Moves, MovablePawns) {
    struct Case {
        const char* name;
        Match m;
        std::array<bool, 4> expected;
    };
    const Case cases[] = {
        {"yard only on a 6", position(0, 6, {{0, 1, T(5)}}), {true, true, true, true}},
        {"yard stays on a 5", position(0, 5, {{0, 1, T(5)}}), {false, true, false, false}},
        {"track always, even far along", position(0, 6, {{0, 0, T(50)}, {0, 1, F}, {0, 2, F}, {0, 3, F}}),
         {true, false, false, false}},
        {"home value 0 with a 6", position(1, 6, {{1, 0, H(0)}, {1, 1, F}, {1, 2, F}, {1, 3, F}}),
         {true, false, false, false}},
        {"home cell 3 exact roll 4", position(2, 4, {{2, 0, H(3)}}), {true, false, false, false}},
        {"home cell 3 overshoots with 5", position(2, 5, {{2, 0, H(3)}}), {false, false, false, false}},
        {"home cell 3 overshoots with 6, yard still moves", position(2, 6, {{2, 0, H(3)}}),
         {false, true, true, true}},
        {"home cell 6 with 1", position(3, 1, {{3, 0, H(6)}, {3, 1, H(2)}}), {true, true, false, false}},
        {"finished never", position(3, 6, {{3, 0, F}, {3, 1, F}, {3, 2, H(6)}, {3, 3, T(9)}}),
         {false, false, false, true}},
        {"only the current seat", position(1, 3, {{0, 0, T(5)}, {2, 0, T(7)}}), {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const Movable mv = rules::movablePawns(c.m);
        int count = 0, first = -1;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(mv.pawn[k], c.expected[k]) << c.name << ", pawn " << k;
            // Derives the expected count and first index from the table's flags. The increment
            // runs only for a movable pawn, so {false, true, true, true} gives count 3 and first
            // 1, and a row with no movable pawn leaves 0 and -1.
            if (c.expected[k] && count++ == 0) first = k;
        }
        EXPECT_EQ(mv.count, count) << c.name;
        EXPECT_EQ(mv.first, first) << c.name;
    }
    // From the home column the reach is exact: cell p moves with 1 .. 7 - p only.
    for (int pos = 0; pos <= 6; ++pos) {
        for (int roll = 1; roll <= 6; ++roll) {
            // Home value 0 can use any roll, since 0 + 6 is still within 7, while cell 6 moves
            // only with a 1.
            EXPECT_EQ(rules::canMove(H(pos), roll), pos + roll <= 7) << "home " << pos << " roll " << roll;
        }
    }
}

// Checks moveTarget against repeated stepForward calls, so the target and the walked squares
// cannot drift apart. Track values are tried in the form stepForward produces, with square 52 as
// 0.
TEST(Moves, TargetIsTheStepRuleAppliedRollTimes) {
    for (int s = 0; s < 4; ++s) {
        for (int pos = 0; pos < 52; ++pos) {
            if (pos == board::idPosFinish[s]) continue;  // turns into home value 0 on arrival
            for (const bool home : {false, true}) {
                if (home && pos > 6) continue;
                // Track pawns try all six rolls. Home pawns stop at cell 7, so home 4 is tried
                // with 1 to 3 only; a longer roll is not a legal move and has no target to
                // compare.
                for (int roll = 1; roll <= 6 && (!home || pos + roll <= 7); ++roll) {
                    Pawn q{pos, home, false};
                    for (int i = 0; i < roll; ++i) q = board::stepForward(q, s).pawn;
                    EXPECT_EQ(rules::moveTarget({pos, home, false}, s, roll), q)
                        << "seat " << s << (home ? " home " : " track ") << pos << " roll " << roll;
                }
            }
        }
    }
}

// movePath lists one point per step, the landing square last and the starting square left out. It
// takes the seat and roll from the match, and the pawn by index.
TEST(Moves, PathOfAMove) {
    // Seat 1 from square 50 with a 3 passes 51 and square 52 and ends on 1.
    rules::Path path = rules::movePath(position(1, 3, {{1, 2, T(50)}}), 2);
    // An ASSERT, because the lines below index the points and would read entries that were not
    // filled in if the count were short.
    ASSERT_EQ(path.count, 3);
    EXPECT_FALSE(path.leavesYard);
    EXPECT_EQ(path.points[0].pawn, T(51));
    EXPECT_EQ(path.points[1].pawn, T(0));
    EXPECT_EQ(path.points[1].point, (board::Vec2{405, 743}));
    EXPECT_EQ(path.points[2].pawn, T(1));
    EXPECT_EQ(path.points[2].point, (board::Vec2{456, 743}));

    // Seat 0 from 49 with a 4: square 50, its threshold 51 (home value 0), then cells 1 and 2.
    path = rules::movePath(position(0, 4, {{0, 0, T(49)}}), 0);
    ASSERT_EQ(path.count, 4);
    EXPECT_EQ(path.points[1].pawn, H(0));
    EXPECT_EQ(path.points[1].point, (board::Vec2{354, 743}));
    // Cell 1 of seat 0 has the same coordinates as square 52, so this step looks like one along
    // the track although the pawn is already on its home column.
    EXPECT_EQ(path.points[2].point, (board::Vec2{405, 743}));
    EXPECT_EQ(path.points[3].pawn, H(2));

    // Leaving the yard puts the pawn on its start square without walking.
    path = rules::movePath(position(2, 6, {}), 1);
    ASSERT_EQ(path.count, 1);
    EXPECT_TRUE(path.leavesYard);
    // Seat 2 starts on square 27, which is entry 26 of posNormal. The 6 is used up by leaving the
    // yard, hence one point instead of six.
    EXPECT_EQ(path.points[0].pawn, T(27));
    EXPECT_EQ(path.points[0].point, board::posNormal[26]);

    EXPECT_EQ(rules::movePath(position(2, 5, {}), 1).count, 0) << "a yard pawn on a 5 has no path";
    // Cell 4 plus 5 would be 9, past cell 7. An illegal move gives an empty path, not one cut
    // short at the last cell.
    EXPECT_EQ(rules::movePath(position(2, 5, {{2, 0, H(4)}}), 0).count, 0) << "overshooting has no path";
}

// Captures go by board square, not by raw value: home value 0 and home cell 1 lie on track
// squares, so pawns there can be hit, while H(2) does not collide with T(2). The reverse is not
// symmetric: arriving on the threshold captures, arriving on home cell 1 does not. When two other
// seats share the square, only the lower seat number loses its pawns, regardless of turn order.
TEST(Moves, CapturesAndSafeSquares) {
    struct Case {
        const char* name;
        Match m;
        int pawn;
        Pawn landsOn;
        // -1 when nobody is captured. A move has victims from one seat at most, so one seat number
        // and four flags describe them.
        int victimSeat;
        std::array<bool, 4> victims;
    };
    const std::array<bool, 4> none{};
    const Case cases[] = {
        {"single", position(0, 3, {{0, 0, T(10)}, {2, 1, T(13)}}), 0, T(13), 2, {false, true, false, false}},
        {"every pawn of one seat on the square",
         position(0, 2, {{0, 0, T(18)}, {2, 0, T(20)}, {2, 2, T(20)}, {2, 3, T(21)}}), 0, T(20), 2,
         {true, false, true, false}},
        {"only the lower of two seats", position(3, 4, {{3, 0, T(16)}, {1, 3, T(20)}, {2, 0, T(20)}}), 0, T(20), 1,
         {false, false, false, true}},
        {"the lower seat after wrapping past the mover",
         position(2, 1, {{2, 0, T(19)}, {3, 1, T(20)}, {1, 0, T(20)}}), 0, T(20), 1, {true, false, false, false}},
        {"own pawns share a square", position(0, 2, {{0, 0, T(18)}, {0, 1, T(20)}}), 0, T(20), -1, none},
        {"a start square is safe for everyone", position(0, 4, {{0, 0, T(10)}, {2, 0, T(14)}}), 0, T(14), -1, none},
        {"leaving the yard captures nobody", position(1, 6, {{0, 0, T(14)}}), 1, T(14), -1, none},
        {"home cell 1 of seat 1 lies on square 13", position(0, 3, {{0, 0, T(10)}, {1, 2, H(1)}}), 0, T(13), 1,
         {false, false, true, false}},
        {"home value 0 of seat 1 lies on square 12", position(0, 3, {{0, 0, T(9)}, {1, 0, H(0)}}), 0, T(12), 1,
         {true, false, false, false}},
        {"a pawn arriving on its threshold captures there", position(0, 3, {{0, 0, T(48)}, {2, 3, T(51)}}), 0, H(0),
         2, {false, false, false, true}},
        {"arriving on home cell 1 never captures", position(1, 3, {{1, 0, T(10)}, {0, 0, T(13)}}), 0, H(1), -1, none},
        {"square 52 captures seat 0 on its home cell 1", position(1, 2, {{1, 0, T(50)}, {0, 1, H(1)}}), 0, T(0), 0,
         {false, true, false, false}},
        {"home cell 2 is off the track, whatever its value", position(1, 2, {{1, 0, T(0)}, {0, 0, H(2)}}), 0, T(2),
         -1, none},
        {"seats not in play hold pos 0 and are never captured", position(1, 2, {{1, 0, T(50)}}, {2, 2, 0, 2}), 0,
         T(0), -1, none},
    };
    for (const Case& c : cases) {
        // playMove changes the match in place. The copy leaves c.m as the position before the
        // move, which the checks below compare against.
        Match m = c.m;
        const rules::MoveOutcome out = rules::playMove(m, c.pawn);
        EXPECT_EQ(out.to, c.landsOn) << c.name << ": landed " << str(out.to);
        EXPECT_EQ(m.players[c.m.currentPlayer][c.pawn], c.landsOn) << c.name;
        EXPECT_EQ(out.victims.seat, c.victimSeat) << c.name;
        // No case here brings a pawn home, so a capture is the only source of a bonus turn and the
        // two must agree exactly.
        EXPECT_EQ(m.bonusTurn, c.victimSeat >= 0) << c.name;
        EXPECT_FALSE(out.reachedHome) << c.name;
        for (int s = 0; s < 4; ++s) {
            for (int w = 0; w < 4; ++w) {
                const bool captured = s == c.victimSeat && c.victims[w];
                // The flags say nothing about whose pawns they are, so they count only together
                // with victims.seat.
                EXPECT_EQ(out.victims.pawn[w] && s == out.victims.seat, captured)
                    << c.name << " seat " << s << " pawn " << w;
                if (captured) {
                    EXPECT_EQ(m.players[s][w], Y) << c.name << ": victim to the yard";
                    // The old position has to be reported in the outcome, because the match
                    // already holds the victim in the yard by now. It keeps the home-column form
                    // too, such as H(1), which walkHomePath accepts as a starting point.
                    EXPECT_EQ(out.victims.from[w], c.m.players[s][w]) << c.name << ": where the victim stood";
                } else if (!(s == c.m.currentPlayer && w == c.pawn)) {
                    // Everything but the mover and the victims must be unchanged, including other
                    // pawns on the landing square that were spared.
                    EXPECT_EQ(m.players[s][w], c.m.players[s][w])
                        << c.name << ": seat " << s << " pawn " << w << " untouched";
                }
            }
        }
    }
}

// The first move takes cell 4 with a 3 to cell 7 exactly. moveTarget leaves finished unset there,
// as the steps do, so it is playMove that marks the pawn finished and sets the bonus.
TEST(Moves, FinishingGivesABonusAndTheFourthEndsTheMatch) {
    Match m = position(0, 3, {{0, 0, H(4)}, {0, 1, F}, {1, 0, T(3)}});
    rules::MoveOutcome out = rules::playMove(m, 0);
    EXPECT_TRUE(out.reachedHome);
    EXPECT_EQ(m.players[0][0], F);
    EXPECT_TRUE(m.bonusTurn);
    EXPECT_FALSE(m.gameOver);
    EXPECT_EQ(rules::finishedCount(m, 0), 2);
    // handOver returns whether the turn passed on. It also consumes the bonus, so the flag cleared
    // below cannot grant a second extra turn.
    EXPECT_FALSE(rules::handOver(m)) << "bringing a pawn home on a 3 keeps the turn";
    EXPECT_EQ(m.currentPlayer, 0);
    EXPECT_FALSE(m.bonusTurn);

    m = position(2, 6, {{2, 0, F}, {2, 1, F}, {2, 2, F}, {2, 3, H(1)}});
    out = rules::playMove(m, 3);
    EXPECT_TRUE(out.reachedHome);
    // The roll of 6 would otherwise earn another turn, so this pins down that the end of the match
    // takes precedence.
    EXPECT_TRUE(out.gameOver) << "the fourth pawn home ends the match, even on a 6";
    EXPECT_TRUE(m.gameOver);

    const Match over = m;
    out = rules::playMove(m, 0);
    // A pawn of -1 in the outcome marks a move that was refused; callers can test it before
    // reading the other fields.
    EXPECT_EQ(out.pawn, -1) << "after the end nothing moves";
    EXPECT_EQ(m, over);
}

TEST(Moves, PawnThatCannotMoveChangesNothing) {
    const Match before = position(0, 5, {{0, 0, H(4)}});
    // Four different refusals: pawn 0 overshoots, as 4 + 5 is 9; pawn 1 is in the yard without a
    // 6; -1 and 4 are not pawn indices and must be rejected before they reach the array.
    for (int pawn : {0, 1, -1, 4}) {
        Match m = before;
        EXPECT_EQ(rules::playMove(m, pawn).pawn, -1) << "pawn " << pawn;
        EXPECT_EQ(m, before) << "pawn " << pawn;
    }
}

// The walk goes backward along the track to the pawn's own start square, not into the yard. Seat 1
// from 2 needs 40 steps: one to square 1, one to square 52, then 38 down to 14.
TEST(Moves, WalkHomeOfACapturedPawn) {
    struct Case {
        const char* name;
        int seat;
        Pawn from;
        int steps;
        // The value after the first step, not the starting one. Home cell 1 of seat 0 lies on
        // square 52, so its walk begins at 51.
        int firstValue;
    };
    const Case cases[] = {
        {"seat 0 from 5", 0, T(5), 4, 4},
        {"seat 1 from 16", 1, T(16), 2, 15},
        {"seat 1 from 2, round past square 52", 1, T(2), 40, 1},
        {"seat 2 from square 52", 2, T(0), 25, 51},
        {"seat 0 from home cell 1", 0, H(1), 51, 51},
        {"seat 1 from home value 0", 1, H(0), 50, 11},
    };
    for (const Case& c : cases) {
        const rules::Path path = rules::walkHomePath(c.from, c.seat);
        // Has to stop the test on a mismatch, since c.steps - 1 is used as an index below.
        ASSERT_EQ(path.count, c.steps) << c.name;
        EXPECT_EQ(path.points[0].pawn.pos, c.firstValue) << c.name;
        EXPECT_EQ(path.points[c.steps - 1].pawn, T(board::startSquare(c.seat))) << c.name << ": ends on its start";
        // idPosStart is an index into posNormal while startSquare gives the pawn value, one
        // higher: 13 and 14 for seat 1.
        EXPECT_EQ(path.points[c.steps - 1].point, board::posNormal[board::idPosStart[c.seat]]) << c.name;
        for (int i = 0; i < path.count; ++i) {
            EXPECT_FALSE(path.points[i].pawn.onFinish) << c.name << " step " << i;
            // Holds only while the walk writes square 52 as 52; a 0 here would give index -1.
            EXPECT_EQ(path.points[i].point, board::posNormal[path.points[i].pawn.pos - 1]) << c.name << " step " << i;
        }
    }
    EXPECT_EQ(rules::walkHomePath(Y, 0).count, 0) << "a yard pawn has no walk";
    // Home cells from 2 upward share no square with the track, so there is nothing to walk back
    // along and the path is empty.
    EXPECT_EQ(rules::walkHomePath(H(3), 0).count, 0) << "off the track, no walk";
}
