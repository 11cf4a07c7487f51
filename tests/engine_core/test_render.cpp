// Rendering into a DrawList: order, transforms into window pixels, cascades, clipping.
#include <functional>
#include <vector>
#include "tests/engine_core/CoreFixture.h"
#include "engine/ClippingNode.h"
#include "engine/DrawList.h"
#include "engine/Layer.h"
#include "engine/Render.h"

namespace eng::test {
namespace {

// Draws one 10x10 quad whose texture id is its tag, so the order can be read back.
struct Box : Node {
    // The size matters beyond drawing: the anchor is a fraction of it, so an anchor of 0.5 shifts
    // the box by 5 units.
    Box() { setContentSize({10, 10}); }
    // Takes the displayed colour and opacity, not the node's own, so that what the parents pass
    // down shows up in the vertices.
    void draw(DrawList& out, const Transform& toWindow) const override {
        appendQuad(out, toWindow, {0, 0, 10, 10}, TextureId(getTag()), {},
                   toColor4B(getDisplayedColor(), getDisplayedOpacity()));
    }
};

class RenderTest : public CoreTest {
protected:
    // The tree takes ownership of the box. The pointer handed back is borrowed and lasts only as
    // long as the node does.
    Box* box(int tag, Node* parent = nullptr, int z = 0) {
        auto b = std::make_unique<Box>();
        b->setTag(tag);
        return add(std::move(b), parent, z);
    }
    DrawList draw() {
        DrawList dl;
        Director::get().buildDrawList(dl);
        return dl;
    }
    // Flattens the list to one number per command: the texture for a quad, -1 for the start of a
    // clip and -2 for the remaining kinds, so the end of a clip and both ends of a cached layer
    // read alike. Box tags must therefore not be negative.
    static std::vector<int> textures(const DrawList& dl) {
        std::vector<int> out;
        for (const DrawCommand& c : dl.commands)
            out.push_back(c.kind == DrawCommand::Kind::Quad       ? int(c.texture)
                          : c.kind == DrawCommand::Kind::PushClip ? -1
                                                                  : -2);
        return out;
    }
};

// Children with a negative z come before their parent's own quad and the others after it, so 2 and
// 3 surround 1. Box 7 is hidden and takes its child 8 with it. Box 5 is added before 6 but has the
// higher z, so it ends the list.
TEST_F(RenderTest, DrawOrderFollowsZ) {
    Box* one = box(1);
    box(2, one, -1);
    box(3, one, 1);
    box(4, nullptr, -5);
    Box* five = box(5, nullptr, 2);
    box(6);
    Box* hidden = box(7);
    box(8, hidden);
    hidden->setVisible(false);
    EXPECT_EQ(textures(draw()), (std::vector<int>{4, 2, 1, 3, 6, 5}));
    five->setLocalZOrder(-10);
    EXPECT_EQ(textures(draw()), (std::vector<int>{5, 4, 2, 1, 3, 6}));
}

TEST_F(RenderTest, QuadsLandInWindowPixels) {
    Director::get().setWindowSize(2732, 1536);  // twice the design size
    Box* b = box(1);
    b->setPosition(100, 50);
    // The anchor sits on the position, and scaling goes out from it: 10 units doubled are 20, half
    // on either side of (100,50).
    b->setAnchorPoint({0.5f, 0.5f});
    b->setScale(2);
    b->setOpacity(128);
    scene->setColor({255, 0, 0});
    const DrawList dl = draw();
    ASSERT_EQ(dl.commands.size(), 1u);
    const DrawVertex* v = dl.commands[0].v;
    // Design box (90,40)-(110,60) -> window x 180..220, y (768-60)*2..(768-40)*2.
    EXPECT_NEAR(v[0].x, 180, 1e-3);  // bottom-left
    EXPECT_NEAR(v[0].y, 1456, 1e-3);
    EXPECT_NEAR(v[2].x, 220, 1e-3);  // top-right
    EXPECT_NEAR(v[2].y, 1416, 1e-3);
    EXPECT_EQ(v[0].v, 1.0f) << "bottom of the picture";
    EXPECT_EQ(v[2].v, 0.0f);
    // The red comes from the scene and the alpha from the box itself, so one vertex shows both the
    // cascade and the node's own value.
    EXPECT_EQ(v[0].color, (Color4B{255, 0, 0, 128}));
}

TEST_F(RenderTest, NestedClipsIntersect) {
    auto outer = ClippingNode::create({0, 0, 200, 100});
    outer->setPosition(100, 100);
    ClippingNode* o = add(std::move(outer));
    box(1, o);
    // The inner clip is given in the outer node's space. Moved by (100,100) it covers design x
    // 250..350 and y 150..250, and the outer one ends at x 300 and y 200, which leaves 50x50.
    ClippingNode* inner = o->addChild(ClippingNode::create({150, 50, 100, 100}));
    box(2, inner);
    box(3);
    const DrawList dl = draw();
    // Both clips are closed before box 3, so it is drawn unclipped.
    EXPECT_EQ(textures(dl), (std::vector<int>{-1, 1, -1, 2, -2, -2, 3}));
    // Window y is flipped: design y 100..200 -> window 568..668.
    EXPECT_EQ(dl.commands[0].clip, (Rect{100, 568, 200, 100}));
    EXPECT_EQ(dl.commands[2].clip, (Rect{250, 568, 50, 50})) << "design (250..300, 150..200)";
}

TEST_F(RenderTest, ColourAndGradientLayers) {
    Node* holder = addNode();
    holder->setOpacity(128);
    // The holder is a plain node and adds no command, so the layer's quad is the first of the two.
    add(LayerColor::create({10, 20, 30, 255}, 50, 40), holder);
    LayerGradient* g = add(LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}));
    DrawList dl = draw();
    ASSERT_EQ(dl.commands.size(), 2u);
    EXPECT_EQ(dl.commands[0].v[0].color, (Color4B{10, 20, 30, 128})) << "a fading parent dims the layer";
    EXPECT_NEAR(dl.commands[0].v[2].x, 50, 1e-3);
    const DrawVertex* v = dl.commands[1].v;
    EXPECT_EQ(v[0].color, (Color4B{0, 0, 255, 255})) << "bottom-left: end colour";
    EXPECT_EQ(v[1].color, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(v[2].color, (Color4B{255, 0, 0, 255})) << "top-right: start colour";
    EXPECT_EQ(v[3].color, (Color4B{255, 0, 0, 255}));

    g->setVector({1, 0});  // start on the left
    Color4B c[4];
    g->cornerColors(c);
    EXPECT_EQ(c[0], (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(c[1], (Color4B{0, 0, 255, 255}));
    // Half of 255 is 127.5 and must come out as 128, so the blend rounds instead of cutting off.
    g->setVector({1, 1});  // diagonal: the other two corners are half way
    g->cornerColors(c);
    EXPECT_EQ(c[0], (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(c[1], (Color4B{128, 0, 128, 255}));
    EXPECT_EQ(c[2], (Color4B{0, 0, 255, 255}));
}

}  // namespace
TEST_F(RenderTest, CachedLayerIsBracketedAndItsHashFollowsWhatItDraws) {
    Node* layer = add(Node::create());
    layer->setCachedLayer(true);
    Box* inside = box(1, layer);
    Box* sibling = box(2, layer);
    box(3);  // outside the layer: never part of its hash
    // Finds the end of the layer as the last command but one, which holds only while box 3 is the
    // single command after it. The checks are EXPECT because ASSERT returns without a value and
    // would not compile in a lambda that returns one.
    auto layerHash = [this] {
        const DrawList dl = draw();
        EXPECT_EQ(dl.commands.front().kind, DrawCommand::Kind::BeginLayer);
        EXPECT_EQ(dl.commands[dl.commands.size() - 2].kind, DrawCommand::Kind::EndLayer);
        return dl.commands.front().layerHash;
    };
    EXPECT_EQ(textures(draw()), (std::vector<int>{-2, 1, 2, -2, 3}));
    const uint64_t still = layerHash();
    EXPECT_EQ(layerHash(), still) << "the same drawing, twice";
    // Each row is a change to the drawing and the way back. The reordered row goes back to z -1
    // and not 0, because a z set again puts a node last among its equals and box 1 would stay
    // behind box 2. The hash must match although z now differs, so it follows the drawn order. The
    // resize touches no node, only where the quads land.
    struct Change {
        const char* name;
        std::function<void()> apply, undo;
    } changes[] = {
        {"moved", [&] { inside->setPosition(1, 0); }, [&] { inside->setPosition(0, 0); }},
        {"hidden", [&] { sibling->setVisible(false); }, [&] { sibling->setVisible(true); }},
        {"faded", [&] { inside->setOpacity(200); }, [&] { inside->setOpacity(255); }},
        {"faded with the layer", [&] { layer->setOpacity(200); }, [&] { layer->setOpacity(255); }},
        {"recoloured", [&] { sibling->setColor({255, 0, 0}); }, [&] { sibling->setColor({255, 255, 255}); }},
        {"another picture", [&] { inside->setTag(9); }, [&] { inside->setTag(1); }},
        {"reordered", [&] { inside->setLocalZOrder(1); }, [&] { inside->setLocalZOrder(-1); }},
        {"window resized", [] { Director::get().setWindowSize(2732, 1536); }, [] { Director::get().setWindowSize(1366, 768); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_NE(layerHash(), still) << c.name;
        // Undone before the next row, so that a differing hash can be put down to one change
        // alone.
        c.undo();
        EXPECT_EQ(layerHash(), still) << c.name << " undone";
    }
    layer->setCachedLayer(false);
    EXPECT_EQ(textures(draw()), (std::vector<int>{1, 2, 3}));
}

}  // namespace eng::test
