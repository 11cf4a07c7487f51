#pragma once
// Shared set-up for the kit tests: the node tests' fixture (private folder, log lines, headless
// runner) over the built assets with the two main texture packs, an in-memory store and the
// shared state the kit reads reset.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessRunner.h"
#include "tests/engine_nodes/NodesFixture.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"

namespace kit_test {

class KitTest : public nodes_test::NodesTest {
protected:
    void SetUp() override {
        NodesTest::SetUp();  // a private folder, the log lines and the headless runner
        dir_ = root_;
        eng::setWritablePath(dir_.string());
        eng::setResourceRoot(TABULA_ASSET_DIR);
        eng::setSharedStore(eng::Store::open(":memory:"));
        eng::sharedRandom().seed(7);
        GlobalVar::app.reset();
        CustomVar::setup.reset();
        CustomVar::room.reset();
        LumoGUI::dialogs.reset();
        LumoAudio::resetForTests();
        GlobalVar::winSize = eng::Director::get().getWinSize();
        GlobalVar::relativeSize = {(GlobalVar::winSize.width - 1024) / 2, (GlobalVar::winSize.height - 768) / 2};
        LumoRes::mode = 1;
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
        runner_->runScene(eng::Scene::create());
    }
    void TearDown() override {
        runner_.reset();
        LumoAudio::resetForTests();
        LumoGUI::dialogs.reset();
        LumoRes::mode = 1;
        eng::setSharedStore(eng::Store::open(":memory:"));
        NodesTest::TearDown();
    }

    eng::RecordingAudio& audio() { return runner_->audio(); }
    eng::Scene* scene() { return runner_->scene(); }

    std::filesystem::path dir_;  // the test's own folder: writable path, files it makes
};

}  // namespace kit_test
