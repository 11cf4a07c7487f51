// The software renderer redraws only what changed: every frame drawn so must equal the same
// frame drawn whole, pixel for pixel, right after any change in the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <functional>

#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

// Draws each frame twice, once as the renderer normally does with only the changed parts redrawn
// and once whole, and compares the two results pixel by pixel. build() sets up overlapping
// sprites, see-through boxes, a cached layer and a clip, so that a change in one node has to bring
// back what lies above and below it. The tests first let the scene settle, then change a node and
// pass each frame through drawAndCompare(). The scene owns the nodes, and the pointers in Nodes
// serve only while that scene is shown.
class DamageRedrawTest : public SdlSceneTest {
protected:
    struct Nodes {
        Scene* scene = nullptr;
        Sprite* a = nullptr;       // see-through edges
        Sprite* b = nullptr;       // scaled, over a
        Sprite* turned = nullptr;  // rotated
        Sprite* sheet = nullptr;   // one half of a two-frame picture
        Node* glass = nullptr;     // a see-through box over a and b
        Label* label = nullptr;    // null without a system font
        Node* layer = nullptr;     // a cached layer
        Sprite* inLayer = nullptr;
        Node* clip = nullptr;
        Sprite* clipped = nullptr;
    };
    // The pictures vary from pixel to pixel, so a part redrawn one pixel off shows up as a
    // difference; flat colours would hide it.
    Nodes build() {
        EXPECT_TRUE(writePng(root_ + "/a.png", 64, 64, [](int x, int y) {
            // A border six pixels wide on each side (0..5 and 58..63) gets alpha 90, so whatever
            // lies under the sprite's rim must be redrawn with it.
            const bool edge = x < 6 || y < 6 || x > 57 || y > 57;
            return SDL_Color{Uint8(x * 4), Uint8(y * 4), Uint8(255 - x * 2), Uint8(edge ? 90 : 255)};
        }));
        EXPECT_TRUE(writePng(root_ + "/b.png", 40, 30, [](int x, int y) {
            // Pixels where x + y divides by 3 are see-through, so this picture has no solid area
            // that could hide a mistake beneath it.
            return SDL_Color{Uint8(200 - x * 3), Uint8(80 + y * 5), Uint8((x * y) % 256), Uint8((x + y) % 3 ? 255 : 160)};
        }));
        EXPECT_TRUE(writePng(root_ + "/sheet.png", 64, 32, [](int x, int y) {
            return x < 32 ? SDL_Color{Uint8(250), Uint8(y * 7), 0, 255} : SDL_Color{0, Uint8(y * 7), Uint8(250), 200};
        }));
        Nodes n;
        auto scene = Scene::create();
        n.a = scene->addChild(Sprite::create("a.png"));
        n.a->setPosition(300, 300);
        n.b = scene->addChild(Sprite::create("b.png"));
        n.b->setPosition(330, 320);
        // 40 x 30 becomes 68 x 51, covering x 296..364 around 330. The sprite a covers 268..332,
        // so the two overlap.
        n.b->setScale(1.7f);
        // Covers x 280..370 and y 280..320, across parts of both a and b, so a change in either
        // has to be blended through it again.
        n.glass = scene->addChild(box({0, 0, 255, 120}, 280, 280, 90, 40));
        n.turned = scene->addChild(Sprite::create("a.png"));
        n.turned->setPosition(700, 400);
        n.turned->setRotation(30);
        n.sheet = scene->addChild(Sprite::create("sheet.png"));
        n.sheet->setPosition(500, 200);
        // Narrows the sprite to the left half; the "frame change" case later switches it to the
        // right half in the same place.
        n.sheet->setSpriteFrame(frame("sheet.png", 0));
        if (const std::string font = findSystemFont(); !font.empty()) {
            n.label = scene->addChild(Label::createWithTTF("Giliran", font, 40));
            n.label->setPosition(520, 600);
        }
        n.layer = scene->addChild(Node::create());
        n.layer->setContentSize({float(kW), float(kH)});
        n.layer->setCachedLayer(true);
        n.layer->addChild(box({30, 160, 60, 255}, 900, 500, 200, 120));
        n.inLayer = n.layer->addChild(Sprite::create("b.png"));
        n.inLayer->setPosition(950, 560);
        n.clip = scene->addChild(ClippingNode::create(Rect(0, 0, 120, 120)));
        n.clip->setPosition(1100, 100);
        n.clipped = n.clip->addChild(Sprite::create("a.png"));
        // The sprite reaches from 68 to 132 inside a clip 120 wide, so its right side is cut from
        // the start.
        n.clipped->setPosition(100, 60);
        n.scene = show(std::move(scene));
        return n;
    }
    // Half 0 is the texture's columns 0..31 and half 1 its columns 32..63. The picture must have
    // been written before, since the result of fromTexture() is used without a check.
    static SpriteFrame frame(const std::string& file, int half) {
        const SpriteFrame whole = *SpriteFrame::fromTexture(file);
        return SpriteFrame::fromTextureRect(file, whole.texture, whole.textureSize, Rect(float(half * 32), 0, 32, 32));
    }
    static std::unique_ptr<LayerColor> box(Color4B c, float x, float y, float w, float h) {
        auto l = LayerColor::create(c, w, h);
        l->setPosition(x, y);
        return l;
    }
    std::vector<uint32_t> pixels() const {
        // SDL may still hold batched draw calls; the flush makes them reach the surface before its
        // memory is read.
        SDL_RenderFlush(target_->renderer());
        const SDL_Surface* s = target_->surface();
        std::vector<uint32_t> out(size_t(s->w) * size_t(s->h));
        // Copied row by row because a surface's pitch may be larger than its width times four. The
        // result has no padding, so an index splits into x and y by the width alone.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(out.data() + size_t(y) * size_t(s->w), static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
        return out;
    }
    // Draws a frame, then the same whole: the pixels must not differ by more than one level.
    // Returns the rectangles the frame was drawn in (0: whole).
    int drawAndCompare(const std::string& what) {
        drawFrame();
        // Read before the whole redraw, so that the count belongs to the frame just drawn in
        // parts.
        const int parts = backends_->renderer().lastStats().damageRects;
        const std::vector<uint32_t> drawn = pixels();
        backends_->drawLastFrameWhole();
        const std::vector<uint32_t> whole = pixels();
        int wrong = 0;
        size_t firstWrong = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            bool off = false;
            // Compares the three lowest bytes of each pixel one at a time; the top byte is left
            // out. A difference of one level passes, as blending may round differently.
            for (int shift : {0, 8, 16}) off |= std::abs(int(drawn[i] >> shift & 0xff) - int(whole[i] >> shift & 0xff)) > 1;
            // The counter is tested before it goes up, so only the first differing pixel is
            // remembered for the message.
            if (off && wrong++ == 0) firstWrong = i;
        }
        EXPECT_EQ(wrong, 0) << what << ": first at " << firstWrong % kW << "," << firstWrong / kW << " drawn " << std::hex
                            << drawn[firstWrong] << " whole " << whole[firstWrong];
        return parts;
    }
};

TEST_F(DamageRedrawTest, AFrameDrawnInPartsEqualsItDrawnWhole) {
    struct Case {
        const char* name;
        std::function<void(const Nodes&)> change;
        bool inParts;  // small enough to be drawn in parts
    };
    // The list mixes changes of place, look, order and membership. "out of the window" leaves a
    // covering x -42..22, partly visible, while "wholly out" leaves only its old place to repaint.
    // The cases marked false are not held to being drawn in parts, but their pixels are compared
    // all the same.
    const Case cases[] = {
        {"move", [](const Nodes& n) { n.a->setPosition(313.4f, 292.8f); }, true},
        {"hide", [](const Nodes& n) { n.b->setVisible(false); }, true},
        {"fade", [](const Nodes& n) { n.glass->setOpacity(60); }, true},
        {"tint", [](const Nodes& n) { n.a->setColor({255, 120, 40}); }, true},
        {"frame change", [](const Nodes& n) { n.sheet->setSpriteFrame(frame("sheet.png", 1)); }, true},
        {"z-order swap", [](const Nodes& n) { n.a->setLocalZOrder(5); }, true},
        {"scale", [](const Nodes& n) { n.b->setScale(2.3f); }, true},
        {"turn", [](const Nodes& n) { n.turned->setRotation(47); }, true},
        {"child removed", [](const Nodes& n) { n.turned->removeFromParent(); }, true},
        {"out of the window", [](const Nodes& n) { n.a->setPosition(-10, 300); }, true},
        {"wholly out", [](const Nodes& n) { n.a->setPosition(-400, 300); }, true},
        {"see-through over see-through", [](const Nodes& n) { n.glass->setPosition(300, 330); }, true},
        {"in the cached layer", [](const Nodes& n) { n.inLayer->setPosition(1010, 540); }, true},
        {"cached layer moved", [](const Nodes& n) { n.layer->setPosition(-30, 12); }, false},
        {"inside a clip", [](const Nodes& n) { n.clipped->setPosition(40, 20); }, true},
        {"clip moved", [](const Nodes& n) { n.clip->setPosition(1060, 130); }, true},
        {"label text", [](const Nodes& n) { if (n.label) n.label->setString("Keluar sekarang"); }, true},
        {"label moved", [](const Nodes& n) { if (n.label) n.label->setPosition(600, 640); }, true},
        {"cover appears", [](const Nodes& n) { n.scene->addChild(box({20, 20, 20, 255}, 0, 0, float(kW), float(kH)), -1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new scene, since some changes remove nodes or reorder them.
        const Nodes n = build();
        // Settled: the cached layer is drawn from its picture, and nothing changes.
        for (int i = 0; i < 3; ++i) drawAndCompare(std::string(c.name) + ", before");
        // Read after drawAndCompare(), so this relies on drawLastFrameWhole() leaving the counters
        // of the frame before it in place.
        EXPECT_EQ(backends_->renderer().lastStats().redrawnPixels, 0) << "a still frame draws nothing";
        c.change(n);
        const int parts = drawAndCompare(std::string(c.name) + ", the frame after");
        // Without a system font the label cases change nothing, so no redrawn parts can be
        // expected of them.
        if (c.inParts && (n.label || std::string(c.name).find("label") == std::string::npos)) {
            EXPECT_GT(parts, 0) << "drawn in parts";
        }
        // The frame after that: a changed cached layer becomes a picture again.
        drawAndCompare(std::string(c.name) + ", the second frame after");
        // And back where it started.
        Director::get().replaceScene(Scene::create());
        // Nodes from build() must not be used past the replacement. Emptying the scene uncovers
        // every place it had drawn on, so anything left behind differs from the whole redraw.
        Director::get().tick(0);
        drawAndCompare(std::string(c.name) + ", an empty scene");
    }
}

TEST_F(DamageRedrawTest, ADriftOfLessThanAPixelRedrawsNothingUntilTheCopyLandsElsewhere) {
    const Nodes n = build();
    for (int i = 0; i < 3; ++i) drawAndCompare("settled");
    // An upright copy and a scaled one drift a third of a pixel a frame, as the clouds do.
    int still = 0, moved = 0;
    for (int f = 1; f <= 12; ++f) {
        const float dx = 0.34f * float(f);
        n.a->setPosition(300.2f + dx, 300);
        n.b->setPosition(330.2f + dx, 320);
        // The left edge of a is its centre less 32. Frame 1 goes from 268.2 to 268.54, which
        // rounds from 268 to 269, so it lands elsewhere; frames 2 and 3 reach 268.88 and 269.22
        // and stay on 269. The scaled b has its left edge at 296.2 plus the same drift, so it
        // steps in the same frames and one test serves both.
        const bool landsElsewhere = std::lround(300.2f + dx - 32) != std::lround(300.2f + dx - 0.34f - 32);
        drawAndCompare("drift frame " + std::to_string(f));
        const int64_t redrawn = backends_->renderer().lastStats().redrawnPixels;
        if (landsElsewhere) {
            EXPECT_GT(redrawn, 0) << "frame " << f;
            ++moved;
        } else {
            // Both positions did change in this frame, so the renderer has to judge by the pixels
            // they land on, not by the numbers set.
            EXPECT_EQ(redrawn, 0) << "frame " << f;
            ++still;
        }
    }
    // Guards against a loop that took only one branch. With these steps frames 1, 4, 7 and 10 move
    // and the other eight stand still.
    EXPECT_GT(still, 0);
    EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace eng::sdl::test
