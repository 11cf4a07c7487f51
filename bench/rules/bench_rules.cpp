// Speed of the computer's choice and of whole headless matches, on one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Random.h"
#include "game/rules/Ai.h"
#include "game/rules/Moves.h"
#include "game/rules/Simulate.h"
#include "game/rules/Turn.h"

namespace {

// Positions met in real play where the computer has a choice, taken from seeded matches.
std::vector<rules::Match> choicePositions() {
    std::vector<rules::Match> out;
    eng::Random random(7);
    // The size is checked between matches, not inside one, so the last match runs to its end and
    // the result can hold a few more than 4096 positions.
    while (out.size() < 4096) {
        rules::Match m = rules::newMatch({2, 2, 2, 2});
        while (!m.gameOver) {
            m.step = random.randomInt(1, 6);
            const rules::Movable mv = rules::movablePawns(m);
            // Copied after the roll and before the move, because playMove changes m and the choice
            // to be measured would be gone.
            if (mv.count >= 2) out.push_back(m);
            if (mv.count > 0) rules::playMove(m, mv.count == 1 ? mv.first : rules::aiChoose(m, mv, random));
            rules::handOver(m);
        }
    }
    return out;
}

void BM_AiCalculate(benchmark::State& state) {
    const std::vector<rules::Match> positions = choicePositions();
    // Filled before the timed loop so that finding the movable pawns is not measured. Entry i
    // belongs to positions[i], so both vectors must keep the same order.
    std::vector<rules::Movable> movable;
    for (const rules::Match& m : positions) movable.push_back(rules::movablePawns(m));
    eng::Random random(1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::aiCalculate(positions[i], movable[i], random));
        if (++i == positions.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("decisions");
}
BENCHMARK(BM_AiCalculate);

void BM_SimulatedMatch(benchmark::State& state) {
    eng::Random random(1);
    long long turns = 0;
    for (auto _ : state) {
        const rules::MatchResult r = rules::playMatch({2, 2, 2, 2}, random);
        turns += r.turns;
        benchmark::DoNotOptimize(r.winner);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("four-seat matches");
    // Average length of a match: three iterations of 90, 100 and 110 turns give 300 / 3 = 100.
    state.counters["turns/match"] = benchmark::Counter(static_cast<double>(turns) / state.iterations());
}
BENCHMARK(BM_SimulatedMatch);

}  // namespace

BENCHMARK_MAIN();
