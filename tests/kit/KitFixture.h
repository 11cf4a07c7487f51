#pragma once
// Shared set-up for the kit tests: the headless engine over the built assets with the two main
// texture packs, a private writable folder and in-memory store, the kit's statics at their
// initial values, and the log lines of the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "CustomVar.h"
#include "GlobalVar.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessRunner.h"
#include "kit/LumoAudio.h"
#include "kit/LumoGUI.h"
#include "kit/LumoRes.h"

namespace kit_test {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tabula-kit-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::setWritablePath(dir_.string());
        eng::setResourceRoot(TABULA_ASSET_DIR);
        eng::setLogQuiet(true);
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        eng::setSharedStore(eng::Store::open(":memory:"));
        eng::sharedRandom().seed(7);
        runner_ = std::make_unique<eng::HeadlessRunner>();
        GlobalVar::winSize = eng::Director::get().getWinSize();
        GlobalVar::relativeSize = {(GlobalVar::winSize.width - 1024) / 2, (GlobalVar::winSize.height - 768) / 2};
        GlobalVar::language = 1;
        LumoRes::mode = 1;
        LumoGUI::STATE = 0;
        LumoAudio::resetForTests();
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
        runner_->runScene(eng::Scene::create());
    }
    void TearDown() override {
        runner_.reset();
        LumoAudio::resetForTests();
        LumoGUI::STATE = 0;
        LumoRes::mode = 1;
        eng::setSharedStore(eng::Store::open(":memory:"));
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
        eng::setResourceRoot(".");
        std::filesystem::remove_all(dir_);
    }

    size_t logsContaining(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logs_) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    eng::HeadlessRunner& runner() { return *runner_; }
    eng::RecordingAudio& audio() { return runner_->audio(); }
    eng::Scene* scene() { return runner_->scene(); }

    std::filesystem::path dir_;
    std::vector<std::string> logs_;
    std::unique_ptr<eng::HeadlessRunner> runner_;
};

}  // namespace kit_test
