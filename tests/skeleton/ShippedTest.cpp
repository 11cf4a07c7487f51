// The skeletons the game ships: they load, carry every animation the game plays, and keep the
// sizes the board relies on.
#include "tests/skeleton/SkeletonFixture.h"

#include <cmath>

#include "engine/PngHeader.h"
#include "engine/SkeletonNode.h"

namespace {

// One skeleton by its base file name, with the animations that it must contain.
struct Shipped {
    const char* name;
    std::vector<const char*> animations;
};
// The order matters: PawnsNeverReachTheNextSquare takes the first four entries as the pawns, so
// other skeletons belong after them.
const Shipped kShipped[] = {
    {"Rodo", {"Idle", "Senang", "Sedih", "Klik", "Auto"}},
    {"Rira", {"Idle", "Senang", "Sedih", "Klik", "Auto"}},
    {"Vuva", {"Idle", "Senang", "Sedih", "Klik", "Auto"}},
    {"Ruzi", {"Idle", "Senang", "Sedih", "Klik", "Auto"}},
    {"Ads", {"Idle"}},
};
// Played looping somewhere in the game, so the last frame must meet the first.
const char* const kLooped[] = {"Idle", "Sedih", "Klik"};

// Shares the loading and posing of the real asset files among the tests below.
class ShippedSkeletons : public ::testing::Test {
protected:
    // Names such as "spine/Rodo.json" are resolved against this root. It is shared state outside
    // the fixture, so it is set again before each test.
    void SetUp() override { eng::setResourceRoot(TABULA_ASSET_DIR); }
    // The skeleton and its atlas share a base name. Scale 1 keeps the lengths as they are in the
    // file, which the thresholds below are measured in.
    static std::optional<eng::SkeletonData> load(const char* name) {
        const std::string base = std::string("spine/") + name;
        return eng::loadSkeletonData(base + ".json", base + ".atlas", 1);
    }
    // The animation is an index that must be 0 or more. A -1 from a failed lookup would become a
    // huge index in the cast.
    static eng::SkeletonPose posed(const eng::SkeletonData& data, int animation, float time) {
        eng::SkeletonPose pose = eng::setupPose(data);
        eng::applyAnimation(data, data.animations[static_cast<size_t>(animation)], time, pose);
        return pose;
    }
};

TEST_F(ShippedSkeletons, LoadWithEveryAnimationTheGamePlays) {
    testutil::LogCapture log;
    for (const Shipped& s : kShipped) {
        const auto data = load(s.name);
        ASSERT_TRUE(data) << s.name;
        for (const char* animation : s.animations)
            EXPECT_GE(data->findAnimation(animation), 0) << s.name << " lacks " << animation;
        // The texture path already includes the atlas's folder. Only the image size is needed:
        // regions are given in the pixels of the size stated in the atlas, so an image exported at
        // another size would shift them.
        const auto png = eng::readPngSize(eng::fullPath(data->atlas.texture));
        ASSERT_TRUE(png) << s.name << ": " << data->atlas.texture;
        EXPECT_EQ(png->width, data->atlas.width) << s.name;
        EXPECT_EQ(png->height, data->atlas.height) << s.name;
    }
    // Covers all the loads above, since the capture was started before the first one.
    EXPECT_TRUE(log.starting("skeleton: ").empty());
}

// Catches animations that exist by name but leave the bones at rest. It goes through whatever the
// file contains, not just the names listed above.
TEST_F(ShippedSkeletons, EveryAnimationMovesTheFigure) {
    for (const Shipped& s : kShipped) {
        const auto data = load(s.name);
        ASSERT_TRUE(data) << s.name;
        const eng::SkeletonPose setup = eng::setupPose(*data);
        for (size_t a = 0; a < data->animations.size(); ++a) {
            bool moved = false;
            // Samples every 0.05 s, starting with 0, and stops at the first visible change. Only
            // rotation, y and vertical scale count, so an animation that just fades a slot or
            // moves a bone sideways would fail here.
            for (float t = 0; t <= data->animations[a].duration && !moved; t += 0.05f) {
                const eng::SkeletonPose pose = posed(*data, static_cast<int>(a), t);
                for (size_t b = 0; b < pose.bones.size() && !moved; ++b)
                    moved = std::fabs(pose.bones[b].rotation - setup.bones[b].rotation) > 1 ||
                            std::fabs(pose.bones[b].y - setup.bones[b].y) > 1 ||
                            std::fabs(pose.bones[b].scaleY - setup.bones[b].scaleY) > 0.01f;
            }
            EXPECT_TRUE(moved) << s.name << " " << data->animations[a].name;
        }
    }
}

TEST_F(ShippedSkeletons, LoopsHaveNoSeam) {
    for (const Shipped& s : kShipped) {
        const auto data = load(s.name);
        ASSERT_TRUE(data) << s.name;
        for (const char* name : kLooped) {
            const int a = data->findAnimation(name);
            // Not every skeleton has each looped animation: "Ads" needs only "Idle". Missing
            // required names are reported by the loading test.
            if (a < 0) continue;
            const eng::SkeletonPose first = posed(*data, a, 0);
            // The end pose is taken at the full duration, which may lie after the last key. That
            // key's value is then held.
            const eng::SkeletonPose last = posed(*data, a, data->animations[static_cast<size_t>(a)].duration);
            for (size_t b = 0; b < first.bones.size(); ++b) {
                const std::string where = std::string(s.name) + " " + name + " bone " + data->bones[b].name;
                // Values are compared as plain numbers, so a bone that ends at 360 degrees does
                // not match one that starts at 0, although both look the same. Scales get a
                // tighter tolerance because they are factors around 1, not lengths or angles.
                EXPECT_NEAR(first.bones[b].rotation, last.bones[b].rotation, 0.01f) << where;
                EXPECT_NEAR(first.bones[b].x, last.bones[b].x, 0.01f) << where;
                EXPECT_NEAR(first.bones[b].y, last.bones[b].y, 0.01f) << where;
                EXPECT_NEAR(first.bones[b].scaleX, last.bones[b].scaleX, 0.001f) << where;
                EXPECT_NEAR(first.bones[b].scaleY, last.bones[b].scaleY, 0.001f) << where;
            }
        }
    }
}

// A pawn is drawn at 0.25 on a board whose squares are about 51 units apart, and a capture takes
// the pawns whose position lies in the mover's box: the box must never reach a neighbour's middle.
TEST_F(ShippedSkeletons, PawnsNeverReachTheNextSquare) {
    constexpr float kSquare = 51;
    for (int seat = 0; seat < 4; ++seat) {
        const std::string base = std::string("spine/") + kShipped[seat].name;
        auto pawn = eng::SkeletonNode::create(base + ".json", base + ".atlas", 1);
        ASSERT_FALSE(pawn->isEmpty()) << base;
        // The box is measured with the node's scale applied, so this has to come before the first
        // measurement.
        pawn->setScale(0.25f);
        const eng::Rect rest = pawn->getBoundingBox();
        // At rest the whole figure must fit one square. While it moves, the checks below allow
        // more: each edge may go almost a full square from the pawn's position, which stays at the
        // origin here because the node is never moved.
        EXPECT_LE(rest.size.width, kSquare) << base << " at rest";
        EXPECT_LE(rest.size.height, kSquare) << base << " at rest";
        for (const char* name : kShipped[seat].animations) {
            // Without this, bones that the next animation does not key would keep the pose the
            // previous one left, and the measured boxes would depend on the order of the list.
            pawn->setToSetupPose();
            pawn->setAnimation(0, name, false);
            // 60 frames of 1/30 s cover 2 seconds of play.
            for (int frame = 0; frame < 60; ++frame) {
                pawn->update(1 / 30.0f);
                const eng::Rect box = pawn->getBoundingBox();
                const std::string where = base + " " + name + " frame " + std::to_string(frame);
                EXPECT_GT(box.minX(), -kSquare) << where;
                EXPECT_LT(box.maxX(), kSquare) << where;
                EXPECT_GT(box.minY(), -kSquare) << where;
                EXPECT_LT(box.maxY(), kSquare) << where;
                // Ends the whole test, not just this loop. A failure at rest counts too, so it
                // stops the test after the first frame.
                if (HasFailure()) return;  // one failing frame says enough
            }
        }
    }
}

}  // namespace
