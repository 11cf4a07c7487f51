// Parsing, printing and timing of the headless matches; the matches themselves are the rules'.
#include "game/SimulateCli.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/rules/Simulate.h"

namespace cli {

bool isSimulateRequest(int argc, char** argv) {
    // Starts at 1 because argv[0] holds the program's name. The null test has to come before
    // strcmp, which needs a real string.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--simulate") == 0) return true;
    }
    return false;
}

namespace {

// Accepts text only when all of it is one number within lo..hi: "12x" stops at the x and fails.
// out is written on success alone, so a rejected value leaves the caller's default as it was.
bool parseInt(const char* text, long long lo, long long hi, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Walks the text with n as position: even positions must hold a digit 0..2, odd ones a comma.
// Seats are stored as they are read, so a false result can leave the array partly overwritten.
bool parseSeats(const char* text, rules::SeatTypes& seats) {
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
    // Four seats need exactly 7 characters: "1,0,2,0" ends with n = 7, while "1,1" ends with 3 and
    // a trailing comma gives 8, so both fail.
    return n == 2 * board::kSeats - 1 && rules::seatsInPlay(seats) >= 2;
}

int usage(const char* why) {
    std::fprintf(stderr, "simulate: %s\nusage: --simulate N [--seed S] [--seats a,b,c,d] "
                         "(seat types 0 nobody, 1 or 2 played by the computer; at least two in play)\n",
                 why);
    return 2;
}

}  // namespace

int runSimulateCli(int argc, char** argv) {
    // -1 stands for "not given"; parseInt accepts nothing below 1 here, so a negative count after
    // the loop means --simulate was absent.
    long long matches = -1;
    long long seed = 1;
    rules::SeatTypes seats{rules::kComputer, rules::kComputer, rules::kComputer, rules::kComputer};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        // Null when the option is the last argument; both parsers reject null, which leads to the
        // usage text.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--simulate") == 0) {
            if (!parseInt(value, 1, 1000000000, matches)) return usage("N must be a whole number from 1");
            // Steps over the value so that the loop does not read it as an option.
            ++i;
        } else if (std::strcmp(arg, "--seed") == 0) {
            if (!parseInt(value, 0, INT64_MAX, seed)) return usage("S must be a whole number from 0");
            ++i;
        } else if (std::strcmp(arg, "--seats") == 0) {
            if (!parseSeats(value, seats)) return usage("seats must be four types 0..2 joined by commas");
            ++i;
        }
    }
    if (matches < 0) return usage("missing --simulate N");

    const auto begin = std::chrono::steady_clock::now();
    // The cast to int loses nothing, since parsing capped the count at 1000000000.
    const rules::SimStats st = rules::simulate(static_cast<int>(matches), static_cast<uint64_t>(seed), seats);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::printf("matches: %d  seed: %lld  seats: %d,%d,%d,%d\n", st.matches, seed, seats[0], seats[1], seats[2],
                seats[3]);
    for (int s = 0; s < board::kSeats; ++s) {
        std::printf("seat %d wins: %d (%.1f%%)\n", s, st.wins[s], 100.0 * st.wins[s] / st.matches);
    }
    if (st.unfinished > 0) std::printf("unfinished: %d\n", st.unfinished);
    std::printf("turns (die rolls) per match: mean %.2f, longest %d\n", st.meanTurns, st.longestTurns);
    // A run too short for the clock to measure prints 0 rather than dividing by zero.
    std::printf("matches per second: %.0f\n", seconds > 0 ? st.matches / seconds : 0.0);
    return 0;
}

}  // namespace cli
