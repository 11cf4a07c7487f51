// Frame time of the game's own scenes on the software renderer, offscreen at 1366x768: the
// idle main menu (after its intro, nothing open; and on a first run, the name panel open over
// it) and an offline match of four computer seats
// as it is played (die, walks, captures). One frame is the director's tick, the draw list
// built and drawn, and the present. Counters p50_ms and p95_ms are taken over the frames of
// one run; run it on one core:
//   taskset -c 2 build/bench/frames/bench_frames
// TABULA_BENCH_SHOT=dir/ writes the last frame of each benchmark there, to look at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/Screenshot.h"
#include "tests/support/OffscreenGame.h"

namespace {

using testsupport::OffscreenGame;

void shoot(OffscreenGame& game, const char* name) {
    if (const char* dir = std::getenv("TABULA_BENCH_SHOT")) eng::sdl::saveScreenshot(game.target().renderer(), std::string(dir) + name);
}

// Times each frame on its own; the benchmark's figure is their mean, the counters their middle
// and 95th percentile.
void timeFrames(benchmark::State& state, OffscreenGame& game) {
    std::vector<double> ms;
    double redrawn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000);
        redrawn += double(game.backends().renderer().lastStats().redrawnPixels);
    }
    // The share of the frame drawn again, on average: the rest stays from the frame before.
    state.counters["redrawn"] = ms.empty() ? 0.0 : redrawn / double(ms.size()) / (1366.0 * 768.0);
    // What the renderer keeps besides the frame: pictures of still layers, scaled picture parts.
    const auto& renderer = game.backends().renderer();
    state.counters["layers_MiB"] = double(renderer.keptLayerBytes()) / (1 << 20);
    state.counters["scaled_MiB"] = double(renderer.keptScaledBytes()) / (1 << 20);
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
}

void BM_IdleMenuFrame(benchmark::State& state) {
    OffscreenGame game(TABULA_ASSET_DIR);
    game.reachMenu();
    timeFrames(state, game);
    shoot(game, "menu.png");
}
BENCHMARK(BM_IdleMenuFrame)->UseManualTime()->Iterations(900)->Unit(benchmark::kMillisecond);

void BM_FirstRunMenuFrame(benchmark::State& state) {
    OffscreenGame game(TABULA_ASSET_DIR, /*firstRun=*/true);
    game.reachMenu();  // the name panel waits for a name
    timeFrames(state, game);
    shoot(game, "name-panel.png");
}
BENCHMARK(BM_FirstRunMenuFrame)->UseManualTime()->Iterations(900)->Unit(benchmark::kMillisecond);

void BM_MatchFrame(benchmark::State& state) {
    OffscreenGame game(TABULA_ASSET_DIR);
    game.reachMenu();
    game.startComputerMatch();
    timeFrames(state, game);
    shoot(game, "match.png");
}
// A minute of play: many turns of the four computer seats.
BENCHMARK(BM_MatchFrame)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
