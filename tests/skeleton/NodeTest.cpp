// The skeleton node: geometry in its parent, drawing, tracks driven by the scheduler, logging.
#include "tests/skeleton/SkeletonFixture.h"

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Texture.h"

namespace {

// Loads a small skeleton from files written for the test and checks the node built on it: its box,
// its draw commands, its animation tracks, its log lines and the sharing of loaded data. Most
// tests call update() directly to move time on; one goes through the director to cover the
// scheduler. Poses are judged mainly by the arm's rotation, which "turn" takes through 90 degrees
// in one second, so an expected angle is the elapsed time times 90. Texture cache and director are
// global and are cleared around the tests.
class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("spine/k.json", skeltest::kJson);
        folder.write("spine/k.atlas", skeltest::kAtlas);
        folder.writePngHeader("spine/tex.png", 64, 64);
        eng::TextureCache::shared().clear();
    }
    void TearDown() override {
        // The director goes first, so a scene it still holds is released before the texture cache
        // is emptied.
        eng::Director::reset();
        eng::TextureCache::shared().clear();
    }
    std::unique_ptr<eng::SkeletonNode> make(float scale = 1) {
        return eng::SkeletonNode::create("spine/k.json", "spine/k.atlas", scale);
    }
    // Reads the angle, in degrees, of the second bone in the pose.
    static float armRotation(const eng::SkeletonNode& n) { return n.pose().bones[1].rotation; }

    skeltest::ResourceFolder folder;
};

TEST_F(SkeletonNodeTest, BoundingBoxIsThePoseInTheParentsSpace) {
    auto node = make(2);
    ASSERT_FALSE(node->isEmpty());
    // The load scale doubles the skeleton's own 100 x 100 size. The node scale of 0.5 set below
    // cancels it out on screen.
    EXPECT_EQ(node->getContentSize(), eng::Size(200, 200));
    EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setScale(0.5f);
    // The pose spans x -20..40, y -20..20 around the box's middle; halved around (100, 50).
    const eng::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-3f);
    EXPECT_NEAR(box.minY(), 40, 1e-3f);
    EXPECT_NEAR(box.maxX(), 120, 1e-3f);
    EXPECT_NEAR(box.maxY(), 60, 1e-3f);
    EXPECT_TRUE(box.containsPoint({100, 50}));
    // A box made from the content size would reach y 100 and contain this point; the pose's box
    // stops at 60.
    EXPECT_FALSE(box.containsPoint({100, 65}));

    node->setAnimation(0, "turn", false);
    node->update(1);  // the bar stands up: x up to 12, y up to 10 (doubled, then halved)
    EXPECT_NEAR(node->getBoundingBox().maxX(), 112, 1e-3f);
}

TEST_F(SkeletonNodeTest, DrawsEachVisibleSlotTintedByTheNode) {
    auto node = make();
    node->setColor({255, 128, 0});
    node->setOpacity(128);
    eng::DrawList out;
    node->draw(out, eng::Transform::identity());
    // One command for each of the two visible slots, in drawing order.
    ASSERT_EQ(out.commands.size(), 2u);
    const eng::DrawCommand& base = out.commands[0];
    EXPECT_EQ(base.kind, eng::DrawCommand::Kind::Quad);
    EXPECT_NE(base.texture, 0u);
    // Content space puts the skeleton's origin at the middle of its 100 x 100 box.
    EXPECT_NEAR(base.v[0].x, 40, 1e-4f);
    EXPECT_NEAR(base.v[0].y, 40, 1e-4f);
    EXPECT_NEAR(base.v[2].x, 60, 1e-4f);
    EXPECT_NEAR(base.v[2].u, 0.5f, 1e-6f);  // region "sq" is the top-left quarter
    EXPECT_NEAR(base.v[2].v, 0, 1e-6f);
    // Texture v runs downwards, so the lower corner v[0] has the larger value.
    EXPECT_NEAR(base.v[0].v, 0.5f, 1e-6f);
    EXPECT_EQ(base.v[0].color, (eng::Color4B{255, 128, 0, 128}));
    // The red, half-transparent tip slot times the node's colour and opacity.
    EXPECT_EQ(out.commands[1].v[0].color, (eng::Color4B{255, 0, 0, 64}));

    node->setOpacity(0);
    // The list still holds the two commands from the first draw, which would hide the result.
    out.clear();
    node->draw(out, eng::Transform::identity());
    EXPECT_TRUE(out.commands.empty()) << "nothing to see is not drawn";
}

TEST_F(SkeletonNodeTest, TracksAdvanceOnTheSchedulerAndPauseWithTheNode) {
    eng::Director::reset();
    eng::Director::get().runWithScene(eng::Scene::create());
    eng::Scene* scene = eng::Director::get().getRunningScene();
    eng::SkeletonNode* node = scene->addChild(make());
    eng::Director::get().tick(0);
    node->setAnimation(0, "turn", true);
    eng::Director::get().tick(0.5f);
    EXPECT_NEAR(armRotation(*node), 45, 1e-3f);
    // The paused quarter second must be lost, not caught up: after resuming, 0.75 s of play gives
    // 67.5 degrees, where 1 s would give 90.
    node->pause();
    eng::Director::get().tick(0.25f);
    EXPECT_NEAR(armRotation(*node), 45, 1e-3f) << "paused";
    node->resume();
    eng::Director::get().tick(0.25f);
    EXPECT_NEAR(armRotation(*node), 67.5f, 1e-3f);
    node->removeFromParent();
    // No expectation follows; the tick only has to get through with the node gone from the scene.
    eng::Director::get().tick(0.25f);
}

TEST_F(SkeletonNodeTest, AReactionOnTrackOneHandsBackToTrackZero) {
    auto node = make();
    node->setAnimation(0, "turn", true);
    // Both tracks drive the same bone and the higher one wins: after 0.5 s "ease" gives 50 where
    // "turn" alone would give 45.
    node->setAnimation(1, "ease", false);
    node->update(0.5f);
    EXPECT_NEAR(armRotation(*node), 50, 1e-3f) << "the reaction wins while it plays";
    node->update(0.5f);
    EXPECT_NEAR(armRotation(*node), 100, 1e-3f) << "its last frame is shown";
    // The finished track is already empty, although the pose from this update still shows its last
    // frame.
    EXPECT_EQ(node->getCurrent(1), nullptr);
    node->update(0.25f);
    // Track 0 kept running underneath: 1.25 s in a one-second loop is 0.25 s into the turn, and
    // 0.25 * 90 is 22.5.
    EXPECT_NEAR(armRotation(*node), 22.5f, 1e-3f) << "the loop below plays on";
}

TEST_F(SkeletonNodeTest, UnknownAnimationIsLoggedAndIgnored) {
    auto node = make();
    node->setAnimation(0, "turn", true);
    // Capturing starts after the node is loaded, so only the two bad calls below are counted.
    testutil::LogCapture log;
    node->setAnimation(0, "Nope", false);
    node->addAnimation(1, "Nada", false, 1);
    const auto lines = log.starting("skeleton: ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("spine/k.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'Nope'"), std::string::npos) << lines[0];
    // The failed call must leave the running "turn" in place instead of clearing the track.
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(0)->animation, node->skeletonData()->findAnimation("turn"));
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST_F(SkeletonNodeTest, ClearingKeepsThePoseUntilTheSetupPoseIsRestored) {
    auto node = make();
    node->setAnimation(0, "turn", false);
    node->setAnimation(1, "fade", false);
    node->update(0.6f);
    // -1 means that the slot shows no attachment; "fade" has removed it by 0.6 s.
    EXPECT_EQ(node->pose().slots[1].attachment, -1);
    node->clearTracks();
    // With no tracks left, a whole second changes nothing: 0.6 * 90 = 54 degrees stays.
    node->update(1);
    EXPECT_NEAR(armRotation(*node), 54, 1e-3f) << "held where it was";
    node->setBonesToSetupPose();
    EXPECT_NEAR(armRotation(*node), 0, 1e-4f);
    EXPECT_EQ(node->pose().slots[1].attachment, -1) << "slots untouched by the bones' reset";
    node->setToSetupPose();
    EXPECT_EQ(node->pose().slots[1].attachment, node->skeletonData()->slots[1].attachment);

    node->setAnimation(0, "turn", true);
    node->clearTrack(0);
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(SkeletonNodeTest, NodesShareLoadedSkeletonsUntilTheFileChanges) {
    auto a = make();
    auto b = make();
    // The same data object, not just equal contents.
    EXPECT_EQ(a->skeletonData(), b->skeletonData());
    EXPECT_NE(make(2)->skeletonData(), a->skeletonData()) << "another scale is another skeleton";
    std::string changed = skeltest::kJson;
    // 12 is the length of the text replaced, and the new text is equally long, so the change
    // cannot be noticed from the file's size alone.
    changed.replace(changed.find("\"width\": 100"), 12, "\"width\": 120");
    folder.write("spine/k.json", changed);
    auto c = make();
    EXPECT_EQ(c->getContentSize(), eng::Size(120, 100));
    // The older node keeps the data it was created with; only nodes made after the change see the
    // new width.
    EXPECT_EQ(a->getContentSize(), eng::Size(100, 100));
}

}  // namespace
