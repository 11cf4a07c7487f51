// The hand-over of the turn, and seats leaving a match.
#include <gtest/gtest.h>

#include "tests/rules/Fixtures.h"
#include "game/rules/Turn.h"

using namespace fx;

TEST(Turn, HandOver) {
    struct Case {
        const char* name;
        rules::SeatTypes types;
        // The die and the bonus flag both decide the hand-over: a 6 or a bonus leaves the turn
        // with the seat that rolled.
        int current, step;
        bool bonus, gameOver;
        int next;
    };
    const Case cases[] = {
        {"plain roll passes on", {2, 2, 2, 2}, 0, 3, false, false, 1},
        {"a 6 keeps the turn", {2, 2, 2, 2}, 1, 6, false, false, 1},
        {"a bonus keeps the turn", {2, 2, 2, 2}, 2, 3, true, false, 2},
        {"a bonus on a 6 keeps it once", {2, 2, 2, 2}, 2, 6, true, false, 2},
        {"wraps from seat 3", {1, 2, 1, 2}, 3, 2, false, false, 0},
        {"skips empty seats 1", {2, 0, 2, 0}, 0, 4, false, false, 2},
        {"skips empty seats 3 and 0", {0, 1, 1, 0}, 2, 4, false, false, 1},
        {"nothing after the end", {2, 2, 2, 2}, 1, 3, false, true, 1},
    };
    for (const Case& c : cases) {
        Match m = position(c.current, c.step, {}, c.types);
        m.bonusTurn = c.bonus;
        m.gameOver = c.gameOver;
        const bool changed = rules::handOver(m);
        EXPECT_EQ(m.currentPlayer, c.next) << c.name;
        // The return value says whether the seat changed, so a 6 on seat 1 must give false
        // although the hand-over was carried out.
        EXPECT_EQ(changed, c.next != c.current) << c.name;
        // The flag has to be cleared with the hand-over that uses it, or the next plain roll would
        // keep the turn as well.
        EXPECT_EQ(m.bonusTurn, c.bonus && c.gameOver) << c.name << ": the bonus is used up";
    }
}

TEST(Turn, SeatsInPlayAlternateAndEmptySeatsAreNeverCurrent) {
    Match m = rules::newMatch({0, 2, 0, 1});
    EXPECT_EQ(m.currentPlayer, 1) << "the lowest seat in play starts";
    // A 6 here would keep the turn with seat 1 and the alternation below would not happen.
    m.step = 2;
    for (int i = 0; i < 6; ++i) {
        rules::handOver(m);
        EXPECT_EQ(m.currentPlayer, i % 2 == 0 ? 3 : 1) << "hand-over " << i;
    }
    // The search wraps round: from seat 2 it passes the empty seats 3, 0 and 1 and comes back to
    // 2.
    EXPECT_EQ(rules::nextSeatInPlay({0, 0, 2, 0}, 2), 2) << "alone: keeps the seat";
    EXPECT_EQ(rules::nextSeatInPlay({2, 2, 2, 2}, -1), 0) << "no seat yet: the first one";
}

TEST(Turn, SeatsThatLeaveAndTheLastOneWinning) {
    // Seat 1 is on the track and is the one to move when it leaves; seat 2 has a pawn home.
    Match m = position(1, 4, {{1, 0, T(20)}, {2, 0, F}, {2, 1, T(30)}}, {1, 1, 1, 0});
    rules::removeSeat(m, 1);
    EXPECT_FALSE(rules::isInPlay(m, 1));
    // A seat that left must look like an empty seat of a new match, with no pawn remaining on
    // square 20.
    for (const Pawn& p : m.players[1])
        EXPECT_EQ(p, rules::newMatch({1, 0, 1, 0}).players[1][0]) << "its pawns are a seat's that never played";
    EXPECT_EQ(m.currentPlayer, 1) << "the turn stays until it is handed over";
    // The die shows 4, so no 6 holds the turn on the seat that has just left.
    EXPECT_TRUE(rules::handOver(m));
    EXPECT_EQ(m.currentPlayer, 2);
    EXPECT_EQ(rules::nextSeatInPlay(m.seatTypes, 2), 0) << "the seat that left is skipped";

    rules::removeSeat(m, 2);
    rules::declareWinner(m, 0);
    EXPECT_TRUE(m.gameOver);
    EXPECT_EQ(m.currentPlayer, 0);
    EXPECT_EQ(rules::finishedCount(m, 0), 4);
    for (const Pawn& p : m.players[0]) EXPECT_EQ(p, F);
    EXPECT_FALSE(rules::handOver(m)) << "nothing after the end";
}
