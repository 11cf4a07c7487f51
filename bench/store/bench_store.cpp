// A whole saved game written durably (WAL, full sync) into a store file: median, p99 and worst of
// single saves, each of the next position of a seeded match, so every save changes a few pawns.
// The file lives in $TABULA_BENCH_DIR or the current folder: a real disk, where a sync costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "game/CustomVar.h"
#include "game/rules/Ai.h"
#include "game/rules/Moves.h"
#include "game/rules/Turn.h"

namespace {

namespace fs = std::filesystem;

// Positions between two moves, as the pause dialog can save them, from seeded matches.
std::vector<rules::Match> savedPositions() {
    std::vector<rules::Match> out;
    eng::Random random(11);
    while (out.size() < 2000) {
        rules::Match m = rules::newMatch({1, 2, 2, 0});
        while (!m.gameOver && out.size() < 2000) {
            m.step = random.randomInt(1, 6);
            const rules::Movable mv = rules::movablePawns(m);
            if (mv.count > 0) rules::playMove(m, mv.count == 1 ? mv.first : rules::aiChoose(m, mv, random));
            rules::handOver(m);
            if (!m.gameOver) out.push_back(m);
        }
    }
    return out;
}

void toMirror(const rules::Match& m) {
    static const char* const names[4] = {"Ana", "Budi", "Cici", ""};
    for (int s = 0; s < 4; ++s) {
        CustomVar::sv_playerName[s] = names[s];
        CustomVar::sv_typePlayer[s] = m.seatTypes[s];
        for (int k = 0; k < 4; ++k) {
            CustomVar::sv_pos[s][k] = m.players[s][k].pos;
            CustomVar::sv_onFinish[s][k] = m.players[s][k].onFinish;
            CustomVar::sv_finished[s][k] = m.players[s][k].finished;
        }
    }
    CustomVar::sv_step = m.step;
    CustomVar::sv_currentPlayer = m.currentPlayer;
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void BM_SaveGameDurably(benchmark::State& state) {
    const char* base = std::getenv("TABULA_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : ".") / ("bench_store_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::setSharedStore(eng::Store::open((dir / "store.db").string()));
    const std::vector<rules::Match> positions = savedPositions();
    std::vector<double> micros;
    size_t i = 0;
    bool ok = true;
    for (auto _ : state) {
        toMirror(positions[i]);
        i = (i + 1) % positions.size();
        const auto start = std::chrono::steady_clock::now();
        ok = CustomVar::saveGame() && ok;
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    eng::setSharedStore(eng::Store::open(":memory:"));
    fs::remove_all(dir);
    if (!ok) state.SkipWithError("a save failed");
    state.counters["median_us"] = quantile(micros, 0.5);
    state.counters["p99_us"] = quantile(micros, 0.99);
    state.counters["worst_us"] = *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_SaveGameDurably)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
