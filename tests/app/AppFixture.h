#pragma once
// The game from launch, headless on the virtual clock: the real assets, a store in a temporary
// folder, the shared statics at their start values, and the application object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/BoardGameApp.h"
#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "tests/platform/LogCapture.h"

namespace eng {
class MenuItem;
class Node;
class Sprite;
}

namespace apptest {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Launches the application on a window of this size: the splash runs.
    void launch(int width = 1366, int height = 768);
    /// From launch to the first menu with its intro played (name panel open on a first run).
    void launchToMenu(int width = 1366, int height = 768);

    /// The running scene's layer (tag 1) as T, or null.
    template <class T>
    T* layer() const;
    /// Advances the clock in steps until pred holds or `limit` seconds have passed.
    template <class Pred>
    bool runUntil(Pred pred, double limit, double step = 0.1);

    /// The running scene's first picture of that frame, or null.
    eng::Sprite* picture(const std::string& frame) const;
    /// The running scene's first button whose normal picture is that frame, or null.
    eng::MenuItem* button(const std::string& frame) const;
    /// Taps the middle of a node's box (world space).
    void tapNode(const eng::Node* node);
    bool toastShown(const std::string& text);
    size_t toastCount(const std::string& text);
    /// Types each character of text as its own key press.
    void typeEach(const std::string& text);
    /// Local play on loopback, which counts as a network, so the room views open; shut down
    /// again in TearDown.
    void playOnLoopback();

    testutil::LogCapture log_;
    eng::HeadlessRunner runner_;
    BoardGameApp app_;
    std::filesystem::path dir_;
    bool lanStarted_ = false;
};

template <class T>
T* AppFixture::layer() const {
    eng::Scene* scene = runner_.scene();
    return scene ? dynamic_cast<T*>(scene->getChildByTag(1)) : nullptr;
}

template <class Pred>
bool AppFixture::runUntil(Pred pred, double limit, double step) {
    for (double t = 0; t < limit; t += step) {
        if (pred()) return true;
        runner_.advance(step);
    }
    return pred();
}

}  // namespace apptest
