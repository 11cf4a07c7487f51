// The progress bar: which part shows for a midpoint and rate, and filling on the virtual clock.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/ProgressBar.h"
#include "engine/Render.h"
#include "engine/Scene.h"

using namespace eng;
using namespace nodes_test;

namespace {

// Checks the bar's geometry and its movement over time separately. The first test sets midpoint,
// rate and percentage by hand, compares the visible rectangle, and then draws the bar to see that
// the quad and its texture coordinates match that rectangle. The second puts a bar in a scene and
// lets actions change the percentage while the virtual clock advances.
TEST_F(NodesTest, BarShowsThePartNamedByMidpointAndRate) {
    writePng("bar.png", 200, 20);
    // An axis with rate 0 keeps its full length, and the midpoint says where the shown part sits.
    // From the right, 25% of 200 is 50 wide and starts at (200 - 50) * 1 = 150. From the centre,
    // 100 starts at (200 - 100) * 0.5 = 50.
    const struct {
        const char* name;
        Vec2 mid, rate;
        float percent;
        Rect visible;
    } cases[] = {
        {"from the left", {0, 0}, {1, 0}, 50, Rect(0, 0, 100, 20)},
        {"from the right", {1, 0}, {1, 0}, 25, Rect(150, 0, 50, 20)},
        {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, Rect(50, 5, 100, 10)},
        {"empty", {0, 0}, {1, 0}, 0, Rect(0, 0, 0, 20)},
        {"clamped above 100", {0, 0}, {1, 0}, 140, Rect(0, 0, 200, 20)},
        {"clamped below 0", {0, 0}, {1, 0}, -5, Rect(0, 0, 0, 20)},
    };
    for (const auto& c : cases) {
        auto bar = ProgressBar::create(Sprite::create("bar.png"));
        ASSERT_TRUE(bar);
        bar->setMidpoint(c.mid);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->visibleRect(), c.visible) << c.name;
        // With the anchor at the corner and an identity transform, drawn positions equal content
        // positions and can be compared directly.
        bar->setAnchorPoint({0, 0});
        DrawList list;
        renderNode(*bar, list, Transform::identity());
        // A part with no width must give no draw command at all, even though its height is still
        // 20.
        bool drawn = c.visible.size.width > 0 && c.visible.size.height > 0;
        ASSERT_EQ(list.commands.size(), drawn ? 1u : 0u) << c.name;
        if (!drawn) continue;
        // Vertices 0 and 2 are opposite corners, so together they give both ends of the shown
        // part.
        const DrawVertex* v = list.commands[0].v;
        EXPECT_FLOAT_EQ(v[0].x, c.visible.minX()) << c.name;
        EXPECT_FLOAT_EQ(v[2].x, c.visible.maxX()) << c.name;
        EXPECT_FLOAT_EQ(v[0].u, c.visible.minX() / 200) << c.name;  // texture follows the shown part
        EXPECT_FLOAT_EQ(v[2].u, c.visible.maxX() / 200) << c.name;
    }
    EXPECT_FALSE(ProgressBar::create(nullptr));
}

TEST_F(NodesTest, ProgressToFillsOnTheVirtualClock) {
    writePng("bar.png", 200, 20);
    auto scene = Scene::create();
    ProgressBar* bar = scene->addChild(ProgressBar::create(Sprite::create("bar.png")));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    runner().runScene(std::move(scene));
    // Fills to 50 by 0.1 s, waits until 0.2 s and reaches 100 at 0.3 s. The last step starts from
    // the value it finds: halfway, at 0.25 s, it is at 75.
    bar->runAction(act::sequence(act::progressTo(0.1f, 50), act::delay(0.1f), act::progressTo(0.1f, 100)));
    const struct {
        double at;
        float percent;
    } checkpoints[] = {{0.05, 25}, {0.1, 50}, {0.2, 50}, {0.25, 75}, {0.3, 100}, {1.0, 100}};
    for (const auto& c : checkpoints) {
        runner().advance(c.at - runner().now());
        EXPECT_NEAR(bar->getPercentage(), c.percent, 0.5f) << "at " << c.at;
    }
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    // The finished sequence must also be dropped from the bar, not just stop changing it.
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
}

}  // namespace
