// The board tables against their invariants, and the step rules against worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/rules/Fixtures.h"
#include "game/rules/Board.h"

using namespace board;
using fx::str;

namespace {

// Straight-line distance, for checks that allow a tolerance. Squares that must coincide are
// compared with EXPECT_EQ instead, so the tables have to repeat the same coordinates exactly.
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// idPosFinish reads two ways. As a pawn value it is the threshold square, but posNormal is indexed
// from 0, so as an index it gives the square after that. For seat 1 it is 12: the threshold is
// square 12, and posNormal[12] is square 13, where home cell 1 lies.
TEST(BoardTables, HomeCellOneLiesOnTheSquareAfterTheThreshold) {
    for (int s = 0; s < kSeats; ++s) {
        // posFinish is one flat array with kHomeCells entries per seat, so a seat's cell n sits at
        // kHomeCells * s + n - 1.
        const Vec2 cell1 = posFinish[kHomeCells * s];
        EXPECT_EQ(cell1, posNormal[idPosFinish[s]]) << "seat " << s;
        for (int i = 0; i < kTrack; ++i) {
            if (i != idPosFinish[s]) {
                // The match must be unique, otherwise a pawn on home cell 1 could be taken to
                // stand on two track squares.
                EXPECT_NE(cell1, posNormal[i]) << "seat " << s << " track entry " << i;
            }
        }
        // Cells 2 to 7 are off the track.
        for (int c = 1; c < kHomeCells; ++c) {
            for (const Vec2& t : posNormal) EXPECT_NE(posFinish[kHomeCells * s + c], t) << "seat " << s << " cell " << c + 1;
        }
    }
}

TEST(BoardTables, TrackIsOneClosedPathOfDistinctNeighbouringSquares) {
    for (int i = 0; i < kTrack; ++i) {
        // Starting j after i compares each pair once. A repeated square would make two different
        // pawn values draw at the same point.
        for (int j = i + 1; j < kTrack; ++j) EXPECT_NE(posNormal[i], posNormal[j]) << i << " and " << j;
        // Straight neighbours are about 51 apart; the corner squares about 72 (one diagonal).
        const float d = distance(posNormal[i], posNormal[(i + 1) % kTrack]);
        // The bounds bracket both legal spacings, 51 and 51 * sqrt(2) = 72. A skipped square on a
        // straight is about 102 away and fails the upper bound.
        EXPECT_GT(d, 45.f) << "entry " << i;
        EXPECT_LT(d, 75.f) << "entry " << i;
    }
}

TEST(BoardTables, HomeColumnsAndYardsAreWellFormed) {
    for (int s = 0; s < kSeats; ++s) {
        // The threshold lies two squares behind the start square (51 and 1, 12 and 14, ...).
        EXPECT_EQ(idPosFinish[s], (idPosStart[s] + kTrack - 1) % kTrack) << "seat " << s;
        // Start indices are 0, 13, 26 and 39, which are squares 1, 14, 27 and 40 once the offset
        // of one is added.
        EXPECT_EQ(idPosStart[s], 13 * s) << "seat " << s;
        for (int c = 1; c < kHomeCells; ++c) {
            const float d = distance(posFinish[kHomeCells * s + c - 1], posFinish[kHomeCells * s + c]);
            // The tolerance of 1.5 absorbs coordinates rounded to whole units. The corner spacing
            // of 72 is not accepted here, so a home column has to run straight.
            EXPECT_NEAR(d, 51.f, 1.5f) << "seat " << s << " cells " << c << "-" << c + 1;
        }
        // Cell 7 sits next to the centre of the board.
        EXPECT_LT(distance(posFinish[kHomeCells * s + 6], kOverlayCentre), 55.f) << "seat " << s;
        for (int k = 0; k < kPawns; ++k) {
            const Vec2 spot = posRumah[kPawns * s + k];
            // A yard spot keeps clear of the whole track, so a waiting pawn cannot look as if it
            // stood on a square.
            for (const Vec2& t : posNormal) EXPECT_GT(distance(spot, t), 40.f) << "seat " << s << " yard spot " << k;
            for (int j = 0; j < 16; ++j) {
                if (j != kPawns * s + k) {
                    // Compared with the spots of the other seats too, not just the seat's own
                    // four.
                    EXPECT_NE(spot, posRumah[j]) << "seat " << s << " yard spot " << k;
                }
            }
        }
    }
}

// The value 0 has two meanings, told apart by onFinish: square 52 on the track, the threshold on
// the home column. The same step can therefore end differently by seat: from 50, seat 1 goes to
// track value 51, while seat 0 arrives on its threshold and becomes home value 0.
TEST(BoardSteps, StepForwardCases) {
    struct Case {
        const char* name;
        int seat;
        Pawn from;
        Pawn to;
        Vec2 point;
    };
    const Case cases[] = {
        {"seat 1 from 50 to 51", 1, {50, false, false}, {51, false, false}, {354, 743}},
        {"seat 1 from 51 wraps to square 52 (value 0)", 1, {51, false, false}, {0, false, false}, {405, 743}},
        {"seat 1 from square 52 to 1", 1, {0, false, false}, {1, false, false}, {456, 743}},
        {"seat 0 arrives on its threshold 51", 0, {50, false, false}, {0, true, false}, {354, 743}},
        {"seat 0 threshold to home cell 1", 0, {0, true, false}, {1, true, false}, {405, 743}},
        {"seat 1 arrives on its threshold 12", 1, {11, false, false}, {0, true, false}, {763, 435}},
        {"seat 1 threshold to home cell 1 on square 13", 1, {0, true, false}, {1, true, false}, {763, 384}},
        {"seat 2 home cell 6 to 7", 2, {6, true, false}, {7, true, false}, {405, 333}},
        {"seat 3 passes 51 to square 52", 3, {51, false, false}, {0, false, false}, {405, 743}},
        {"seat 3 arrives on its threshold 38", 3, {37, false, false}, {0, true, false}, {47, 333}},
        {"seat 0 passes square 13 (seat 1's home cell 1)", 0, {12, false, false}, {13, false, false}, {763, 384}},
    };
    for (const Case& c : cases) {
        const PathPoint got = stepForward(c.from, c.seat);
        EXPECT_EQ(got.pawn, c.to) << c.name << ": got " << str(got.pawn);
        EXPECT_EQ(got.point, c.point) << c.name;
        // The point returned by the step and the point computed from the resulting pawn must
        // agree, or a pawn would shift when its jump ends.
        EXPECT_EQ(drawnPoint(got.pawn, c.seat, 0), c.point) << c.name << ": drawn where it jumped";
    }
}

// The total is 50 track steps from the start square to the threshold, then 7 home cells. Seat 1,
// for example, takes 38 steps from 14 to square 52 and 12 more to its threshold 12.
TEST(BoardSteps, EverySeatWalks57StepsFromStartToHomeCell7) {
    for (int s = 0; s < kSeats; ++s) {
        Pawn p{startSquare(s), false, false};
        // trackSteps stays -1 if the threshold is not reached, so the check for 50 fails rather
        // than passing by accident.
        int steps = 0, trackSteps = -1;
        // The limit of 100 steps turns a rule that circles forever into a failed count instead of
        // a test that hangs.
        while (!(p.onFinish && p.pos == kHomeCells) && steps < 100) {
            p = stepForward(p, s).pawn;
            ++steps;
            if (p.onFinish && p.pos == 0) trackSteps = steps;
            // Never stands on the track on its own threshold or with a value beyond the board.
            if (!p.onFinish) {
                // Arrival on the threshold must switch to home value 0 at once; a pawn left there
                // as a track value would have missed the turn into its home column.
                EXPECT_NE(p.pos, idPosFinish[s]) << "seat " << s;
                EXPECT_GE(p.pos, 0);
                EXPECT_LE(p.pos, kTrack - 1);
            }
        }
        EXPECT_EQ(trackSteps, 50) << "seat " << s;
        EXPECT_EQ(steps, 57) << "seat " << s;
    }
}

// Going backward, square 52 is written 52, whereas stepForward writes it 0. Both spellings are
// accepted as input and lead to 51. A pawn stepping back from the home column becomes a track pawn
// again.
TEST(BoardSteps, StepBackwardCases) {
    struct Case {
        const char* name;
        int seat;
        Pawn from;
        int to;  // always on the track
    };
    const Case cases[] = {
        {"plain", 2, {30, false, false}, 29},
        {"from 1 to square 52", 1, {1, false, false}, 52},
        {"from square 52 written 52", 1, {52, false, false}, 51},
        {"from square 52 written 0", 1, {0, false, false}, 51},
        {"seat 0 home cell 1 lands on its threshold 51", 0, {1, true, false}, 51},
        {"seat 1 home cell 1 lands on its threshold 12", 1, {1, true, false}, 12},
        {"seat 1 home value 0 leaves its threshold 12", 1, {0, true, false}, 11},
        {"seat 0 home value 0 leaves its threshold 51", 0, {0, true, false}, 50},
    };
    for (const Case& c : cases) {
        const PathPoint got = stepBackward(c.from, c.seat);
        EXPECT_EQ(got.pawn, (Pawn{c.to, false, false})) << c.name << ": got " << str(got.pawn);
        // The index works because results run from 1 to 52; a result written 0 would read before
        // the start of the table.
        EXPECT_EQ(got.point, posNormal[c.to - 1]) << c.name;
    }
}

// The scale follows from the pawn's state alone, the point also from its seat and index. The
// out-of-range case shows the two are decided separately: value 60 is drawn on the yard spot but
// keeps the track scale 0.25, not the yard's 0.45.
TEST(BoardSteps, DrawnPointAndScale) {
    struct Case {
        const char* name;
        int seat, pawn;
        Pawn p;
        Vec2 point;
        float scale;
    };
    const Case cases[] = {
        {"yard", 2, 3, {-1, false, false}, {106, 176}, 0.45f},
        {"track square 1", 1, 0, {1, false, false}, {456, 743}, 0.25f},
        {"track value 0 is square 52", 2, 0, {0, false, false}, {405, 743}, 0.25f},
        {"home value 0 is the threshold", 0, 0, {0, true, false}, {354, 743}, 0.25f},
        {"home value 0 of seat 1", 1, 0, {0, true, false}, {763, 435}, 0.25f},
        {"home cell 1 of seat 1", 1, 0, {1, true, false}, {763, 384}, 0.25f},
        {"finished, seat 3, in the centre's left quarter", 3, 1, {7, true, true}, {405 - 57, 384 - 29}, 0.14f},
        {"finished, seat 0, in the top quarter", 0, 3, {7, true, true}, {405 + 50, 384 + 67}, 0.14f},
        {"out of range falls back to the yard", 0, 1, {60, false, false}, {703, 647}, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawnPoint(c.p, c.seat, c.pawn), c.point) << c.name;
        EXPECT_EQ(drawnScale(c.p), c.scale) << c.name;
    }
}

TEST(BoardSteps, StartTileAndTrackSquare) {
    // The range includes the yard value -1 and both spellings of square 52, none of which may
    // count as a start tile.
    for (int v = -1; v <= 52; ++v) {
        const bool start = v == 1 || v == 14 || v == 27 || v == 40;
        EXPECT_EQ(isOnStartTile(v), start) << "value " << v;
    }
    struct Case {
        const char* name;
        int seat;
        Pawn p;
        // Board square from 1 to 52, or 0 when the pawn is off the track. Home value 0 and home
        // cell 1 still have a square: for seat 2, with threshold 25, cell 1 gives 26.
        int square;
    };
    const Case cases[] = {
        {"yard", 0, {-1, false, false}, 0},
        {"track 5", 0, {5, false, false}, 5},
        {"track 0", 2, {0, false, false}, 52},
        {"seat 0 home 0", 0, {0, true, false}, 51},
        {"seat 0 home cell 1", 0, {1, true, false}, 52},
        {"seat 2 home cell 1", 2, {1, true, false}, 26},
        {"seat 3 home value 0", 3, {0, true, false}, 38},
        {"home cell 2", 1, {2, true, false}, 0},
        {"finished", 1, {7, true, true}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(trackSquare(c.p, c.seat), c.square) << c.name;
}
