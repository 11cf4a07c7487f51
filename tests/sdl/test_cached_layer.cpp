// Cached layers on the software renderer: the kept picture looks as the layer drawn directly,
// and any change in the layer shows in the very next frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

// Draws one scene with its layer either cached or drawn directly, and checks that both give the
// same pixels and that any change reaches the screen in the next frame. build() sets up the scene
// and hands back pointers into it, a test changes nodes through them, and drawFrame() produces the
// pixels that at() then reads. The renderer's counters, read through stats(), tell whether the
// kept picture was really used. They describe the latest frame, so a test reads them before it
// draws again.
constexpr SDL_Color kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kYellow{255, 255, 0, 255};

class CachedLayerTest : public SdlSceneTest {
protected:
    // Below the layer a red box that moves; in it a white sprite, a see-through blue box over
    // the red one's path, an opaque green box and a grey strip across the bottom of the window.
    struct Nodes {
        // These pointers own nothing: build() gives the nodes to the scene and the scene to
        // show(), so they are of use only while that scene lives.
        Node* below = nullptr;
        Node* layer = nullptr;
        Sprite* sprite = nullptr;
        Node* glass = nullptr;
        Node* green = nullptr;
    };
    // The cached flag is the only difference between two builds, so a differing pixel can only
    // come from the caching.
    Nodes build(bool cached) {
        Nodes n;
        const std::string white = "white.png", red = "red.png";
        EXPECT_TRUE(writePng(root_ + "/" + white, 32, 32, [](int, int) { return kWhite; }));
        EXPECT_TRUE(writePng(root_ + "/" + red, 32, 32, [](int, int) { return kRed; }));
        auto scene = Scene::create();
        // Added before the layer, so it is drawn beneath it. It covers x 560..620 and y 40..280,
        // and the glass begins at x 600, so the first frame has red both beside and behind the
        // glass.
        n.below = scene->addChild(box({255, 0, 0, 255}, 560, 40, 60, 240));
        n.layer = scene->addChild(Node::create());
        n.layer->setContentSize({float(kW), float(kH)});
        n.layer->setCachedLayer(cached);
        n.sprite = n.layer->addChild(Sprite::create(white));
        n.sprite->setPosition(300, 300);
        n.glass = n.layer->addChild(box({0, 0, 255, 128}, 600, 200, 100, 100));
        n.green = n.layer->addChild(box({0, 255, 0, 255}, 900, 300, 50, 50));
        n.layer->addChild(box({128, 128, 128, 255}, 0, 0, float(kW), 100));
        show(std::move(scene));
        return n;
    }
    // The position is the box's lower left corner, while a sprite is placed by its centre.
    static std::unique_ptr<LayerColor> box(Color4B c, float x, float y, float w, float h) {
        auto l = LayerColor::create(c, w, h);
        l->setPosition(x, y);
        return l;
    }
    const RenderStats& stats() const { return backends_->renderer().lastStats(); }
};

TEST_F(CachedLayerTest, KeptPictureLooksAsTheLayerDrawnDirectly) {
    // At (610, 250) the red lies behind the glass in the first frame, where it covers 560..620,
    // and has left it by the third, where it covers 620..680. A kept picture with the red baked
    // into it would fail there.
    const float probes[][2] = {{300, 300}, {580, 250}, {610, 250}, {650, 250}, {610, 150}, {920, 320}, {580, 60}, {700, 50}, {100, 600}};
    SDL_Color direct[3][std::size(probes)];
    // The direct run has to come first: it fills the reference colours that the cached run is
    // compared with.
    for (const bool cached : {false, true}) {
        const Nodes n = build(cached);
        for (int frame = 0; frame < 3; ++frame) {
            // The box below slides under the see-through one while the layer stands still.
            n.below->setPositionX(560 + 30 * float(frame));
            drawFrame();
            for (size_t i = 0; i < std::size(probes); ++i) {
                const SDL_Color c = at(probes[i][0], probes[i][1]);
                if (!cached) direct[frame][i] = c;
                else EXPECT_TRUE(near(c, direct[frame][i], 2)) << "frame " << frame << " at " << probes[i][0] << "," << probes[i][1]
                                                              << ": " << describe(c) << " for " << describe(direct[frame][i]);
            }
        }
        // Only the box below has moved, so the layer must still count as standing still and be
        // drawn from its picture.
        EXPECT_EQ(stats().layersKept, cached ? 1 : 0);
    }
    // Probe 1 is (580, 250), left of the glass at 600. Matching runs alone would prove little if
    // both had drawn nothing, so this pins one colour exactly.
    EXPECT_TRUE(near(direct[0][1], kRed, 0)) << "the red box shows beside the glass";
    EXPECT_TRUE(near(direct[2][6], {128, 128, 128, 255}, 0)) << "the strip covers the red box";
}

TEST_F(CachedLayerTest, ChangeInTheLayerShowsInTheNextFrame) {
    struct Case {
        const char* name;
        // Runs on the nodes of a freshly built scene, so a case may remove or hide them without
        // touching the next one.
        std::function<void(const Nodes&)> change;
        float x, y;
        SDL_Color want;
    } cases[] = {
        {"moved", [](const Nodes& n) { n.sprite->setPosition(300, 500); }, 300, 500, kWhite},
        {"moved away", [](const Nodes& n) { n.sprite->setPosition(300, 500); }, 300, 300, kBlack},
        {"hidden", [](const Nodes& n) { n.green->setVisible(false); }, 920, 320, kBlack},
        {"faded", [](const Nodes& n) { n.sprite->setOpacity(128); }, 300, 300, {128, 128, 128, 255}},
        {"layer faded", [](const Nodes& n) { n.layer->setOpacity(0); }, 920, 320, kBlack},
        {"recoloured", [](const Nodes& n) { n.green->setColor({255, 255, 0}); }, 920, 320, kYellow},
        {"another picture", [](const Nodes& n) { n.sprite->initWithFile("red.png"); }, 300, 300, kRed},
        {"child added", [](const Nodes& n) { n.layer->addChild(box({0, 255, 0, 255}, 100, 500, 50, 50)); }, 120, 520, kGreen},
        {"child removed", [](const Nodes& n) { n.green->removeFromParent(); }, 920, 320, kBlack},
        {"layer hidden", [](const Nodes& n) { n.layer->setVisible(false); }, 300, 300, kBlack},
    };
    // "moved" and "moved away" make the same change but probe the new and the old place: a stale
    // picture could fail either one.
    for (const Case& c : cases) {
        const Nodes n = build(true);
        drawFrame();
        drawFrame();
        // Without a kept picture before the change the case would pass simply because the layer is
        // drawn directly.
        ASSERT_EQ(stats().layersKept, 1) << c.name << ": the picture is kept once the layer stands still";
        c.change(n);
        drawFrame();
        // The first frame after the change must already be right, so the old picture may not be
        // used even once more.
        EXPECT_TRUE(near(at(c.x, c.y), c.want, 2)) << c.name << ": " << describe(at(c.x, c.y));
        // And once the new look has been kept too.
        drawFrame();
        drawFrame();
        // This second look catches a new picture that was made from the old state, which the
        // directly drawn frame before it would not show.
        EXPECT_TRUE(near(at(c.x, c.y), c.want, 2)) << c.name << " kept: " << describe(at(c.x, c.y));
    }
}

TEST_F(CachedLayerTest, PicturesAreKeptOnlyForStillLayersOnScreen) {
    const Nodes n = build(true);
    drawFrame();
    const size_t kept = backends_->renderer().keptLayerBytes();
    EXPECT_GT(kept, 0u);
    // The layer's content size is the whole window, but its children reach no higher than y 350.
    // At four bytes a pixel, staying under half the window shows that the size follows the
    // children.
    EXPECT_LT(kept, size_t(kW) * kH * 4 / 2) << "only the pixels the layer covers";
    // A layer that changes every frame keeps nothing and is drawn as it is.
    for (int frame = 0; frame < 3; ++frame) {
        // Starts at 301 because build() leaves the sprite at 300, so the first pass is already a
        // change.
        n.sprite->setPositionX(301 + float(frame));
        drawFrame();
        EXPECT_EQ(stats().layersKept, 0) << frame;
        EXPECT_EQ(backends_->renderer().keptLayerBytes(), 0u) << frame;
        EXPECT_TRUE(near(at(301 + float(frame), 300), kWhite, 2)) << frame;
    }
    // Off screen, its picture goes.
    drawFrame();
    drawFrame();
    // The sprite has stood still since the loop, so a picture exists again. Without one the zero
    // after hiding the layer would prove nothing.
    EXPECT_GT(backends_->renderer().keptLayerBytes(), 0u);
    n.layer->setVisible(false);
    drawFrame();
    EXPECT_EQ(backends_->renderer().keptLayerBytes(), 0u);
}

}  // namespace
}  // namespace eng::sdl::test
