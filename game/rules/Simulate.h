#pragma once
// Headless matches: the computer plays every seat through the same rule code, without drawing.
#include <array>
#include <cstdint>

#include "game/rules/Match.h"

namespace eng {
class Random;
}

namespace rules {

/// Rolls after which a match counts as unfinished, so a run always ends.
inline constexpr int kMaxRollsPerMatch = 100000;

/// Result of one match. A turn is one roll of the die, extra rolls included.
struct MatchResult {
    int winner = -1;  // -1: unfinished after kMaxRollsPerMatch rolls
    int turns = 0;
    Match final;
};

struct SimStats {
    int matches = 0;
    std::array<int, board::kSeats> wins{};
    int unfinished = 0;
    double meanTurns = 0;
    int longestTurns = 0;
};

/// Plays one match from newMatch(seatTypes) to its end, every seat in play choosing by aiChoose,
/// dice and choices drawn from random.
MatchResult playMatch(const SeatTypes& seatTypes, eng::Random& random);

/// Plays n matches one after another with one source seeded by seed; the same arguments give the
/// same stats.
SimStats simulate(int n, uint64_t seed, const SeatTypes& seatTypes);

}  // namespace rules
