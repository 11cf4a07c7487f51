#pragma once
// Shared set-up for the SDL tests: SDL's libraries, a temporary resource folder with pictures
// made on the spot, a scene drawn into a surface, and a count of logged lines.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/sdl/SdlBackends.h"

namespace eng::sdl::test {

/// Every line logged while it lives.
class LogCapture {
public:
    LogCapture() {
        setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { setLogSink(nullptr); }
    /// Lines that contain `part`.
    int count(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

/// The folder of the test `info`: its own, so tests run in parallel never share files.
inline std::filesystem::path testFolderOf(const ::testing::TestInfo& info) {
    std::string name = info.test_suite_name();
    name += "." + std::string(info.name());
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::path(::testing::TempDir()) / ("tabula_sdl_" + std::to_string(getpid()) + "_" + name);
}

/// A fresh folder of the running test's own (see RemoveFolderOfPassedTest for when it goes).
inline std::string testFolder() {
    auto dir = testFolderOf(*::testing::UnitTest::GetInstance()->current_test_info());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

/// Removes a test's folder once the test has passed; a failed test's folder stays, so the
/// pictures it drew and the files it read can be looked at.
class RemoveFolderOfPassedTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Failed()) return;
        std::error_code ec;
        std::filesystem::remove_all(testFolderOf(info), ec);
    }
};

/// Writes a PNG of w x h filled by `color(x, y)` (RGBA).
template <class ColorAt>
bool writePng(const std::string& path, int w, int h, ColorAt color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = color(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline std::string describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

inline bool near(SDL_Color c, SDL_Color want, int tolerance = 8) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

/// SDL's libraries for the whole test, a 1366 x 768 surface (one design unit per pixel, so a
/// design point (x, y) is the pixel (x, 768 - y)) and the backends installed on it.
class SdlSceneTest : public ::testing::Test {
protected:
    static constexpr int kW = 1366, kH = 768;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        IMG_Init(IMG_INIT_PNG);
        Director::reset();
        SpriteFrameCache::shared().clear();
        target_ = std::make_unique<SurfaceTarget>(kW, kH);
        ASSERT_TRUE(target_->ok());
        backends_ = std::make_unique<SdlBackends>(target_->renderer(), target_->surface());
        Director::get().setWindowSize(kW, kH);
        root_ = testFolder();
        setResourceRoot(root_);
    }
    void TearDown() override {
        Director::reset();
        SpriteFrameCache::shared().clear();
        backends_.reset();
        target_.reset();
        IMG_Quit();
        TTF_Quit();
    }

    /// Runs `scene`, ticks one frame and draws it.
    Scene* show(std::unique_ptr<Scene> scene) {
        Scene* raw = scene.get();
        Director::get().runWithScene(std::move(scene));
        Director::get().tick(0);
        drawFrame();
        return raw;
    }
    void drawFrame() { backends_->drawFrame(); }
    /// The pixel under a design point.
    SDL_Color at(float x, float y) const { return target_->pixel(int(x), int(float(kH) - y)); }

    std::unique_ptr<SurfaceTarget> target_;
    std::unique_ptr<SdlBackends> backends_;
    std::string root_;
};

}  // namespace eng::sdl::test
