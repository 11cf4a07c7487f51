/*
 * Plays whole matches in a loop of roll, choice, move and handOver, and sums up the results. Die
 * and choices draw from one random source that runs on from match to match, so one extra draw
 * anywhere changes everything after it.
 */
#include "game/rules/Simulate.h"

#include <cstdint>

#include "engine/Random.h"
#include "game/rules/Ai.h"
#include "game/rules/Moves.h"
#include "game/rules/Turn.h"

namespace rules {

MatchResult playMatch(const SeatTypes& seatTypes, eng::Random& random) {
    MatchResult r;
    Match m = newMatch(seatTypes);
    // Such a match returns no winner and 0 turns, and simulate counts it as unfinished.
    if (seatsInPlay(seatTypes) < 2) {
        r.final = m;
        return r;
    }
    while (!m.gameOver && r.turns < kMaxRollsPerMatch) {
        m.step = random.randomInt(1, 6);
        ++r.turns;
        const Movable mv = movablePawns(m);
        if (mv.count > 0) {
            // A single movable pawn is taken directly, without calling aiChoose.
            const int pawn = mv.count == 1 ? mv.first : aiChoose(m, mv, random);
            playMove(m, pawn);
        }
        handOver(m);
    }
    // handOver leaves the seat alone once the match is over, so the current player is still the
    // one who won.
    if (m.gameOver) r.winner = m.currentPlayer;
    r.final = m;
    return r;
}

SimStats simulate(int n, uint64_t seed, const SeatTypes& seatTypes) {
    SimStats st;
    eng::Random random(seed);
    // At 100000 rolls a match, an int could overflow from 21475 matches on.
    long long totalTurns = 0;
    for (int i = 0; i < n; ++i) {
        const MatchResult r = playMatch(seatTypes, random);
        ++st.matches;
        if (r.winner >= 0) ++st.wins[r.winner];
        else ++st.unfinished;
        totalTurns += r.turns;
        if (r.turns > st.longestTurns) st.longestTurns = r.turns;
    }
    st.meanTurns = st.matches > 0 ? static_cast<double>(totalTurns) / st.matches : 0.0;
    return st;
}

}  // namespace rules
