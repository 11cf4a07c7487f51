#pragma once
// A headless director on the virtual clock with the built assets and texture packs, a store in a
// temporary folder, and every concern of the game's shared state reset.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/jni/desktop/DesktopServices.h"
#include "game/kit/LumoRes.h"
#include "tests/platform/LogCapture.h"
#include "tests/support/GameState.h"
#include "tests/support/TestFolder.h"

namespace scenetest {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setResourceRoot(TABULA_ASSET_DIR);
        dir_ = testsupport::freshTestFolder("scenes_offline");
        eng::setSharedStore(eng::Store::open((dir_ / "store.db").string()));
        testsupport::resetGameState();
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
        GlobalVar::winSize = {1366, 768};
        GlobalVar::relativeSize = {171, 0};
        for (int s = 0; s < 4; ++s) {
            CustomVar::typePlayer[s] = 0;
            CustomVar::playerName[s] = "Player_" + std::to_string(s + 1);
        }
        CustomVar::saveOfflineName("Ana");  // the menu opens without its first-run name panel
        desktop::toastQueue().clear();
        eng::sharedRandom().seed(20261223);
    }
    void TearDown() override {
        eng::Director::reset();
        eng::setSharedStore(nullptr);
        std::filesystem::remove_all(dir_);
    }

    /// The scene's layer (tag 1) of the running scene, as T.
    template <class T>
    T* layer() const {
        eng::Scene* scene = runner_.scene();
        return scene ? dynamic_cast<T*>(scene->getChildByTag(1)) : nullptr;
    }
    /// Runs the virtual clock until pred holds or `limit` seconds have passed; true when it held.
    template <class Pred>
    bool runUntil(Pred pred, double limit, double stepSeconds = 0.1) {
        for (double t = 0; t < limit; t += stepSeconds) {
            if (pred()) return true;
            runner_.advance(stepSeconds);
        }
        return pred();
    }
    bool toastShown(const std::string& text) {
        for (const auto& line : log_.starting("TOAST: "))
            if (line == "TOAST: " + text) return true;
        return false;
    }
    static eng::Vec2 shifted(float x, float y) { return eng::Vec2(x, y) + GlobalVar::relativeSize; }

    testutil::LogCapture log_;
    eng::HeadlessRunner runner_{eng::HeadlessOptions{.frameStep = 1.0f / 30}};
    std::filesystem::path dir_;
};

}  // namespace scenetest
