// Headless matches: reproducible, always sound, and one pinned replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Simulate, CommandLine) {
    struct Case {
        const char* name;
        std::vector<const char*> args;
        // 0 for a run that was carried out, 2 for arguments that were refused.
        int code;
    };
    const Case cases[] = {
        {"plain", {"tabula", "--simulate", "20", "--seed", "3", "--seats", "2,2,0,2"}, 0},
        {"default seats and seed", {"tabula", "--simulate", "5"}, 0},
        {"other arguments are left alone", {"tabula", "--assets", "x", "--simulate", "5"}, 0},
        {"missing count", {"tabula", "--simulate"}, 2},
        {"count not a number", {"tabula", "--simulate", "ten"}, 2},
        {"count zero", {"tabula", "--simulate", "0"}, 2},
        {"negative seed", {"tabula", "--simulate", "5", "--seed", "-1"}, 2},
        {"three seats", {"tabula", "--simulate", "5", "--seats", "2,2,2"}, 2},
        {"bad seat type", {"tabula", "--simulate", "5", "--seats", "2,3,2,2"}, 2},
        {"one seat in play", {"tabula", "--simulate", "5", "--seats", "0,0,2,0"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = rules::runSimulateCli(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        // Ends the capture started above and drops the text; only the exit code is checked for
        // refused arguments.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.name;
        // True for the malformed requests as well, so they reach runSimulateCli and get its error
        // code instead of being taken for an ordinary start.
        EXPECT_TRUE(rules::isSimulateRequest(static_cast<int>(argv.size()), argv.data())) << c.name;
        if (c.code == 0) {
            EXPECT_NE(out.find("seat 3 wins:"), std::string::npos) << c.name << "\n" << out;
            EXPECT_NE(out.find("matches per second:"), std::string::npos) << c.name;
        }
    }
    char prog[] = "tabula";
    char* plain[] = {prog};
    EXPECT_FALSE(rules::isSimulateRequest(1, plain));
}

TEST(Simulate, SameSeedSamePrintout) {
    // Arrays rather than literals, because argv needs pointers to writable characters.
    char a0[] = "t", a1[] = "--simulate", a2[] = "50", a3[] = "--seed", a4[] = "77";
    char* argv[] = {a0, a1, a2, a3, a4};
    std::string outs[2];
    for (std::string& out : outs) {
        testing::internal::CaptureStdout();
        rules::runSimulateCli(5, argv);
        out = testing::internal::GetCapturedStdout();
        // Cuts the printout at the timing line, so only text printed before it is compared.
        out = out.substr(0, out.find("matches per second"));  // the one line that depends on speed
    }
    EXPECT_EQ(outs[0], outs[1]);
}
