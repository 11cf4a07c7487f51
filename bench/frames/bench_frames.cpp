// Frame time of the game's own scenes on the software renderer, offscreen at 1366x768: the
// idle main menu (after its intro, nothing open; and on a first run, the name panel open over
// it) and an offline match of four computer seats
// as it is played (die, walks, captures). One frame is the director's tick, the draw list
// built and drawn, and the present. Counters p50_ms and p95_ms are taken over the frames of
// one run; run it on one core:
//   taskset -c 2 build/bench/frames/bench_frames
// TABULA_BENCH_SHOT=dir/ writes the last frame of each benchmark there, to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Store.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlBackends.h"
#include "game/BoardGameApp.h"
#include "game/CustomVar.h"
#include "game/ScenePlayOff.h"
#include "tests/support/GameState.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60;

// The game launched into an offscreen software renderer, with a store of its own: on a first
// run the menu asks for the player's name, else the name is saved already.
class OffscreenGame {
public:
    explicit OffscreenGame(bool firstRun = false) : dir_(fs::temp_directory_path() / ("tabula_bench_frames_" + std::to_string(::getpid()))) {
        setLogQuiet(true);
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Director::reset();
        SpriteFrameCache::shared().clear();  // frames of another run name its textures' ids
        target_ = std::make_unique<sdl::SurfaceTarget>(1366, 768);
        backends_ = std::make_unique<sdl::SdlBackends>(target_->renderer(), target_->surface());
        Director::get().setWindowSize(1366, 768);
        setResourceRoot(TABULA_ASSET_DIR);
        setSharedStore(Store::open((dir_ / "store.db").string()));
        testsupport::resetGameState();
        if (!firstRun) CustomVar::saveOfflineName("Bench_100");
        sharedRandom().seed(20261223);
        app_.applicationDidFinishLaunching();
    }
    ~OffscreenGame() {
        Director::reset();
        SpriteFrameCache::shared().clear();
        backends_.reset();
        target_.reset();
        setSharedStore(nullptr);
        fs::remove_all(dir_);
        IMG_Quit();
        TTF_Quit();
    }

    sdl::SdlBackends& backends() { return *backends_; }

    /// One frame as the program draws it.
    void frame() {
        Director::get().tick(kStep);
        backends_->drawFrame();
        SDL_RenderPresent(target_->renderer());
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kStep) frame();
    }
    void shoot(const char* name) {
        if (const char* dir = std::getenv("TABULA_BENCH_SHOT")) sdl::saveScreenshot(target_->renderer(), std::string(dir) + name);
    }

private:
    fs::path dir_;
    std::unique_ptr<sdl::SurfaceTarget> target_;
    std::unique_ptr<sdl::SdlBackends> backends_;
    BoardGameApp app_;
};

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
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
}

void BM_IdleMenuFrame(benchmark::State& state) {
    OffscreenGame game;
    game.run(5.3 + 0.5 + 7.4 + 1);  // the splash, the fade, the menu's intro, a moment to settle
    timeFrames(state, game);
    game.shoot("menu.png");
}
BENCHMARK(BM_IdleMenuFrame)->UseManualTime()->Iterations(900)->Unit(benchmark::kMillisecond);

void BM_FirstRunMenuFrame(benchmark::State& state) {
    OffscreenGame game(/*firstRun=*/true);
    game.run(5.3 + 0.5 + 7.4 + 1);  // as above; the name panel waits for a name
    timeFrames(state, game);
    game.shoot("name-panel.png");
}
BENCHMARK(BM_FirstRunMenuFrame)->UseManualTime()->Iterations(900)->Unit(benchmark::kMillisecond);

void BM_MatchFrame(benchmark::State& state) {
    OffscreenGame game;
    game.run(5.3 + 0.5 + 7.4 + 1);
    for (int s = 0; s < 4; ++s) {
        CustomVar::typePlayer[s] = 2;
        CustomVar::playerName[s] = "Seat_" + std::to_string(s + 1);
    }
    CustomVar::isLoadGame = false;
    Director::get().replaceScene(ScenePlayOff::scene(), 0.5f);
    game.run(2);  // the fade and the first roll
    timeFrames(state, game);
    game.shoot("match.png");
}
// A minute of play: many turns of the four computer seats.
BENCHMARK(BM_MatchFrame)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
