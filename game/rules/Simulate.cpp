/*
 * Plays whole matches with no scene: a loop rolls, picks a pawn and hands over until someone wins,
 * a batch adds up the results, and the command line parses its arguments, runs the batch and
 * prints it. One random source goes by reference from simulate through playMatch to aiChoose, so
 * each match carries on the sequence where the last one stopped, and changing the order of draws
 * changes seeded results.
 */
#include "game/rules/Simulate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/Random.h"
#include "game/rules/Ai.h"
#include "game/rules/Moves.h"
#include "game/rules/Turn.h"

namespace rules {

MatchResult playMatch(const SeatTypes& seatTypes, eng::Random& random) {
    MatchResult r;
    Match m = newMatch(seatTypes);
    // Too few seats for a contest: the result keeps winner -1 and 0 turns, so simulate counts it
    // as unfinished.
    if (seatsInPlay(seatTypes) < 2) {
        r.final = m;
        return r;
    }
    while (!m.gameOver && r.turns < kMaxRollsPerMatch) {
        // The roll must be stored first, since movablePawns, playMove and handOver read it from
        // the match.
        m.step = random.randomInt(1, 6);
        ++r.turns;
        const Movable mv = movablePawns(m);
        if (mv.count > 0) {
            // A forced move skips aiChoose and so cannot use up a draw that later dice depend on.
            const int pawn = mv.count == 1 ? mv.first : aiChoose(m, mv, random);
            playMove(m, pawn);
        }
        handOver(m);
    }
    // handOver leaves a finished match alone, so the current seat is still the one that won.
    if (m.gameOver) r.winner = m.currentPlayer;
    r.final = m;
    return r;
}

SimStats simulate(int n, uint64_t seed, const SeatTypes& seatTypes) {
    SimStats st;
    eng::Random random(seed);
    // 30000 matches of 100000 rolls make 3000000000, too many for a 32-bit int.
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

bool isSimulateRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--simulate") == 0) return true;
    }
    return false;
}

namespace {

// Accepts a whole decimal number within lo..hi; on failure out keeps its old value.
bool parseInt(const char* text, long long lo, long long hi, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Even positions hold a digit and odd ones a comma, so "1,2,0,0" is 7 characters and fills seats 0
// to 3. The n / 2 test stops a fifth digit from being written past the array. After a failure
// seats may be partly overwritten.
bool parseSeats(const char* text, SeatTypes& seats) {
    if (!text) return false;
    int n = 0;
    for (const char* c = text; *c; ++c) {
        if (n % 2 == 1) {
            if (*c != ',') return false;
        } else {
            if (*c < '0' || *c > '2' || n / 2 >= board::kSeats) return false;
            seats[n / 2] = *c - '0';
        }
        ++n;
    }
    return n == 2 * board::kSeats - 1 && seatsInPlay(seats) >= 2;
}

int usage(const char* why) {
    std::fprintf(stderr, "simulate: %s\nusage: --simulate N [--seed S] [--seats a,b,c,d] "
                         "(seat types 0 nobody, 1 or 2 played by the computer; at least two in play)\n",
                 why);
    return 2;
}

}  // namespace

int runSimulateCli(int argc, char** argv) {
    long long matches = -1;
    long long seed = 1;
    SeatTypes seats{kComputer, kComputer, kComputer, kComputer};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--simulate") == 0) {
            // The upper limit keeps the later cast to int exact.
            if (!parseInt(value, 1, 1000000000, matches)) return usage("N must be a whole number from 1");
            ++i;
        } else if (std::strcmp(arg, "--seed") == 0) {
            if (!parseInt(value, 0, INT64_MAX, seed)) return usage("S must be a whole number from 0");
            ++i;
        } else if (std::strcmp(arg, "--seats") == 0) {
            if (!parseSeats(value, seats)) return usage("seats must be four types 0..2 joined by commas");
            ++i;
        }
    }
    // Accepted values start at 1, so a negative count means the option was never given.
    if (matches < 0) return usage("missing --simulate N");

    const auto begin = std::chrono::steady_clock::now();
    const SimStats st = simulate(static_cast<int>(matches), static_cast<uint64_t>(seed), seats);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::printf("matches: %d  seed: %lld  seats: %d,%d,%d,%d\n", st.matches, seed, seats[0], seats[1], seats[2],
                seats[3]);
    for (int s = 0; s < board::kSeats; ++s) {
        // Unfinished matches stay in the divisor, so the percentages can add up to less than 100.
        std::printf("seat %d wins: %d (%.1f%%)\n", s, st.wins[s], 100.0 * st.wins[s] / st.matches);
    }
    if (st.unfinished > 0) std::printf("unfinished: %d\n", st.unfinished);
    std::printf("turns (die rolls) per match: mean %.2f, longest %d\n", st.meanTurns, st.longestTurns);
    std::printf("matches per second: %.0f\n", seconds > 0 ? st.matches / seconds : 0.0);
    return 0;
}

}  // namespace rules
