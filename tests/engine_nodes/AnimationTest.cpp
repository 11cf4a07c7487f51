// Frame animations: the right frame at the right time, restoring, running again.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Animation.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace eng;
using namespace nodes_test;

namespace {

// Plays frame animations on one sprite and compares the name of the frame it holds with the
// expected one at chosen moments of the virtual clock. SetUp first lets the base fixture make the
// resource folder and the runner, then writes and registers a sheet of seven 32x32 pictures and a
// smaller idle one, and only then creates the sprite from it. The runner takes over the scene,
// while the tests keep a plain pointer to the sprite, run actions on it and advance the clock
// between checks.
class AnimationTest : public NodesTest {
protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePng("m.png", 256, 32);
        std::string frames;
        // Picture i starts at x = i * 32, so M1 starts at 32 and M7 ends at 256, the sheet's right
        // edge. The first 32 pixels are left for the idle frame.
        for (int i = 1; i <= 7; ++i)
            frames += frame2("M" + std::to_string(i) + ".png", "{{" + std::to_string(i * 32) + ",0},{32,32}}");
        frames += frame2("Idle.png", "{{0,0},{16,16}}");
        writeFile("m.plist", plist(2, frames, "m.png", "{256,32}"));
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("m.plist"));
        auto scene = Scene::create();
        sprite = scene->addChild(Sprite::createWithSpriteFrameName("Idle.png"));
        runner().runScene(std::move(scene));
    }
    std::string shown() const { return sprite->getSpriteFrame() ? sprite->getSpriteFrame()->name : ""; }

    Sprite* sprite = nullptr;
};

TEST_F(AnimationTest, MascotSequenceShowsEachPictureOnTime) {
    // 22 frames of 0.1 s built from 7 pictures, as the splash's mascot.
    const int order[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 4, 4, 5, 5, 6, 6, 6, 6, 7};
    std::vector<std::string> names;
    for (int n : order) names.push_back("M" + std::to_string(n) + ".png");
    auto anim = Animation::createWithFrameNames(names, 0.1f);
    ASSERT_EQ(anim->getFrames().size(), 22u);
    EXPECT_FLOAT_EQ(anim->getDuration(), 2.2f);

    sprite->runAction(act::animate(anim));
    // Checkpoints lie in the middle of a 0.1 s slot, so a small timing error can't change the
    // answer. 0.35 falls in slot 3, and order[3] is 2, hence M2. At 3.0 the 2.2 s run is over and
    // the last picture must stay.
    const struct {
        double at;
        const char* frame;
    } checkpoints[] = {{0.05, "M1.png"}, {0.35, "M2.png"}, {0.75, "M3.png"}, {0.95, "M4.png"},
                       {1.15, "M5.png"}, {1.35, "M4.png"}, {1.85, "M6.png"}, {2.15, "M7.png"},
                       {3.0, "M7.png"}};
    for (const auto& c : checkpoints) {
        // advance takes a step while the table holds absolute times, so the step is measured from
        // the clock's present value and errors don't add up.
        runner().advance(c.at - runner().now());
        EXPECT_EQ(shown(), c.frame) << "at " << c.at;
    }
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));

    // The same animation runs again from its start.
    sprite->runAction(act::animate(anim));
    runner().advance(0.45);
    EXPECT_EQ(shown(), "M2.png");
}

TEST_F(AnimationTest, RestoresTheOriginalFrameWhenAskedEvenIfStopped) {
    // The unknown name is left out with a log line, which leaves two frames and a run of 0.1 s.
    auto anim = Animation::createWithFrameNames({"M1.png", "M2.png", "Missing.png"}, 0.05f);
    EXPECT_EQ(anim->getFrames().size(), 2u);
    EXPECT_EQ(logsContaining("missing frame 'Missing.png'"), 1u);
    anim->setRestoreOriginalFrame(true);

    sprite->runAction(act::animate(anim));
    runner().advance(0.07);
    EXPECT_EQ(shown(), "M2.png");
    // The clock is now 0.17 s into a 0.1 s run, so the idle frame must be back.
    runner().advance(0.1);
    EXPECT_EQ(shown(), "Idle.png");

    sprite->runAction(act::animate(anim));
    runner().advance(0.02);
    EXPECT_EQ(shown(), "M1.png");
    // Stopping at 0.02 s, inside the first frame, has to restore the idle frame just as a finished
    // run does.
    sprite->stopAllActions();
    EXPECT_EQ(shown(), "Idle.png");
}

TEST_F(AnimationTest, RepeatedForeverCyclesThroughItsFrames) {
    auto anim = Animation::createWithFrameNames({"M1.png", "M2.png", "M3.png", "M4.png", "M5.png"}, 0.05f);
    sprite->runAction(act::repeatForever(act::animate(anim)));
    // One cycle is 5 * 0.05 = 0.25 s. 5.12 is twenty cycles plus 0.12, which is slot 2 and so M3;
    // a loop that lost time at each restart would miss it.
    const struct {
        double at;
        const char* frame;
    } checkpoints[] = {{0.02, "M1.png"}, {0.22, "M5.png"}, {0.27, "M1.png"}, {0.32, "M2.png"}, {5.12, "M3.png"}};
    for (const auto& c : checkpoints) {
        runner().advance(c.at - runner().now());
        EXPECT_EQ(shown(), c.frame) << "at " << c.at;
    }
}

}  // namespace
