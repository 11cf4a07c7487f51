/*
 * Sets the process-wide state to known values before a test, drives the application through the
 * headless runner, and undoes the setup afterwards. The lookups search the running scene by sprite
 * frame name, and their result can go straight to tapNode, which fails the test on null. Toasts
 * are read back from the captured log.
 */
#include "tests/app/AppFixture.h"

#include <unistd.h>

#include "game/CustomVar.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "game/jni/desktop/DesktopServices.h"
#include "game/jni/desktop/NearbyDesktop.h"
#include "tests/support/GameState.h"
#include "tests/support/TestFolder.h"

namespace apptest {

void AppFixture::SetUp() {
    eng::setResourceRoot(TABULA_ASSET_DIR);
    dir_ = testsupport::freshTestFolder("app_tests");
    eng::setSharedStore(eng::Store::open((dir_ / "store.db").string()));
    testsupport::resetGameState();
    desktop::toastQueue().clear();
    // A fixed seed makes the random draws repeat from run to run.
    eng::sharedRandom().seed(20261223);
}

void AppFixture::TearDown() {
    CustomVar::playGames.reset();
    eng::Director::reset();
    // The shared store is given up before the folder holding its database file is deleted.
    eng::setSharedStore(nullptr);
    std::filesystem::remove_all(dir_);
    if (lanStarted_) nearby::desktop::shutdown();
    lanStarted_ = false;
}

void AppFixture::playOnLoopback() {
    lan::LanConfig config;
    config.localPlay = true;
    nearby::desktop::configure(config);
    // Tells TearDown to shut the service down; tests that never call this skip that step.
    lanStarted_ = true;
}

void AppFixture::launch(int width, int height) {
    runner_.setWindowSize(width, height);
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
}

void AppFixture::launchToMenu(int width, int height) {
    launch(width, height);
    runner_.advance(5.3 + 7.4 + 0.6);  // splash, the menu's intro, the name panel's build
}

eng::Sprite* AppFixture::picture(const std::string& frame) const {
    return dynamic_cast<eng::Sprite*>(runner_.findIf([&frame](const eng::Node& n) {
        auto* s = dynamic_cast<const eng::Sprite*>(&n);
        return s && s->getSpriteFrame() && s->getSpriteFrame()->name == frame;
    }));
}

// Matches on the normal image's frame; an item whose image is not a sprite, or has no frame, is
// passed over.
eng::MenuItem* AppFixture::button(const std::string& frame) const {
    return dynamic_cast<eng::MenuItem*>(runner_.findIf([&frame](const eng::Node& n) {
        auto* item = dynamic_cast<const eng::MenuItemSprite*>(&n);
        auto* s = item ? dynamic_cast<const eng::Sprite*>(item->getNormalImage()) : nullptr;
        return s && s->getSpriteFrame() && s->getSpriteFrame()->name == frame;
    }));
}

void AppFixture::tapNode(const eng::Node* node) {
    ASSERT_NE(node, nullptr);
    eng::Size size = node->getContentSize();
    // The centre is in the node's own coordinates: a 100 by 40 box gives (50, 20), which is then
    // converted to world space.
    runner_.tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

size_t AppFixture::toastCount(const std::string& text) {
    size_t n = 0;
    // The prefix search narrows the lines, then the whole line must match: "TOAST: Saved game"
    // does not count for "Saved".
    for (const auto& line : log_.starting("TOAST: "))
        if (line == "TOAST: " + text) ++n;
    return n;
}

bool AppFixture::toastShown(const std::string& text) { return toastCount(text) > 0; }

void AppFixture::typeEach(const std::string& text) {
    for (char c : text) runner_.typeText(std::string(1, c));
}

}  // namespace apptest
