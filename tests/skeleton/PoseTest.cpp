// Pose evaluation: timelines sampled at key times, bone chains, attachments and the bounding box.
#include "tests/skeleton/SkeletonFixture.h"

#include "engine/SkeletonPose.h"

namespace {

// A missing name is recorded as a failure, but the caller still gets a valid reference. It points
// to a static empty animation because a local one would be gone by the time the caller used it.
const eng::AnimationData& animation(const eng::SkeletonData& data, const char* name) {
    static const eng::AnimationData none;
    const int i = data.findAnimation(name);
    EXPECT_GE(i, 0) << name;
    return i < 0 ? none : data.animations[static_cast<size_t>(i)];
}

// Starts from a new setup pose on each call, so a sample depends on its time alone and not on an
// earlier sample.
eng::SkeletonPose posed(const eng::SkeletonData& data, const char* name, float time) {
    eng::SkeletonPose pose = eng::setupPose(data);
    eng::applyAnimation(data, animation(data, name), time, pose);
    return pose;
}

TEST(SkeletonPose, TimelinesAtKeyTimes) {
    const eng::SkeletonData data = skeltest::knownSkeleton();
    struct Case {
        const char* name;
        const char* animation;
        float time;
        // A plain function pointer, so the lambdas below may not capture anything.
        float (*read)(const eng::SkeletonPose&);
        float expected;
    };
    // Bones and slots keep the order of the JSON: bone 0 is "root", bone 1 "arm", and slot 1
    // "tip".
    auto armRotation = [](const eng::SkeletonPose& p) { return p.bones[1].rotation; };
    auto armX = [](const eng::SkeletonPose& p) { return p.bones[1].x; };
    auto armY = [](const eng::SkeletonPose& p) { return p.bones[1].y; };
    auto rootScaleX = [](const eng::SkeletonPose& p) { return p.bones[0].scaleX; };
    auto rootScaleY = [](const eng::SkeletonPose& p) { return p.bones[0].scaleY; };
    auto tipAlpha = [](const eng::SkeletonPose& p) { return p.slots[1].color.a; };
    // The smooth curve follows 3t² - 2t³. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times
    // 100 gives 15.625, while the midpoint stays at 50 as if it were linear. The colour case shows
    // that keys replace the slot's colour: the setup alpha of about 0.5 would otherwise bring the
    // result down to 0.25.
    const Case cases[] = {
        {"linear at its start", "turn", 0, armRotation, 0},
        {"linear midpoint", "turn", 0.5f, armRotation, 45},
        {"linear at its end", "turn", 1, armRotation, 90},
        {"after the last key holds it", "turn", 7, armRotation, 90},
        {"before the first key holds it", "turn", -1, armRotation, 0},
        {"stepped holds the first value", "step", 0.99f, armX, 10},  // setup x 10 + offset 0
        {"stepped reaches the next key", "step", 1, armX, 20},
        {"translate adds to the setup pose", "step", 1, armY, 20},
        {"scale multiplies the setup pose", "grow", 1, rootScaleX, 2},
        {"scale y", "grow", 2, rootScaleY, 2},
        {"smooth midpoint", "ease", 0.5f, armRotation, 50},
        {"smooth quarter is eased", "ease", 0.25f, armRotation, 15.625f},
        {"colour midpoint", "fade", 0.5f, tipAlpha, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.read(posed(data, c.animation, c.time)), c.expected, 1e-4f) << c.name;
}

// Attachment keys are not blended: each holds until the next key's time is reached, and the new
// one counts from that very moment. A null name in the file becomes -1, no attachment. The times
// sit just before and on each key to catch a switch that is early or late.
TEST(SkeletonPose, AttachmentKeysSwapAndHide) {
    const eng::SkeletonData data = skeltest::knownSkeleton();
    const eng::SlotData& tip = data.slots[1];
    struct Case {
        float time;
        int attachment;
    };
    const Case cases[] = {{0, tip.findAttachment("bar")},
                          {0.49f, tip.findAttachment("bar")},
                          {0.5f, -1},
                          {0.74f, -1},
                          {0.75f, tip.findAttachment("dot")},
                          {3, tip.findAttachment("dot")}};
    for (const Case& c : cases)
        EXPECT_EQ(posed(data, "fade", c.time).slots[1].attachment, c.attachment) << "at " << c.time;
}

// Applying an animation writes only what it keys, so a second one can be laid over the first.
// Anything that must not carry over has to be reset explicitly.
TEST(SkeletonPose, UnkeyedPropertiesKeepTheirValue) {
    const eng::SkeletonData data = skeltest::knownSkeleton();
    eng::SkeletonPose pose = posed(data, "turn", 1);
    eng::applyAnimation(data, animation(data, "grow"), 2, pose);
    EXPECT_FLOAT_EQ(pose.bones[1].rotation, 90);  // "grow" keys only the root
    EXPECT_FLOAT_EQ(pose.bones[0].scaleX, 3);
    // Undoes both animations at once, whichever bone they touched.
    eng::setBonesToSetupPose(data, pose);
    EXPECT_FLOAT_EQ(pose.bones[1].rotation, 0);
    EXPECT_FLOAT_EQ(pose.bones[0].scaleX, 1);
}

// The arm's origin is at (10, 0) in the root's space. The root scales first, giving (20, 0), and
// then turns it to (0, 20). With the two steps swapped the stretch would miss the turned arm and
// leave it at (0, 10).
TEST(SkeletonPose, ChildBonesFollowTheirParent) {
    const eng::SkeletonData data = skeltest::knownSkeleton();
    eng::SkeletonPose pose = eng::setupPose(data);
    pose.bones[0].rotation = 90;  // counter-clockwise: +x turns to +y
    pose.bones[0].scaleX = 2;
    const std::vector<eng::Transform> world = eng::boneTransforms(data, pose);
    // A bone's own origin is (0, 0) in its local space, so transforming that point gives the
    // bone's place in the skeleton.
    const eng::Vec2 armOrigin = world[1].apply({0, 0});
    EXPECT_NEAR(armOrigin.x, 0, 1e-4f);
    EXPECT_NEAR(armOrigin.y, 20, 1e-4f);
}

// The box covers the visible attachments after the bone transforms, and is not the fixed box from
// the file. In the setup pose, the square and the bar together span x -10..20 and y -10..10, hence
// a width of 30 and a height of 20.
TEST(SkeletonPose, BoundingBoxOfKnownPoses) {
    const eng::SkeletonData data = skeltest::knownSkeleton();
    struct Case {
        const char* name;
        eng::SkeletonPose pose;
        eng::Rect box;
    };
    eng::SkeletonPose hidden = eng::setupPose(data);
    // Taking the attachment out of each slot leaves nothing to measure, and the result must be a
    // zero box instead of leftover start values from a minimum and maximum search.
    for (eng::SlotPose& s : hidden.slots) s.attachment = -1;
    const Case cases[] = {
        // The square spans -10..10; the bar 10..20 by -2..2.
        {"setup", eng::setupPose(data), eng::Rect(-10, -10, 30, 20)},
        // Turned a quarter, the bar stands on the arm: x 8..12, y 0..10.
        {"arm turned", posed(data, "turn", 1), eng::Rect(-10, -10, 22, 20)},
        // The root at (3, 2) scales the square to 60 x 40 and the bar's far end out to x 60.
        {"root grown", posed(data, "grow", 2), eng::Rect(-30, -20, 90, 40)},
        {"nothing visible", hidden, eng::Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        const eng::Rect r = eng::poseBounds(data, c.pose);
        // Edges are compared with a tolerance because turning by 90 degrees leaves small rounding
        // errors that an exact Rect comparison could trip over.
        EXPECT_NEAR(r.minX(), c.box.minX(), 1e-3f) << c.name;
        EXPECT_NEAR(r.minY(), c.box.minY(), 1e-3f) << c.name;
        EXPECT_NEAR(r.maxX(), c.box.maxX(), 1e-3f) << c.name;
        EXPECT_NEAR(r.maxY(), c.box.maxY(), 1e-3f) << c.name;
    }
}

// Quads come in slot order, so later slots are drawn over earlier ones. Both slots show something
// in the setup pose, hence two quads.
TEST(SkeletonPose, QuadsFollowDrawOrderAndSlotColours) {
    const eng::SkeletonData data = skeltest::knownSkeleton();
    const std::vector<eng::PoseQuad> quads = eng::poseQuads(data, eng::setupPose(data));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].slot, 0);
    EXPECT_EQ(quads[1].slot, 1);
    EXPECT_EQ(quads[1].region, data.atlas.findRegion("bar"));
    // The rectangle is centred on the attachment itself: half of 10 x 4 gives the corner (-5, -2).
    // The bar's x offset of 5 is not part of it.
    EXPECT_EQ(quads[1].local, eng::Rect(-5, -2, 10, 4));
    // Green is 00 in the slot's "ff000080", so the slot colour has reached the quad.
    EXPECT_FLOAT_EQ(quads[1].color.g, 0);
}

}  // namespace
