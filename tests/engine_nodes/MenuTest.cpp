// Buttons and menus: pressed and disabled pictures, when a tap fires, toggles.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace eng;
using namespace nodes_test;

namespace {

// Sends touches through the runner to a menu and checks which picture a button shows and whether
// its callback ran. SetUp writes the pictures, puts an empty menu in a scene and gives the scene
// to the runner. Tests then add buttons through addButton, whose callback appends the sender to a
// shared list, so the length of that list tells how many taps fired. The menu and button pointers
// are borrowed from the scene and hold only while those nodes are in it.
class MenuTest : public NodesTest {
protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePng("b.png", 200, 100);
        writePng("b0.png", 200, 100);
        auto scene = Scene::create();
        menu = scene->addChild(Menu::create());
        // With the menu at the origin, an item's position is also the point to touch: an item at
        // (300,300) is hit by a touch at (300,300).
        menu->setPosition(0, 0);
        runner().runScene(std::move(scene));
    }

    // The kit's look: the pressed copy shrunk to 0.9, greyed, offset to keep it centred.
    MenuItemSprite* addButton(Vec2 at, bool withDisabled = false) {
        auto pressed = Sprite::create("b.png");
        pressed->setScale(0.9f);
        pressed->setColor({166, 166, 166});
        pressed->setPosition((200 - 0.9f * 200) / 2, (100 - 0.9f * 100) / 2);
        auto item = MenuItemSprite::create(Sprite::create("b.png"), std::move(pressed),
                                           withDisabled ? Sprite::create("b0.png") : nullptr,
                                           [this](Node* sender) { fired.push_back(sender); });
        item->setPosition(at);
        // addItem hands back a pointer to the base type; the cast is valid because the item was
        // created as a MenuItemSprite just above.
        return static_cast<MenuItemSprite*>(menu->addItem(std::move(item)));
    }

    Menu* menu = nullptr;
    std::vector<Node*> fired;
};

TEST_F(MenuTest, PressedPictureSitsInsideTheButtonWhileHeld) {
    MenuItemSprite* b = addButton({300, 300});
    EXPECT_EQ(b->getContentSize(), Size(200, 100));
    EXPECT_TRUE(b->getNormalImage()->isVisible());
    EXPECT_FALSE(b->getSelectedImage()->isVisible());

    runner().touchDown({300, 300});
    EXPECT_FALSE(b->getNormalImage()->isVisible());
    EXPECT_TRUE(b->getSelectedImage()->isVisible());
    // Anchored at its bottom-left, 0.9 of the size, 10 and 5 in from the button's corner.
    Rect pressed = b->getSelectedImage()->getBoundingBox();
    EXPECT_FLOAT_EQ(pressed.origin.x, 10);
    EXPECT_FLOAT_EQ(pressed.origin.y, 5);
    EXPECT_FLOAT_EQ(pressed.size.width, 180);
    EXPECT_FLOAT_EQ(pressed.size.height, 90);
    EXPECT_EQ(b->getSelectedImage()->getColor(), (Color3B{166, 166, 166}));

    runner().touchUp({300, 300});
    EXPECT_TRUE(b->getNormalImage()->isVisible());
    EXPECT_FALSE(b->getSelectedImage()->isVisible());
    // Asserted rather than expected, since the next line reads the first element and an empty list
    // has none.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], b);
}

TEST_F(MenuTest, DisabledButtonShowsItsDisabledPictureAndIgnoresTaps) {
    MenuItemSprite* b = addButton({300, 300}, true);
    b->setEnabled(false);
    EXPECT_TRUE(b->getDisabledImage()->isVisible());
    EXPECT_FALSE(b->getNormalImage()->isVisible());
    runner().tap({300, 300});
    EXPECT_TRUE(fired.empty());
    b->setEnabled(true);
    EXPECT_FALSE(b->getDisabledImage()->isVisible());
    EXPECT_TRUE(b->getNormalImage()->isVisible());
}

TEST_F(MenuTest, FiresOnlyOnReleaseOverTheItemItWasPressedOn) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up
        bool itemEnabled, menuEnabled, visible;
        Vec2 itemScale;
        size_t fires;
    };
    // The 200x100 button is centred on (300,300) and so covers x 200 to 400 and y 250 to 350. The
    // edge point (399,349) is one unit inside its top-right corner, and (600,600) is well clear of
    // it.
    const Vec2 in{300, 300}, edge{399, 349}, out{600, 600};
    const Case cases[] = {
        {"release inside", {in, in}, true, true, true, {1, 1}, 1},
        {"release on the edge", {in, edge}, true, true, true, {1, 1}, 1},
        {"release outside", {in, out}, true, true, true, {1, 1}, 0},
        {"slide off and back", {in, out, in, in}, true, true, true, {1, 1}, 1},
        {"press outside, release inside", {out, in}, true, true, true, {1, 1}, 0},
        {"item disabled", {in, in}, false, true, true, {1, 1}, 0},
        {"menu disabled", {in, in}, true, false, true, {1, 1}, 0},
        {"menu hidden", {in, in}, true, true, false, {1, 1}, 0},
        {"item shrunk to nothing", {in, in}, true, true, true, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty list and a new button, so neither a counted tap nor a
        // changed scale carries over from the case before.
        fired.clear();
        menu->removeAllChildren();
        MenuItemSprite* b = addButton({300, 300});
        b->setEnabled(c.itemEnabled);
        b->setScale(c.itemScale.x, c.itemScale.y);
        menu->setEnabled(c.menuEnabled);
        menu->setVisible(c.visible);
        runner().touchDown(c.path.front());
        // Only the points between the first and the last are sent as moves. A path of two has
        // none, so in "release outside" the release point alone must decide; a path of four sends
        // two.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) runner().touchMove(c.path[i]);
        runner().touchUp(c.path.back());
        EXPECT_EQ(fired.size(), c.fires) << c.name;
        // Whether or not the tap fired, the button must not be left in its pressed state.
        EXPECT_FALSE(b->isSelected()) << c.name;
        // The menu is shared by all cases, unlike the button, so its two switches are put back for
        // the next one.
        menu->setEnabled(true);
        menu->setVisible(true);
    }
}

TEST_F(MenuTest, ToggleAdvancesBeforeItsCallback) {
    std::vector<std::unique_ptr<MenuItem>> states;
    for (int i = 0; i < 3; ++i) states.push_back(MenuItemSprite::create(Sprite::create("b.png"), Sprite::create("b.png")));
    std::vector<unsigned> seen;
    auto toggle = MenuItemToggle::create(std::move(states), [&](Node* sender) {
        seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
    });
    toggle->setPosition(300, 300);
    auto* t = static_cast<MenuItemToggle*>(menu->addItem(std::move(toggle)));
    EXPECT_EQ(t->getContentSize(), Size(200, 100));
    // The toggle starts at state 0 of three, so four taps lead to 1, 2, back round to 0, and 1. If
    // the callback ran before the change, it would have seen 0, 1, 2, 0.
    for (int i = 0; i < 4; ++i) runner().tap({300, 300});
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));

    t->setSelectedIndex(2);
    t->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(t->getSelectedIndex(), 2u);
    EXPECT_TRUE(t->getSelectedItem()->isVisible());
    // All the states are children of the toggle, so counting the visible ones shows that the
    // unselected states are hidden.
    size_t shown = 0;
    for (const auto& c : t->getChildren()) shown += c->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1u);

    // A disabled toggle must neither move to the next state nor call back, so both the index and
    // the count of calls stay as they were.
    t->setEnabled(false);
    runner().tap({300, 300});
    EXPECT_EQ(t->getSelectedIndex(), 2u);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The callback takes the menu out of the scene while the tap is still being handled. The
    // fixture's menu pointer isn't used after that, because the node may be gone.
    auto item = MenuItemSprite::create(Sprite::create("b.png"), Sprite::create("b.png"), nullptr,
                                       [this](Node*) { menu->removeFromParent(); });
    item->setPosition(300, 300);
    menu->addItem(std::move(item));
    runner().tap({300, 300});
    // One more frame runs without the menu before the search for it.
    runner().stepFrames(1);
    EXPECT_EQ(runner().findType<Menu>(), nullptr);
}

}  // namespace
