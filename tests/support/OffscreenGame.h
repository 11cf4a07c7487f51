#pragma once
// The game launched into an offscreen software renderer at 1366x768, with a store of its own:
// on a first run the menu asks for the player's name, else the name is saved already. For
// benchmarks and tests that play the real scenes frame by frame (the asset folder given).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Store.h"
#include "engine/sdl/SdlBackends.h"
#include "game/BoardGameApp.h"
#include "game/CustomVar.h"
#include "game/ScenePlayOff.h"
#include "tests/support/GameState.h"

namespace testsupport {

class OffscreenGame {
public:
    static constexpr int kW = 1366, kH = 768;
    static constexpr float kStep = 1.0f / 60;
    OffscreenGame(const std::string& assets, bool firstRun = false)
        : dir_(std::filesystem::temp_directory_path() / ("tabula_offscreen_" + std::to_string(::getpid()))) {
        eng::setLogQuiet(true);
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::Director::reset();
        eng::SpriteFrameCache::shared().clear();  // frames of another run name its textures' ids
        target_ = std::make_unique<eng::sdl::SurfaceTarget>(kW, kH);
        backends_ = std::make_unique<eng::sdl::SdlBackends>(target_->renderer(), target_->surface());
        eng::Director::get().setWindowSize(kW, kH);
        eng::setResourceRoot(assets);
        eng::setSharedStore(eng::Store::open((dir_ / "store.db").string()));
        resetGameState();
        if (!firstRun) CustomVar::saveOfflineName("Bench_100");
        eng::sharedRandom().seed(20261223);
        app_.applicationDidFinishLaunching();
    }
    ~OffscreenGame() {
        eng::Director::reset();
        eng::SpriteFrameCache::shared().clear();
        backends_.reset();
        target_.reset();
        eng::setSharedStore(nullptr);
        std::filesystem::remove_all(dir_);
        IMG_Quit();
        TTF_Quit();
    }
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    eng::sdl::SdlBackends& backends() { return *backends_; }
    eng::sdl::SurfaceTarget& target() { return *target_; }

    /// One frame as the program draws it.
    void frame() {
        eng::Director::get().tick(kStep);
        backends_->drawFrame();
        SDL_RenderPresent(target_->renderer());
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kStep) frame();
    }
    /// The splash, the fade, the menu's intro and a moment to settle.
    void reachMenu() { run(5.3 + 0.5 + 7.4 + 1); }
    /// From the menu, an offline match of four computer seats, its fade and first roll played.
    void startComputerMatch() {
        for (int s = 0; s < 4; ++s) {
            CustomVar::typePlayer[s] = 2;
            CustomVar::playerName[s] = "Seat_" + std::to_string(s + 1);
        }
        CustomVar::isLoadGame = false;
        eng::Director::get().replaceScene(ScenePlayOff::scene(), 0.5f);
        run(2);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::sdl::SurfaceTarget> target_;
    std::unique_ptr<eng::sdl::SdlBackends> backends_;
    BoardGameApp app_;
};

}  // namespace testsupport
