// Sprites: sizes from image headers, packed frames drawn with the right corners, text sizes.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Label.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

using namespace eng;
using namespace nodes_test;

namespace {

// Checks sprites and labels by their sizes and by the vertices they produce, without running a
// scene. Images are written first, loaded directly or through a registered sheet, and the node is
// then drawn alone with an identity transform, so its vertices can be compared with numbers worked
// out by hand. The same approach covers failed loads, a frame swapped in place and text placed in
// a box.
DrawList drawAlone(const Node& n) {
    DrawList list;
    renderNode(n, list, Transform::identity());
    return list;
}

TEST_F(NodesTest, SpriteSizesComeFromPngHeaders) {
    const struct {
        const char* file;
        uint32_t w, h;
    } cases[] = {{"gfx/wide.png", 200, 100}, {"gfx/tall.png", 3, 700}, {"gfx/one.png", 1, 1}};
    for (const auto& c : cases) writePng(c.file, c.w, c.h);
    for (const auto& c : cases) {
        auto s = Sprite::create(c.file);
        ASSERT_TRUE(s) << c.file;
        EXPECT_EQ(s->getContentSize(), Size(float(c.w), float(c.h))) << c.file;
        // Centred anchor: the box is centred on the position.
        s->setPosition(100, 100);
        // The 200x100 picture gives a box from (0,50). The 3 wide one starts at 98.5, which shows
        // that half pixels are kept and not rounded.
        EXPECT_EQ(s->getBoundingBox(), Rect(100 - c.w / 2.0f, 100 - c.h / 2.0f, float(c.w), float(c.h))) << c.file;
    }
}

TEST_F(NodesTest, UnreadableImagesGiveNullAndOneLogLinePerName) {
    writeFile("gfx/notpng.png", "GIF89a this is something else");
    // A correct signature with nothing after it: the file passes for a PNG but has no header to
    // take a size from. The file above already fails at the signature.
    writeFile("gfx/short.png", std::string("\x89PNG\r\n\x1a\n", 8));
    for (const char* name : {"gfx/absent.png", "gfx/notpng.png", "gfx/short.png"}) {
        EXPECT_FALSE(Sprite::create(name)) << name;
        // The second attempt must fail as well but add no log line, so the count below stays at
        // one for two failures.
        EXPECT_FALSE(Sprite::create(name)) << name;
        EXPECT_EQ(logsContaining(std::string("texture: cannot load '") + name), 1u) << name;
    }
}

TEST_F(NodesTest, PackedFramesDrawTheirTexelsAtTheirTrimmedPlace) {
    writePng("p.png", 64, 32);
    // Rectangles are in sheet pixels with y going down. For the turned frame the size is that of
    // the upright picture, 8x4, so in the sheet it takes up 4x8: x 10 to 14 and y 20 to 28.
    writeFile("p.plist", plist(2,
        frame2("plain.png", "{{8,4},{16,8}}") +
        frame2("turned.png", "{{10,20},{8,4}}", true) +
        frame2("trimmed.png", "{{0,0},{10,10}}", false, "{2,-3}", "{20,20}"), "p.png", "{64,32}"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("p.plist"));
    struct Case {
        const char* frame;
        Rect quad;         // content space, bottom-left to top-right
        Vec2 uv[4];        // bottom-left, bottom-right, top-right, top-left of the picture
    };
    // These turn sheet pixels into texture coordinates from 0 to 1. Both sizes are powers of two,
    // so the factors are exact in floating point.
    const float U = 1 / 64.0f, V = 1 / 32.0f;
    // The plain frame's rows run from 4 to 12, and its bottom edge has the larger v because v
    // grows downwards. The trimmed one is centred in its 20x20 source and then shifted: x = (20 -
    // 10) / 2 + 2 = 7 and y = (20 - 10) / 2 - 3 = 2.
    const Case cases[] = {
        {"plain.png", Rect(0, 0, 16, 8), {{8 * U, 12 * V}, {24 * U, 12 * V}, {24 * U, 4 * V}, {8 * U, 4 * V}}},
        // Stored turned clockwise: the picture's bottom edge runs down the region's left side.
        {"turned.png", Rect(0, 0, 8, 4), {{10 * U, 20 * V}, {10 * U, 28 * V}, {14 * U, 28 * V}, {14 * U, 20 * V}}},
        {"trimmed.png", Rect(7, 2, 10, 10), {{0, 10 * V}, {10 * U, 10 * V}, {10 * U, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        auto s = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_TRUE(s) << c.frame;
        s->setAnchorPoint({0, 0});
        // The four values differ, so mixed-up channels would show. The opacity must arrive as the
        // alpha of each vertex.
        s->setColor({10, 20, 30});
        s->setOpacity(40);
        DrawList list = drawAlone(*s);
        ASSERT_EQ(list.commands.size(), 1u) << c.frame;
        const DrawCommand& q = list.commands[0];
        EXPECT_EQ(q.kind, DrawCommand::Kind::Quad) << c.frame;
        EXPECT_EQ(q.texture, s->getTexture()) << c.frame;
        // Listed in the same order as the uv values, so one index checks the position and the
        // texel of a corner together.
        const Vec2 corners[4] = {{c.quad.minX(), c.quad.minY()}, {c.quad.maxX(), c.quad.minY()},
                                 {c.quad.maxX(), c.quad.maxY()}, {c.quad.minX(), c.quad.maxY()}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(q.v[i].x, corners[i].x) << c.frame << " corner " << i;
            EXPECT_FLOAT_EQ(q.v[i].y, corners[i].y) << c.frame << " corner " << i;
            EXPECT_FLOAT_EQ(q.v[i].u, c.uv[i].x) << c.frame << " corner " << i;
            EXPECT_FLOAT_EQ(q.v[i].v, c.uv[i].y) << c.frame << " corner " << i;
            EXPECT_EQ(q.v[i].color, (Color4B{10, 20, 30, 40})) << c.frame;
        }
    }
}

TEST_F(NodesTest, SwappingTheFrameInPlaceKeepsTheNode) {
    writePng("p.png", 64, 64);
    writeFile("p.plist", plist(2, frame2("a.png", "{{0,0},{10,10}}") + frame2("b.png", "{{10,0},{30,20}}"), "p.png"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("p.plist"));
    auto s = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_TRUE(s);
    s->setPosition(5, 6);
    // The node takes the new frame's size but must keep its position, as the two checks below
    // show.
    EXPECT_TRUE(s->initWithSpriteFrameName("b.png"));
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getPosition(), Vec2(5, 6));
    EXPECT_FALSE(s->initWithSpriteFrameName("nope.png"));
    EXPECT_EQ(s->getSpriteFrame()->name, "b.png");  // unchanged after a failed swap
}

TEST_F(NodesTest, LabelsMeasureTheirText) {
    // "two\nlines" is as wide as its longer line, 5 * 5.5 = 27.5, and 2 * 12 = 24 high. The
    // accented word has 3 letters in 5 bytes; counting bytes would give 55 instead of 33. A given
    // box replaces the measured size.
    const struct {
        const char* text;
        float size;
        Size box;
        Size expected;
    } cases[] = {
        {"abcd", 20, {}, {44, 24}},           // 0.55 x size per letter, 1.2 x size a line
        {"two\nlines", 10, {}, {27.5f, 24}},  // widest line, lines stacked
        {"\xc3\xa9t\xc3\xa9", 20, {}, {33, 24}},  // letters, not bytes
        {"boxed", 50, {300, 50}, {300, 50}},
    };
    for (const auto& c : cases) {
        auto l = Label::createWithTTF(c.text, "fonts/x.ttf", c.size, c.box);
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(l->getContentSize().height, c.expected.height) << c.text;
    }
    // At size 10 the text measures 2 * 5.5 = 11 by 12. The first vertex is the lower-left corner
    // of the text itself, not of the box, so it shows the effect of both alignments.
    auto boxed = Label::createWithTTF("Hi", "fonts/x.ttf", 10, {100, 40}, TextHAlignment::Right,
                                      TextVAlignment::Top);
    boxed->setAnchorPoint({0, 0});
    DrawList list = drawAlone(*boxed);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list.commands[0].text, "Hi");
    EXPECT_FLOAT_EQ(list.commands[0].v[0].x, 89);  // right-aligned: 100 - 11
    EXPECT_FLOAT_EQ(list.commands[0].v[0].y, 28);  // top-aligned: 40 - 12
}

}  // namespace
