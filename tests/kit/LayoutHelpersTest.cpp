// Numbers on labels, anchors and parents that keep a node in place, hit rectangles, seat
// colours, names made safe for the wire, and the loading cover.
#include <cmath>

#include "tests/kit/KitFixture.h"
#include "game/kit/SeatLayout.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace kit_test {
namespace {

using LayoutTest = KitTest;

std::unique_ptr<eng::Label> label(const std::string& text) {
    return eng::Label::createWithTTF(text, "fonts/House Holiday TTF Sans.ttf", 20);
}

// The digit count is a minimum width: 7 with 3 digits becomes 007, while 12345 with 1 digit is
// shown whole. Zeros go in front of the finished number, minus sign included, which is why -5 with
// 2 digits reads 0-5.
TEST_F(LayoutTest, LabelWithValuePadsToDigits) {
    struct Case {
        int value, digits;
        const char* shown;
    } cases[] = {
        {7, 1, "7"},       {7, 2, "07"},       {7, 3, "007"},     {7, 4, "0007"},    {1234, 3, "1234"},
        {9, 2, "09"},      {10, 2, "10"},      {10, 3, "010"},    {99, 3, "099"},    {100, 3, "100"},
        {99, 4, "0099"},   {100, 4, "0100"},   {999, 4, "0999"},  {1000, 4, "1000"}, {12345, 1, "12345"},
        {-5, 2, "0-5"},    {0, 4, "0000"},
        // Digit counts outside 1 to 4 leave the label as it was.
        {7, 0, "old"},     {7, 5, "old"},      {7, -1, "old"},
    };
    for (const Case& c : cases) {
        // Each case starts from a label reading "old", so a label that was left alone can be told
        // from one that was written to.
        auto l = label("old");
        GlobalVar::setLabelWithValue(l.get(), c.value, c.digits);
        EXPECT_EQ(l->getString(), c.shown) << "value " << c.value << " with " << c.digits << " digits";
    }
}

// Both parts have at least two digits, and minutes never roll over into hours: 125 s is 2 * 60 +
// 5, shown as 02:05, and 6000 s is 100 minutes, shown as 100:00.
TEST_F(LayoutTest, LabelTimerShowsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* shown;
    } cases[] = {{0, "00:00"},  {59, "00:59"},  {600, "10:00"}, {6000, "100:00"}, {125, "02:05"},
                 {61, "01:01"}, {70, "01:10"},  {609, "10:09"}, {599, "09:59"},   {659, "10:59"}};
    for (const Case& c : cases) {
        auto l = label("old");
        GlobalVar::setLabelTimer(l.get(), c.seconds);
        EXPECT_EQ(l->getString(), c.shown) << c.seconds << " s";
    }
}

// Each space, tab, colon, hash and semicolon becomes one underscore, so three hashes give three
// underscores and the length stays the same. The two UTF-8 bytes of the accented letter must pass
// through untouched, or the name would no longer be valid text.
TEST_F(LayoutTest, CleanStringReplacesWireSeparators) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"A b:x#y;z", "A_b_x_y_z"}, {"tab\there", "tab_here"}, {"Budi", "Budi"},
                 {"", ""},                   {"###", "___"},            {"na\xc3\xafve", "na\xc3\xafve"}};
    for (const Case& c : cases) EXPECT_EQ(CustomVar::cleanString(c.in), c.out) << "text \"" << c.in << "\"";
}

// Numbers 1 to 3 have colours of their own; 0, and the values just outside the range such as 4 and
// -1, fall back to green instead of failing.
TEST_F(LayoutTest, ColorPanelBySeatColour) {
    struct Case {
        int n;
        eng::Color3B colour;
    } cases[] = {{1, {255, 0, 0}}, {2, {0, 0, 255}}, {3, {255, 127, 0}},
                 {0, {0, 255, 0}}, {4, {0, 255, 0}}, {-1, {0, 255, 0}}};
    for (const Case& c : cases) {
        eng::Color3B got = CustomVar::getColorPanel(c.n);
        EXPECT_TRUE(got == c.colour) << "colour number " << c.n;
    }
}

TEST_F(LayoutTest, EachSeatsDieIsAGreyOfItsOwn) {
    // Rec. 601 luma, as a greyscale screen or a colour-blind eye roughly sees the tints.
    auto grey = [](eng::Color3B c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    // Starting b above a compares each of the six pairs of seats once. The weights add up to 1, so
    // the greys stay on the 0 to 255 scale and 40 is a distance on that scale.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GE(std::abs(grey(seats::kDieTints[a]) - grey(seats::kDieTints[b])), 40) << "seats " << a << " and " << b;
}

// A node's position is where its anchor point sits, so changing the anchor alone would shift the
// picture. setAnchor has to move the position by the same amount, and comparing the bounding boxes
// before and after shows that it did.
TEST_F(LayoutTest, SetAnchorKeepsTheDrawnBox) {
    const eng::Vec2 anchors[] = {{0.5f, 0}, {0, 0}, {1, 1}, {0.25f, 0.75f}};
    for (eng::Vec2 a : anchors) {
        auto logo = LumoRes::createSprite("TitleGame.png");
        ASSERT_TRUE(logo);
        logo->setPosition(512, 200);
        const eng::Rect before = logo->getBoundingBox();
        GlobalVar::setAnchor(logo.get(), a.x, a.y);
        const eng::Rect after = logo->getBoundingBox();
        const std::string what = "anchor (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")";
        EXPECT_EQ(logo->getAnchorPoint().x, a.x) << what;
        EXPECT_EQ(logo->getAnchorPoint().y, a.y) << what;
        // The origin is recomputed from the moved position and may differ by rounding, hence the
        // tolerance. The size takes no part in the move and must match exactly.
        EXPECT_NEAR(after.origin.x, before.origin.x, 1e-3) << what;
        EXPECT_NEAR(after.origin.y, before.origin.y, 1e-3) << what;
        EXPECT_EQ(after.size.width, before.size.width) << what;
    }
    // The menu's logo: re-anchored to its bottom edge, its position becomes 200 minus half its height.
    auto logo = LumoRes::createSprite("TitleGame.png");
    logo->setPosition(512, 200);
    GlobalVar::setAnchor(logo.get(), 0.5f, 0);
    // The anchor goes from the middle to the bottom edge, half the height lower. A logo 100 high
    // would end at y = 150.
    EXPECT_FLOAT_EQ(logo->getPositionY(), 200 - logo->getContentSize().height / 2);
}

// The child's own position counts as an offset from the parent's centre, here (150, 50) for a 300
// by 100 parent, so a start of (10, -5) ends at (160, 45). The forms differ in z-order: the plain
// one resets it to 0 even if the child had 7, the second sets the given value, and the offset form
// keeps the child's own.
TEST_F(LayoutTest, AddChildFromParentRebasesOnTheParentsCentre) {
    struct Case {
        const char* form;
        eng::Vec2 start;
        int ownZ;
        eng::Vec2 expected;
        int expectedZ;
    } cases[] = {
        {"plain", {0, 0}, 7, {150, 50}, 0},
        {"plain", {10, -5}, 0, {160, 45}, 0},
        {"z-order 5", {0, 0}, 7, {150, 50}, 5},
        {"offset (3, 4)", {0, 0}, 7, {153, 54}, 7},
    };
    for (const Case& c : cases) {
        auto parent = eng::Node::create();
        parent->setContentSize({300, 100});
        auto child = eng::Node::create();
        child->setPosition(c.start);
        child->setLocalZOrder(c.ownZ);
        const std::string form = c.form;
        // Just one branch of the conditional runs, so child is moved once. It is empty from here
        // on, and the checks must go through the returned pointer.
        eng::Node* added = form == "plain"       ? GlobalVar::addChildFromParent(std::move(child), parent.get())
                           : form == "z-order 5" ? GlobalVar::addChildFromParent(std::move(child), parent.get(), 5)
                                                 : GlobalVar::addChildFromParent(std::move(child), parent.get(), 3.0f, 4.0f);
        ASSERT_TRUE(added) << form;
        EXPECT_EQ(added->getParent(), parent.get()) << form;
        EXPECT_EQ(added->getPosition().x, c.expected.x) << form;
        EXPECT_EQ(added->getPosition().y, c.expected.y) << form;
        EXPECT_EQ(added->getLocalZOrder(), c.expectedZ) << form;
    }
    // Without a parent the call returns null instead of a node, so callers have to check the
    // result.
    EXPECT_EQ(GlobalVar::addChildFromParent(eng::Node::create(), nullptr), nullptr);
}

// The rectangle is centred on the node's position and scaled from its content size. At 1.5 the
// size is 300 by 150, so the origin is 500 - 150 = 350 and 300 - 75 = 225. In the last case the
// size is 400 by 50, and the offset is added to the origin: 500 - 200 + 10 = 310 and 300 - 25 - 20
// = 255.
TEST_F(LayoutTest, CloneBoundingBoxWithScale) {
    auto node = eng::Node::create();
    node->setContentSize({200, 100});
    node->setPosition(500, 300);
    node->setScale(3);  // the node's own scale plays no part
    struct Case {
        const char* what;
        eng::Rect box;
        eng::Rect expected;
    } cases[] = {
        {"scale 1.5", GlobalVar::cloneBoundingBoxWithScale(node.get(), 1.5f), {350, 225, 300, 150}},
        {"scale 1", GlobalVar::cloneBoundingBoxWithScale(node.get(), 1), {400, 250, 200, 100}},
        {"x 2, y 0.5, offset (10, -20)", GlobalVar::cloneBoundingBoxWithScale(node.get(), 2, 0.5f, 10, -20),
         {310, 255, 400, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.box.origin.x, c.expected.origin.x) << c.what;
        EXPECT_FLOAT_EQ(c.box.origin.y, c.expected.origin.y) << c.what;
        EXPECT_FLOAT_EQ(c.box.size.width, c.expected.size.width) << c.what;
        EXPECT_FLOAT_EQ(c.box.size.height, c.expected.size.height) << c.what;
    }
}

// The clean-up goes one level down and no further: the grandchild keeps its action and its timer,
// so deeper nodes need a clean-up of their own.
TEST_F(LayoutTest, LayerCleanupStopsTheLayerAndItsDirectChildren) {
    eng::Node* layer = scene()->addChild(eng::Node::create());
    eng::Node* child = layer->addChild(eng::Node::create());
    eng::Node* grandchild = child->addChild(eng::Node::create());
    for (eng::Node* n : {layer, child, grandchild}) {
        // The action lasts 5 s and the test never advances the clock, so an action missing below
        // was stopped by the clean-up and did not simply run out.
        n->runAction(eng::act::moveBy(5, {10, 0}));
        n->schedule([](float) {}, 0.1f, "tick");
    }
    GlobalVar::layerCleanup(layer);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(layer->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(grandchild->isScheduled("tick"));
}

// Both ends belong to the range, and equal bounds are allowed and give that one value. The loop
// checks the limits only, not that 3, 4 and 5 all turn up.
TEST_F(LayoutTest, GetRandomStaysInRange) {
    for (int i = 0; i < 200; ++i) {
        int v = GlobalVar::getRandom(3, 5);
        EXPECT_TRUE(v >= 3 && v <= 5) << v;
    }
    EXPECT_EQ(GlobalVar::getRandom(4, 4), 4);
}

TEST_F(LayoutTest, LoadingCoverAboveDialogsWithATurningSpinner) {
    CustomVar::addLoadingLayer(scene());
    auto* cover = dynamic_cast<eng::LayerColor*>(scene()->getChildByName("layerLoading"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->getLocalZOrder(), 999);
    EXPECT_EQ(cover->getPosition().x, 0);
    EXPECT_EQ(cover->getPosition().y, 0);
    EXPECT_EQ(cover->getOpacity(), 150);
    // The channels are not negative, so a sum of 0 means that each of them is 0 and the cover is
    // black.
    EXPECT_EQ(cover->getColor().r + cover->getColor().g + cover->getColor().b, 0);
    EXPECT_EQ(cover->getContentSize().width, GlobalVar::winSize.width);
    ASSERT_EQ(cover->getChildrenCount(), 1u);
    auto* spinner = dynamic_cast<eng::Sprite*>(cover->getChildren()[0].get());
    ASSERT_TRUE(spinner && spinner->getSpriteFrame());
    EXPECT_EQ(spinner->getSpriteFrame()->name, "AniLoadingPutar.png");
    EXPECT_EQ(spinner->getPosition().x, GlobalVar::winSize.width / 2);
    EXPECT_EQ(spinner->getPosition().y, GlobalVar::winSize.height / 2);
    EXPECT_EQ(spinner->getDisplayedOpacity(), 255) << "the dim must not dim the spinner";

    // 30 degrees every 0.05 s, back to exactly 0 after twelve steps.
    runner().advance(0.31);
    // After 0.31 s six steps of 0.05 s have passed, 6 * 30 = 180 degrees; after 0.61 s it is
    // twelve, a full turn that has to read 0 and not 360. The extra 0.01 s keeps the reading clear
    // of a step's exact moment.
    EXPECT_EQ(spinner->getRotation(), 180);
    runner().advance(0.3);
    EXPECT_EQ(spinner->getRotation(), 0);
}

TEST_F(LayoutTest, RemoveLoadingLayerRemovesOnlyTheFirstCover) {
    CustomVar::removeLoadingLayer(scene());  // none yet: nothing happens
    CustomVar::addLoadingLayer(scene());
    CustomVar::addLoadingLayer(scene());
    ASSERT_EQ(scene()->getChildrenCount(), 2u);
    // Both covers are made by the same call and look alike, so the address is what tells which one
    // is left after the removal.
    eng::Node* second = scene()->getChildren()[1].get();
    CustomVar::removeLoadingLayer(scene());
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(scene()->getChildren()[0].get(), second);
    CustomVar::removeLoadingLayer(scene());
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace kit_test
