// Scenes drawn into a surface by the software renderer, checked at the pixels that prove the point.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

// Builds small scenes, draws them through the software renderer and checks chosen pixels against
// colours worked out by hand. The fixture's bool parameter switches rectangle copies on or off
// before a test draws, so both drawing paths must give the same picture, while the counters in
// lastStats() are expected to differ between them. Positions are in design space with y up, while
// picture files are written with y down. The text tests add a system font to the same fixture and
// are skipped without one.
constexpr SDL_Color kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255};

// An 80 x 40 picture with a colour per quadrant (y down): red, blue over green, yellow.
SDL_Color quadrant(int x, int y) { return y < 20 ? (x < 40 ? kRed : kBlue) : (x < 40 ? kGreen : kYellow); }

// Every case runs twice: all quads through the geometry batches, and with the software
// renderer's rectangle copies.
class RenderTest : public SdlSceneTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base has to run first because it creates backends_. The check covers a base set-up that
    // left none, where the test must not crash on top of it.
    void SetUp() override {
        SdlSceneTest::SetUp();
        if (backends_) backends_->renderer().setRectCopies(GetParam());
    }
    // Returns the bare name, not the path under root_, since sprites and the texture cache ask for
    // pictures by that name.
    std::string whitePng() {
        const std::string name = "white.png";
        EXPECT_TRUE(writePng(root_ + "/" + name, 32, 32, [](int, int) { return kWhite; }));
        return name;
    }
    struct Probe {
        const char* name;
        float x, y;
        SDL_Color want;
    };
    // Each probe's pixel against its colour, the probe named on failure.
    template <size_t N>
    void expectProbes(const Probe (&probes)[N], int tolerance) const {
        // EXPECT rather than ASSERT, so one run reports every probe that is off. The array's
        // length is deduced, so adding a probe needs no other change.
        for (const Probe& p : probes)
            EXPECT_TRUE(near(at(p.x, p.y), p.want, tolerance)) << p.name << ": " << describe(at(p.x, p.y));
    }
    // Here x and y are the lower left corner: a box at 400 that is 100 wide covers 400..500.
    static std::unique_ptr<LayerColor> box(Color4B c, float x, float y, float w, float h) {
        auto l = LayerColor::create(c, w, h);
        l->setPosition(x, y);
        return l;
    }
};

TEST_P(RenderTest, SpriteTakesItsColourAndOpacity) {
    const std::string png = whitePng();
    // The result is colour times tint times opacity over black. For the last row the green channel
    // is 255 * 64 / 255 = 64 and the others are zero from the tint.
    struct Case {
        const char* name;
        Color3B color;
        uint8_t opacity;
        SDL_Color want;
    } cases[] = {
        {"untinted", {255, 255, 255}, 255, kWhite},
        {"red tint", {255, 0, 0}, 255, kRed},
        {"half opacity over black", {255, 255, 255}, 128, {128, 128, 128, 255}},
        {"tint and opacity", {0, 255, 0}, 64, {0, 64, 0, 255}},
    };
    for (const Case& c : cases) {
        auto scene = Scene::create();
        Sprite* s = scene->addChild(Sprite::create(png));
        ASSERT_NE(s, nullptr) << c.name;
        s->setPosition(300, 300);
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        show(std::move(scene));
        EXPECT_TRUE(near(at(300, 300), c.want, 3)) << c.name << ": " << describe(at(300, 300));
        // The sprite is 32 high and centred on 300, so it ends at 316; a pixel at 330 must still
        // be exactly black.
        EXPECT_TRUE(near(at(300, 330), kBlack, 0)) << c.name << ": drawn beyond the sprite";
    }
}

// The stored pixel (39, 0), top right in the file, takes quadrant(0, 0), the picture's red top
// left corner: that is the clockwise turn. If the renderer ignored the flag or turned the wrong
// way, the four probes would meet the wrong colours.
TEST_P(RenderTest, RotatedFrameShowsUpright) {
    // The pack stores the quadrant picture turned clockwise.
    ASSERT_TRUE(writePng(root_ + "/turned.png", 40, 80, [&](int tx, int ty) { return quadrant(ty, 39 - tx); }));
    auto info = TextureCache::shared().get("turned.png");
    ASSERT_TRUE(info);
    // The texture is 40 x 80 as stored, but the rectangle gives the frame's upright size of 80 x
    // 40.
    SpriteFrame f = SpriteFrame::fromTextureRect("turned.png", info->id, {40, 80}, Rect(0, 0, 80, 40));
    f.rotated = true;
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::createWithSpriteFrame(f));
    s->setPosition(400, 400);  // covers design x 360..440, y 380..420
    show(std::move(scene));
    const Probe probes[] = {
        {"top left", 370, 415, kRed},
        {"top right", 430, 415, kBlue},
        {"bottom left", 370, 385, kGreen},
        {"bottom right", 430, 385, kYellow},
    };
    // The tolerance is for filtering; the probes lie at least five units inside the sprite's
    // edges.
    expectProbes(probes, 8);
}

// Turned and scaled pictures: written straight into the frame by the software path, through
// the triangles otherwise; either way each quadrant lands where the turn puts it, tinted and
// faded, and the picture's neighbours in its texture never show at the edges.
TEST_P(RenderTest, TurnedSpriteShowsEachQuadrantWhereTheTurnPutsIt) {
    // The quadrant picture in the middle of a magenta frame, cut out of it.
    ASSERT_TRUE(writePng(root_ + "/framed.png", 100, 60, [](int x, int y) {
        // The magenta border is ten pixels wide, so the picture fills columns 10..89 and rows
        // 10..49, and taking off 10 gives its own coordinates.
        return x < 10 || x >= 90 || y < 10 || y >= 50 ? SDL_Color{255, 0, 255, 255} : quadrant(x - 10, y - 10);
    }));
    auto info = TextureCache::shared().get("framed.png");
    ASSERT_TRUE(info);
    // Exactly the picture without its border, so a sample taken even one pixel outside this
    // rectangle brings in magenta.
    const SpriteFrame f = SpriteFrame::fromTextureRect("framed.png", info->id, {100, 60}, Rect(10, 10, 80, 40));
    struct Case {
        const char* name;
        float degrees, scale;
        Color3B tint;
        uint8_t opacity;
        // In the tinted case green multiplies each colour: red and blue become black, while green
        // and yellow both keep 255 in the green channel, which opacity 128 brings down to 128.
        SDL_Color red, blue, green, yellow;  // the quadrants as they come out
    } cases[] = {
        {"turned 30 degrees", 30, 1, {255, 255, 255}, 255, kRed, kBlue, kGreen, kYellow},
        {"turned back 45 and doubled", -45, 2, {255, 255, 255}, 255, kRed, kBlue, kGreen, kYellow},
        {"turned 10, tinted green, half faded", 10, 1.5f, {0, 255, 0}, 128,
         {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 128, 0, 255}, {0, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        auto scene = Scene::create();
        Sprite* s = scene->addChild(Sprite::createWithSpriteFrame(f));
        s->setPosition(400, 400);
        s->setRotation(c.degrees);
        s->setScale(c.scale);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        show(std::move(scene));
        // A quadrant's middle, (dx, dy) from the centre with y up, turned clockwise and scaled.
        const float r = c.degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
        // Example at 30 degrees and scale 1: the offset (20, 10) becomes 17.3 + 5 = 22.3 across
        // and 8.7 - 10 = -1.3 up, so the pixel read is about (422, 399). The right side goes down,
        // as a clockwise turn should.
        auto probe = [&](float dx, float dy) { return at(400 + c.scale * (dx * cs + dy * sn), 400 + c.scale * (dy * cs - dx * sn)); };
        // The picture measures 80 x 40 about its centre, so the middles of its quadrants lie 20
        // across and 10 up or down.
        const std::pair<SDL_Color, SDL_Color> quads[] = {
            {probe(-20, 10), c.red}, {probe(20, 10), c.blue}, {probe(-20, -10), c.green}, {probe(20, -10), c.yellow}};
        for (const auto& [got, want] : quads) EXPECT_TRUE(near(got, want, 8)) << c.name << ": " << describe(got);
        // Along the edges, just inside: no magenta from around the frame.
        for (float dx : {-39.0f, 39.0f})
            for (float dy : {-19.0f, 0.0f, 19.0f}) {
                // The edges are at 40 and 20 from the centre, so these points lie one unit inside,
                // where filtering would first pick up a neighbour.
                const SDL_Color e = probe(dx, dy);
                // Magenta is high in red and blue but low in green. Neither the picture's colours
                // nor a blend of blue and yellow, where the right quadrants meet, fits that.
                EXPECT_FALSE(e.r > 100 && e.b > 100 && e.g < 60) << c.name << ": the frame's neighbour shows at " << dx << "," << dy;
            }
        // Ten units above the top edge before scaling, so no turn or scale in the table can bring
        // the sprite there.
        EXPECT_TRUE(near(probe(0, 30), kBlack, 0)) << c.name << ": drawn beyond the sprite";
        // Counts quads written straight into the frame, which shows that the turned sprite really
        // took the path this run is meant to test.
        EXPECT_EQ(backends_->renderer().lastStats().pixelQuads, GetParam() ? 1 : 0) << c.name;
    }
}

// What an opaque quad over the whole frame covers is not drawn on the software path, nor the
// clear; inside a clip it covers only the clip, so everything is drawn.
TEST_P(RenderTest, OpaqueLayerOverTheWholeFrameHidesWhatIsBelow) {
    // Both passes draw the same green layer over the same place; only the clip around it differs.
    for (const bool clipped : {false, true}) {
        auto scene = Scene::create();
        scene->addChild(box({255, 0, 0, 255}, 100, 100, 50, 50));
        Node* parent = scene.get();
        if (clipped) {
            // The clip covers 300..700 both ways, so the red box at 100..150 lies outside and must
            // stay visible.
            parent = scene->addChild(ClippingNode::create(Rect(0, 0, 400, 400)));
            parent->setPosition(300, 300);
        }
        // The shift of -300 undoes the clip's own position, so the layer still spans the whole
        // window and would count as covering it if the clip were ignored.
        parent->addChild(LayerColor::create({0, 255, 0, 255}, float(kW), float(kH)))->setPosition(clipped ? -300 : 0, clipped ? -300 : 0);
        // Drawn after the green layer and inside the clip's area in both passes. Blue at alpha 128
        // over green leaves 127 of the green and gives 128 of blue.
        scene->addChild(box({0, 0, 255, 128}, 400, 400, 50, 50));
        show(std::move(scene));
        const Probe probes[] = {
            {"where the red box was", 120, 120, clipped ? kRed : kGreen},
            {"under the see-through box", 420, 420, {0, 127, 128, 255}},
            {"elsewhere", 1000, 700, clipped ? kBlack : kGreen},
        };
        expectProbes(probes, 2);
        // The one hidden quad is the red box. With a clip nothing may be left out, and the
        // geometry path leaves out nothing in either pass.
        EXPECT_EQ(backends_->renderer().lastStats().hidden, GetParam() && !clipped ? 1 : 0) << "clipped " << clipped;
    }
}

TEST_P(RenderTest, FlippedSpriteMirrorsItsPicture) {
    ASSERT_TRUE(writePng(root_ + "/quads.png", 80, 40, quadrant));
    struct Case {
        const char* name;
        bool flipX, flipY;
        // Two opposite corners are enough: the four cases give four different pairs of colours, so
        // a missing flip or one on the wrong axis shows.
        SDL_Color topLeft, bottomRight;
    } cases[] = {
        {"unflipped", false, false, kRed, kYellow},
        {"flipped in x", true, false, kBlue, kGreen},
        {"flipped in y", false, true, kGreen, kBlue},
        {"flipped both ways", true, true, kYellow, kRed},
    };
    for (const Case& c : cases) {
        auto scene = Scene::create();
        Sprite* s = scene->addChild(Sprite::create("quads.png"));
        s->setPosition(400, 400);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        show(std::move(scene));
        EXPECT_TRUE(near(at(370, 415), c.topLeft)) << c.name << " top left: " << describe(at(370, 415));
        EXPECT_TRUE(near(at(430, 385), c.bottomRight)) << c.name << " bottom right: " << describe(at(430, 385));
    }
}

TEST_P(RenderTest, ClippedChildIsCutAtTheStencilEdge) {
    auto scene = Scene::create();
    ClippingNode* clip = scene->addChild(ClippingNode::create(Rect(0, 0, 100, 100)));
    clip->setPosition(200, 200);  // the stencil covers design 200..300 both ways
    // Relative to the clip's corner at 200, so the box covers 150..450 and runs past the stencil
    // on all four sides.
    clip->addChild(box({0, 255, 0, 255}, -50, -50, 300, 300));
    show(std::move(scene));
    const Probe probes[] = {
        {"inside", 250, 250, kGreen},      {"just inside the right edge", 298, 250, kGreen},
        {"past the right edge", 302, 250, kBlack}, {"past the left edge", 197, 250, kBlack},
        {"above the top", 250, 303, kBlack},       {"below the bottom", 250, 197, kBlack},
    };
    // The probes at 298 and 302 lie two units either side of the edge at 300. A cut is either
    // there or not, so no tolerance is allowed.
    expectProbes(probes, 0);
}

TEST_P(RenderTest, NestedClipsIntersectAndRestoreTheOuterOne) {
    auto scene = Scene::create();
    ClippingNode* outer = scene->addChild(ClippingNode::create(Rect(0, 0, 100, 100)));
    outer->setPosition(200, 200);  // 200..300
    // The z-orders 1 and 2 put the inner clip before the red strip, so the strip is drawn once the
    // inner clip has ended.
    ClippingNode* inner = outer->addChild(ClippingNode::create(Rect(0, 0, 100, 100)), 1);
    inner->setPosition(50, 50);  // 250..350, so 250..300 with the outer one
    inner->addChild(box({0, 0, 255, 255}, -100, -100, 400, 400));
    // Drawn after the inner clip is popped: only the outer clip applies to this strip.
    outer->addChild(box({255, 0, 0, 255}, -50, 10, 300, 20), 2);  // design y 210..230
    // A child of the scene itself, at 500..520: it shows only if the outer clip has been lifted as
    // well.
    scene->addChild(box({255, 255, 255, 255}, 500, 500, 20, 20));  // outside every clip
    show(std::move(scene));
    // The strip lies at y 210..230 and the inner clip starts at 250, so an inner clip still in
    // force would wipe the strip out at (220, 220). At (320, 220) the strip is cut by the outer
    // clip's edge at 300.
    const Probe probes[] = {
        {"in both clips", 275, 275, kBlue},
        {"in the outer clip only", 225, 260, kBlack},
        {"in the inner clip only", 325, 325, kBlack},
        {"strip inside the outer clip", 220, 220, kRed},
        {"strip past the outer clip", 320, 220, kBlack},
        {"after every clip", 510, 510, kWhite},
    };
    expectProbes(probes, 0);
}

// The boxes cover 400..500, 450..550 and 520..620 both ways, so red meets blue at 475 and blue
// meets green at 540. The point (460, 510) is above the red box and left of the green one, where
// blue alone shows.
TEST_P(RenderTest, ZOrderDecidesWhatIsOnTop) {
    auto scene = Scene::create();
    scene->addChild(box({255, 0, 0, 255}, 400, 400, 100, 100), 1);  // first, but higher z
    scene->addChild(box({0, 0, 255, 255}, 450, 450, 100, 100), 0);
    scene->addChild(box({0, 255, 0, 255}, 520, 520, 100, 100), 0);  // same z, arrives later
    show(std::move(scene));
    EXPECT_TRUE(near(at(475, 475), kRed, 0)) << "higher z below lower z: " << describe(at(475, 475));
    EXPECT_TRUE(near(at(540, 540), kGreen, 0)) << "later arrival below earlier: " << describe(at(540, 540));
    EXPECT_TRUE(near(at(460, 510), kBlue, 0)) << describe(at(460, 510));
}

// Untextured geometry takes the renderer's draw blend mode, which an opaque fill before it
// leaves at "none"; a GPU renderer honours it as this one does.
TEST_P(RenderTest, SeeThroughLayersBlendOverWhatIsBelow) {
    auto scene = Scene::create();
    scene->addChild(box({255, 0, 0, 255}, 300, 300, 400, 200));
    // The order counts: the turned veil must follow the opaque box directly to meet the blend mode
    // that box left behind. The angle also sets the place, 590 for the turned veil and 350 for the
    // upright one, so they stand apart.
    for (float angle : {30.0f, 0.0f}) {  // turned (always geometry) right after the opaque fill, and upright
        auto veil = box({0, 0, 0, 128}, 350 + angle * 8, 350, 100, 100);
        veil->setRotation(angle);
        scene->addChild(std::move(veil));
    }
    // Alpha 0 must leave the red untouched. If blending were off, this strip would come out blue.
    scene->addChild(box({0, 0, 255, 0}, 300, 300, 400, 30));  // fully transparent
    show(std::move(scene));
    const Probe probes[] = {
        {"under the upright veil", 400, 400, {128, 0, 0, 255}},
        {"under the turned veil", 640, 400, {128, 0, 0, 255}},
        {"under the transparent layer", 500, 310, kRed},
        {"uncovered", 680, 480, kRed},
    };
    expectProbes(probes, 3);
}

TEST_P(RenderTest, PictureLargerThanTheRendererTakesIsDrawnFromAScaledCopy) {
    LogCapture logs;
    // Has to be set before the sprite is created, as the picture is loaded and scaled down then.
    backends_->textures().setMaxTextureSize(64, 64);
    ASSERT_TRUE(writePng(root_ + "/wide.png", 256, 32, [](int x, int) { return x < 128 ? kRed : kGreen; }));
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create("wide.png"));
    ASSERT_NE(s, nullptr);
    s->setPosition(400, 400);
    show(std::move(scene));
    EXPECT_EQ(s->getContentSize().width, 256) << "the sprite keeps the file's size";
    // Exactly one message, although the picture is both loaded and drawn by now.
    EXPECT_EQ(logs.count("larger than the renderer's 64x64"), 1);
    auto info = TextureCache::shared().get("wide.png");
    ASSERT_TRUE(info.has_value());
    int w = 0, h = 0;
    SDL_QueryTexture(backends_->textures().find(info->id), nullptr, nullptr, &w, &h);
    // The cache goes on reporting the file's 256 while the real texture is 64 x 8, a quarter each
    // way. Layout and frame rectangles can so keep using the file's own pixels.
    EXPECT_EQ(info->width, 256);
    EXPECT_TRUE(w == 64 && h == 8) << "texture " << w << "x" << h;
    // The sprite covers x 272..528 with the colours meeting at 400, so both probes lie far from
    // the blurred seam.
    const Probe probes[] = {{"left half", 300, 400, kRed}, {"right half", 500, 400, kGreen}};
    expectProbes(probes, 8);
}

TEST_P(RenderTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
    auto scene = Scene::create();
    // No size is given; the probes near the top and bottom of the window rely on the gradient
    // filling it by default.
    scene->addChild(LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}));
    show(std::move(scene));
    EXPECT_TRUE(near(at(683, 767), kRed, 6)) << "top: " << describe(at(683, 767));
    EXPECT_TRUE(near(at(683, 1), kBlue, 6)) << "bottom: " << describe(at(683, 1));
    // Halfway each end colour counts for half: 255 / 2 is about 128 in both red and blue.
    EXPECT_TRUE(near(at(683, 384), {128, 0, 128, 255}, 8)) << "middle: " << describe(at(683, 384));
}

TEST_P(RenderTest, QuadsSharingATextureGoOutAsOneBatch) {
    const std::string png = whitePng();
    auto scene = Scene::create();
    // The sprites are 32 wide and only 10 apart, so they overlap; they must still go out in the
    // order they were added.
    for (int i = 0; i < 100; ++i) scene->addChild(Sprite::create(png))->setPosition(20 + 10 * i, 100);
    scene->addChild(box({0, 255, 0, 255}, 0, 0, 10, 10));  // another texture (none) ends the run
    show(std::move(scene));
    const RenderStats& st = backends_->renderer().lastStats();
    EXPECT_EQ(st.quads, 101);
    // The geometry path needs one call for the run of 100 sprites and one for the untextured box.
    // Rectangle copies are not batched, so the other path counts 101 of them and no geometry call.
    EXPECT_EQ(st.geometryCalls, GetParam() ? 0 : 2);
    EXPECT_EQ(st.rectCopies, GetParam() ? 101 : 0);
}

TEST_P(RenderTest, UnknownTextureDrawsAPlaceholderAndLogsOnce) {
    LogCapture logs;
    DrawList list;
    // The command goes to the renderer by hand, without a scene, since a sprite could not be made
    // from a texture that does not exist.
    DrawCommand q;
    q.texture = 9999;
    const float x0 = 100, y0 = 100, x1 = 164, y1 = 164;
    // The corners go round the quad instead of row by row; another order would fold it over
    // itself.
    const float xy[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i) q.v[i] = DrawVertex{xy[i][0], xy[i][1], 0, 0, {255, 255, 255, 255}};
    list.commands.push_back(q);
    backends_->renderer().draw(list);
    // Drawn a second time so that the single log line below proves the warning is not repeated
    // each frame.
    backends_->renderer().draw(list);
    int magenta = 0;
    // Every second pixel of the 64 x 64 square is read, 32 * 32 = 1024 samples. More than 200
    // magenta ones show that the placeholder is there, and fewer than all show that it has a
    // pattern.
    for (int y = 100; y < 164; y += 2)
        for (int x = 100; x < 164; x += 2) magenta += near(target_->pixel(x, y), {255, 0, 255, 255}, 0);
    EXPECT_GT(magenta, 200);
    EXPECT_LT(magenta, 32 * 32);  // a checkerboard, not a flat fill
    EXPECT_EQ(logs.count("9999"), 1);
}

class TextRenderTest : public RenderTest {
protected:
    // The font comes after the base set-up, and the skip here keeps the test bodies from running
    // with an empty font path.
    void SetUp() override {
        RenderTest::SetUp();
        font_ = findSystemFont();
        if (font_.empty()) GTEST_SKIP() << "no system TTF font";
    }
    // Lit pixels inside the design-space box (x0, y0)..(x1, y1).
    int litPixels(Rect r, SDL_Color* brightest = nullptr) const {
        // A pixel counts as lit when its channels add up to more than 120, so faint edges of the
        // letters are left out. The brightest pixel is found by the same sum, and the caller has
        // to start it at black, since it is only ever replaced by a brighter one.
        int lit = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
                SDL_Color c = at(float(x), float(y));
                if (c.r + c.g + c.b > 120) {
                    ++lit;
                    if (brightest && c.r + c.g + c.b > brightest->r + brightest->g + brightest->b) *brightest = c;
                }
            }
        return lit;
    }
    std::string font_;
};

TEST_P(TextRenderTest, LabelDrawsInsideItsBoxOnly) {
    auto scene = Scene::create();
    Label* l = scene->addChild(Label::createWithTTF("Tabula", font_, 48));
    l->setPosition(683, 384);
    show(std::move(scene));
    const Rect box = l->getWorldBoundingBox();
    EXPECT_GT(box.size.width, 100);
    EXPECT_GT(litPixels(box), 300);
    // The strip runs from 60 to 10 units left of the label, so a gap of ten allows for soft edges.
    // The check on the right does the same.
    EXPECT_EQ(litPixels(Rect(box.minX() - 60, box.minY(), 50, box.size.height)), 0) << "left of the label";
    EXPECT_EQ(litPixels(Rect(box.maxX() + 10, box.minY(), 50, box.size.height)), 0) << "right of the label";
}

TEST_P(TextRenderTest, TextIsRenderedOnceAndTintedWhenDrawn) {
    auto scene = Scene::create();
    Label* l = scene->addChild(Label::createWithTTF("Giliran", font_, 40));
    l->setPosition(683, 384);
    show(std::move(scene));
    drawFrame();
    drawFrame();
    // Several frames have been drawn by now, so a count of one shows that the rendered text is
    // reused from frame to frame.
    EXPECT_EQ(backends_->fonts().renderCount(), 1u);
    l->setTextColor({255, 0, 0, 255});
    drawFrame();
    EXPECT_EQ(backends_->fonts().renderCount(), 1u) << "a colour change rendered the text again";
    SDL_Color brightest{0, 0, 0, 255};
    EXPECT_GT(litPixels(l->getWorldBoundingBox(), &brightest), 100);
    // Pixels at the edge of a letter are dimmer, but the brightest one is fully covered and so
    // shows the text colour itself.
    EXPECT_TRUE(near(brightest, kRed, 10)) << describe(brightest);
    l->setString("Menang");
    drawFrame();
    // A new string cannot reuse the old picture, so this must add one rendering, and only one.
    EXPECT_EQ(backends_->fonts().renderCount(), 2u);
}

TEST_P(TextRenderTest, MissingFontLogsOnceAndFallsBack) {
    LogCapture logs;
    auto scene = Scene::create();
    Label* l = scene->addChild(Label::createWithTTF("Keluar", "fonts/NoSuchFace.ttf", 40));
    l->setPosition(683, 384);
    show(std::move(scene));
    drawFrame();
    // The missing file is asked for by a label that is drawn again and again, yet it may be
    // reported only once.
    EXPECT_EQ(logs.count("NoSuchFace.ttf"), 1);
    EXPECT_GT(litPixels(l->getWorldBoundingBox()), 100);
}

// A text far beyond anything the game shows (a name from a damaged store, say) is cut, not fatal.
TEST_P(TextRenderTest, HugeTextIsCutInsteadOfCrashing) {
    LogCapture logs;
    auto scene = Scene::create();
    // 8 << 20 is 8,388,608 letters, which in one line would be far wider than a texture can be.
    Label* l = scene->addChild(Label::createWithTTF(std::string(8 << 20, 'W'), font_, 40));
    l->setPosition(683, 384);
    show(std::move(scene));
    drawFrame();
    // The label is centred on (683, 384) and stays much wider than this box even when cut, so
    // letters must cross it.
    EXPECT_GT(litPixels(Rect(600, 360, 160, 48)), 100) << "the cut text is drawn";
    EXPECT_GE(logs.count("cut to"), 1);
}

// GoogleTest adds this to each test's name, so a failure tells which drawing path it came from.
std::string pathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "RectCopies" : "Geometry"; }
INSTANTIATE_TEST_SUITE_P(Paths, RenderTest, ::testing::Bool(), pathName);
// Deriving from RenderTest passes on the parameter but not the instantiation; without this line
// the text tests would not run.
INSTANTIATE_TEST_SUITE_P(Paths, TextRenderTest, ::testing::Bool(), pathName);

}  // namespace
}  // namespace eng::sdl::test
