// The splash: its layout, the timeline of tagline, mascot frames, particles, title, bar and the
// loading of the two main packs, and the switch to the menu at 5.3 s without input.
#include "tests/app/AppFixture.h"

#include <cmath>
#include <cstdio>

#include "game/GlobalVar.h"
#include "game/SceneMenu.h"
#include "game/SceneSplash.h"
#include "engine/Particles.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

using apptest::AppFixture;

class Splash : public AppFixture {
protected:
    // Takes an absolute time on the runner's clock and advances by the difference: from 0.45,
    // advanceTo(0.55) runs 0.1 s. Times within a test must therefore rise.
    void advanceTo(double t) { runner_.advance(t - runner_.now()); }
    // Packs are looked up by path: "Wendlo-0" becomes tpack/Wendlo-0.plist.
    static bool packLoaded(const char* pack) {
        return eng::SpriteFrameCache::shared().isPackLoaded(std::string("tpack/") + pack + ".plist");
    }
    // Gives an empty string both when the splash is gone and when the mascot has no picture yet,
    // so callers can compare without a null check.
    std::string mascotFrame() {
        SceneSplash* s = layer<SceneSplash>();
        if (!s || !s->mascot->getSpriteFrame()) return "";
        return s->mascot->getSpriteFrame()->name;
    }
    // Looked up afresh on each call, because the system removes itself once its particles are gone
    // and a kept pointer would dangle.
    eng::ParticleSystem* flower() { return runner_.findType<eng::ParticleSystem>(); }
};

TEST_F(Splash, MascotAndBarStandWhereTheWindowAndTheDesignAreaSay) {
    const struct {
        const char* screen;
        int width, height;
        // Half the visible width, with the height fitted to 768: 1920 x 1080 shows 768 * 16 / 9 =
        // 1365.33 units, so the bar stands at 682.667 while the mascot's x drops the fraction to
        // 682.
        float mascotX, barX;
    } cases[] = {{"1366x768", 1366, 768, 683, 683}, {"16:9", 1920, 1080, 682, 682.667f}, {"4:3", 1024, 768, 512, 512}};
    for (const auto& c : cases) {
        // The three launches share one test, so the Director is reset before each, and the splash
        // is fetched again afterwards.
        eng::Director::reset();
        launch(c.width, c.height);
        SceneSplash* s = layer<SceneSplash>();
        ASSERT_NE(s, nullptr) << c.screen;
        EXPECT_EQ(s->baseY, 64) << c.screen;
        EXPECT_FLOAT_EQ(s->mascot->getPositionX(), c.mascotX) << c.screen;
        EXPECT_FLOAT_EQ(s->mascot->getPositionY(), 424) << c.screen;
        EXPECT_FLOAT_EQ(s->background->getPositionY(), 384) << c.screen;
        EXPECT_FLOAT_EQ(s->title->getPositionY(), 284) << c.screen;
        EXPECT_FLOAT_EQ(s->web->getPositionY(), 240) << c.screen;
        EXPECT_NEAR(s->progressBar->getPositionX(), c.barX, 0.01f) << c.screen;
        EXPECT_FLOAT_EQ(s->progressBar->getPositionY(), 180) << c.screen;
        EXPECT_EQ(s->drop->getOpacity(), 0) << c.screen << ": the drop fades in";
        EXPECT_EQ(s->title->getScale(), 0) << c.screen;
        EXPECT_EQ(s->web->getScale(), 0) << c.screen;
        EXPECT_EQ(s->progressBar->getPercentage(), 0) << c.screen;
    }
}

TEST_F(Splash, TaglineAndMascotFramesStartAtHalfASecondInTheirOrder) {
    // The effect name finds the English voice, the game's language, as the only file of that name.
    const std::string tagline = "sfx/voices_en/tarvo_tagline.ogg";
    launch();
    advanceTo(0.45);
    EXPECT_EQ(runner_.audio().playCount(tagline), 0u);
    EXPECT_EQ(mascotFrame(), "");
    advanceTo(0.55);
    EXPECT_EQ(runner_.audio().playCount(tagline), 1u);
    // One entry per 0.1 s from 0.5 s on; a repeated number holds that picture longer, so the first
    // stays for 0.3 s.
    const int pictures[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 4, 4, 5, 5, 6, 6, 6, 6, 7};
    for (int k = 0; k < 22; ++k) {
        // Samples the middle of each step, clear of the switch itself: k = 3 looks at 0.85 s and
        // expects picture 2.
        advanceTo(0.5 + 0.1 * k + 0.05);
        char expected[48];
        std::snprintf(expected, sizeof expected, "SceneSplash/SplashTarvo%d.png", pictures[k]);
        EXPECT_EQ(mascotFrame(), expected) << "frame " << k;
    }
    advanceTo(3.0);
    EXPECT_EQ(mascotFrame(), "SceneSplash/SplashTarvo7.png") << "played once; the last frame stays";
    EXPECT_EQ(runner_.audio().playCount(tagline), 1u);
}

TEST_F(Splash, ParticlesTitleBarPanelAndLoadingComeAtTheirMoments) {
    launch();
    SceneSplash* s = layer<SceneSplash>();
    ASSERT_NE(s, nullptr);
    advanceTo(0.6);
    EXPECT_EQ(s->drop->getOpacity(), 255) << "the drop has faded in";

    advanceTo(2.45);
    EXPECT_EQ(flower(), nullptr);
    advanceTo(2.6);
    ASSERT_NE(flower(), nullptr) << "the flower bursts at 2.5 s";
    EXPECT_GT(flower()->getParticleCount(), 0u);
    EXPECT_FLOAT_EQ(flower()->getPositionY(), 384);

    advanceTo(3.45);
    EXPECT_EQ(s->title->getScale(), 0);
    advanceTo(4.05);
    EXPECT_FLOAT_EQ(s->title->getScale(), 1) << "the title has popped";
    EXPECT_FLOAT_EQ(s->web->getScale(), 1);

    // The panel is already in the scene at 4.05 s, only scaled to 0, so it can be found before it
    // pops.
    eng::Node* panel = picture("SceneSplash/TarvoBarPanel.png");
    ASSERT_NE(panel, nullptr);
    advanceTo(4.45);
    EXPECT_EQ(panel->getScale(), 0);
    advanceTo(4.8);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
    // One second of emission, particles living up to 1.2 s: all gone by 4.7 s.
    EXPECT_EQ(flower(), nullptr) << "the flower removes itself when its particles are gone";

    // The packs load at separate moments: the first between 4.95 and 5.05 s, the second after 5.05
    // and by 5.25 s, when the bar is full.
    advanceTo(4.95);
    EXPECT_FALSE(packLoaded("Wendlo-0"));
    advanceTo(5.05);
    EXPECT_TRUE(packLoaded("Wendlo-0"));
    EXPECT_FALSE(packLoaded("Wendlo-1"));
    advanceTo(5.25);
    EXPECT_TRUE(packLoaded("Wendlo-1"));
    EXPECT_FLOAT_EQ(s->progressBar->getPercentage(), 100);
    EXPECT_EQ(layer<SceneSplash>(), s) << "still the splash at 5.25 s";
}

TEST_F(Splash, WithoutInputTheMenuReplacesItAt5_3Seconds) {
    launch();
    advanceTo(5.28);
    EXPECT_NE(layer<SceneSplash>(), nullptr);
    advanceTo(5.32);
    EXPECT_NE(layer<SceneMenu>(), nullptr) << "replaced without a transition";
    // The splash's own pack is released with it, while the two packs it loaded outlive the switch.
    EXPECT_FALSE(packLoaded("SceneSplash"));
    EXPECT_TRUE(packLoaded("Wendlo-0"));
    EXPECT_TRUE(packLoaded("Wendlo-1"));
    EXPECT_EQ(log_.starting("ANALYTICS: screen SceneSplash").size(), 1u);
}

}  // namespace
