// Offscreen drawing cost of a busy scene (a full-screen gradient, 500 sprites of which a fifth
// are tinted and a tenth turned, 20 labels, a particle system) on the software renderer, and
// the time from launch to the first frame shown.
// TABULA_BENCH_SHOT=file.png writes the benchmark scene once, to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlBackends.h"

namespace {

using namespace eng;

// A soft disc with an alpha edge, so blending costs what real art costs.
void writeDisc(const std::string& path, int side, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    const float r = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the disc's centre to the pixel's centre, in radii: 0 in the middle, 1
            // on the rim, above 1 in the corners.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Opaque out to a third of the radius, then fading evenly to nothing at the rim: d =
            // 2/3 gives 0.5, stored as 127. The clamp keeps the corners, where the term is
            // negative, from wrapping in the cast.
            const Uint8 a = Uint8(255 * std::clamp(1.5f - 1.5f * d, 0.0f, 1.0f));
            // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4
            // pixels, not by the side.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, a);
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// The static's initialiser runs on the first call only, so the pictures are written once a process
// and later calls just return the folder.
std::string assetFolder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "tabula_bench_sdl";
        std::filesystem::create_directories(d);
        writeDisc((d / "pawn.png").string(), 64, {230, 60, 40, 255});
        writeDisc((d / "spark.png").string(), 32, {255, 230, 120, 255});
        return d.string();
    }();
    return dir;
}

// Pictures are named without a folder, so both callers set the asset folder before this runs.
std::unique_ptr<Scene> busyScene() {
    auto scene = Scene::create();
    scene->addChild(LayerGradient::create({40, 90, 160, 255}, {10, 20, 40, 255}));
    for (int i = 0; i < 500; ++i) {
        Sprite* s = scene->addChild(Sprite::create("pawn.png"), i % 7);
        if (!s) break;
        // Strides wrapped by the remainder scatter the sprites without a random source, the same
        // in each run: i = 40 lands at (180, 680). Positions stay within 20..1339 by 20..749.
        s->setPosition(float(20 + (i * 37) % 1320), float(20 + (i * 53) % 730));
        if (i % 10 == 0) s->setRotation(float(i * 13 % 360));  // a few turn, as dice and spinners do
        // Multiples of ten are also multiples of five, so each turned sprite is tinted too. Red
        // stays in 100..254 and blue in 101..255, so neither cast wraps.
        if (i % 5 == 0) s->setColor({uint8_t(100 + i % 155), 255, uint8_t(255 - i % 155)});
    }
    const std::string font = sdl::findSystemFont();
    for (int i = 0; i < 20; ++i) {
        Label* l = scene->addChild(Label::createWithTTF("Player " + std::to_string(i + 1) + " rolls a six", font, 28), 10);
        // Four columns by five rows: the last label, i = 19, sits at (1160, 620).
        l->setPosition(float(200 + (i % 4) * 320), float(100 + (i / 4) * 130));
    }
    auto ps = ParticleSystem::createPreset("flower", 7);
    if (ps) {
        ps->setTexture("spark.png");
        ps->setPosition(683, 384);
        // The move empties ps, so its texture and position are set first.
        scene->addChild(std::move(ps), 20);
    }
    return scene;
}

struct SdlLibs {
    SdlLibs() {
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
    }
    ~SdlLibs() {
        IMG_Quit();
        TTF_Quit();
    }
};

void BM_RenderBusySceneOffscreen(benchmark::State& state) {
    setLogQuiet(true);
    // Declared before the target and the backends, so it is destroyed after them.
    SdlLibs libs;
    sdl::SurfaceTarget target(1366, 768);
    sdl::SdlBackends backends(target.renderer(), target.surface());
    backends.renderer().setRectCopies(state.range(0) != 0);
    Director::reset();
    Director::get().setWindowSize(1366, 768);
    setResourceRoot(assetFolder());
    Director::get().runWithScene(busyScene());
    // Two simulated seconds, run outside the timed loop.
    for (int i = 0; i < 120; ++i) Director::get().tick(1.0f / 60);  // particles reach their steady count
    for (auto _ : state) {
        Director::get().tick(1.0f / 60);
        backends.drawFrame();
        // SDL may queue render commands; flushing makes their work fall inside the iteration that
        // issued them.
        SDL_RenderFlush(target.renderer());
    }
    // These figures describe the last frame drawn, not an average.
    const auto& st = backends.renderer().lastStats();
    state.counters["quads"] = st.quads;
    state.counters["texts"] = st.texts;
    state.counters["batches"] = st.geometryCalls;
    if (const char* shot = std::getenv("TABULA_BENCH_SHOT")) sdl::saveScreenshot(target.renderer(), shot);
    Director::reset();
}
// Argument 1: the software renderer's rectangle copies (the default); 0: geometry only.
BENCHMARK(BM_RenderBusySceneOffscreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LaunchToFirstFrame(benchmark::State& state) {
    setLogQuiet(true);
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Fetched before the loop so that writing the pictures is not timed.
    const std::string assets = assetFolder();
    for (auto _ : state) {
        Director::reset();
        sdl::Options o;
        o.assets = assets;
        // The first frame shown ends the director, which lets run return; an iteration therefore
        // spans the whole call, closing down included.
        sdl::run(o, {.onLaunch = [] { Director::get().runWithScene(busyScene()); },
                     .onFrameShown = [](uint64_t) { Director::get().end(); }});
    }
    Director::reset();
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
