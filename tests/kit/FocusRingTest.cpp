// The keyboard focus: which controls it offers, Tab's reading order, the arrows' nearest control
// that way, Enter, modal and non-modal dialogs, and the keys a text field keeps for itself.
#include <map>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/TextField.h"
#include "game/kit/FocusRing.h"
#include "tests/kit/KitFixture.h"

namespace {

using eng::KeyCode;
using eng::Vec2;

class FocusRingTest : public kit_test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        layer_ = scene()->addChild(eng::Layer::create());
        auto m = eng::Menu::create();
        menu_ = layer_->addChild(std::move(m));
        ring_ = focus::Ring::addTo(layer_);
    }
    /// A 60 by 40 button centred on `at`; Enter or a tap records its name.
    eng::MenuItem* button(const std::string& name, Vec2 at, eng::Menu* into = nullptr) {
        auto b = eng::MenuItem::create([this, name](eng::Node*) { pressed_.push_back(name); });
        b->setContentSize({60, 40});
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(at);
        b->setName(name);
        return (into ? into : menu_)->addItem(std::move(b));
    }
    /// The screen's group: every button of the screen's menu.
    void offerMenu(eng::Menu* menu, const eng::MenuItem* preferred = nullptr) {
        focus::SourceGroup::addTo(layer_, [menu, preferred] {
            std::vector<focus::Target> out;
            focus::addButtons(out, menu, preferred);
            return out;
        });
    }
    void key(KeyCode k) { runner().pressKey(k); }
    std::string focus() const { return ring_->focused() ? ring_->focused()->getName() : "none"; }
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const focus::Target& t : ring_->targets()) out.push_back(t.node->getName());
        return out;
    }
    size_t drawn() const {
        eng::DrawList list;
        ring_->draw(list, eng::Transform::identity());
        return list.commands.size();
    }

    eng::Layer* layer_ = nullptr;
    eng::Menu* menu_ = nullptr;
    focus::Ring* ring_ = nullptr;
    std::vector<std::string> pressed_;
};

TEST_F(FocusRingTest, TabReadsInRowsAndArrowsGoToTheNearestThatWay) {
    //   a       b
    //       c        (c a little lower than a row: its own row)
    //   d       e    (d and e a few units apart: one row)
    for (auto [name, at] : std::map<std::string, Vec2>{
             {"a", {200, 600}}, {"b", {600, 600}}, {"c", {400, 450}}, {"d", {200, 300}}, {"e", {600, 310}}})
        button(name, at);
    offerMenu(menu_, static_cast<eng::MenuItem*>(menu_->getChildByName("c")));
    runner().stepFrames(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(focus(), "c") << "the preferred control first";
    EXPECT_EQ(drawn(), 0u) << "no ring before a key";
    key(KeyCode::Right);
    EXPECT_EQ(focus(), "c") << "the first key only shows the ring";
    EXPECT_GT(drawn(), 0u);
    struct Move {
        KeyCode key;
        const char* to;
    } moves[] = {
        {KeyCode::Tab, "d"},   {KeyCode::Tab, "e"},   {KeyCode::Tab, "a"},  // round again
        {KeyCode::Right, "b"}, {KeyCode::Down, "e"},  {KeyCode::Left, "d"}, {KeyCode::Up, "a"},
        {KeyCode::Down, "d"},  // straight below wins over c, nearer but off to the side
        {KeyCode::Down, "e"},  // nothing below: the next in Tab order
        {KeyCode::Left, "d"},  {KeyCode::Up, "a"},    {KeyCode::Left, "e"},  // nothing left: the previous
    };
    for (const Move& m : moves) {
        const std::string from = focus();
        key(m.key);
        EXPECT_EQ(focus(), m.to) << "from " << from;
    }
    key(KeyCode::Enter);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"e"}));
}

TEST_F(FocusRingTest, OnlyControlsATapCouldPressAreOffered) {
    button("shown", {100, 100});
    button("hidden", {200, 100})->setVisible(false);
    button("disabled", {300, 100})->setEnabled(false);
    button("shrunk", {400, 100})->setScale(0);
    eng::Node* box = layer_->addChild(eng::Node::create());
    auto inner = eng::Menu::create();
    eng::Menu* innerMenu = box->addChild(std::move(inner));
    button("in a hidden parent", {500, 100}, innerMenu);
    box->setVisible(false);
    auto off = eng::Menu::create();
    eng::Menu* offMenu = layer_->addChild(std::move(off));
    button("in a disabled menu", {600, 100}, offMenu);
    offMenu->setEnabled(false);
    focus::SourceGroup::addTo(layer_, [this, innerMenu, offMenu] {
        std::vector<focus::Target> out;
        for (const eng::Menu* m : {menu_, innerMenu, offMenu}) focus::addButtons(out, m);
        return out;
    });
    runner().stepFrames(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"shown"}));
}

TEST_F(FocusRingTest, ADialogTakesTheFocusAndGivesItBack) {
    button("one", {200, 300});
    button("two", {400, 300});
    offerMenu(menu_);
    runner().stepFrames(1);
    key(KeyCode::Tab);  // shows
    key(KeyCode::Tab);
    ASSERT_EQ(focus(), "two");

    // A modal dialog: only its buttons, its preferred one first.
    auto dialog = eng::Node::create();
    eng::Node* d = layer_->addChild(std::move(dialog), 100);
    std::vector<std::unique_ptr<eng::MenuItem>> items;
    for (auto [name, x] : {std::pair{"yes", 300.0f}, std::pair{"no", 500.0f}}) {
        auto b = eng::MenuItem::create([this, name = std::string(name)](eng::Node*) { pressed_.push_back(name); });
        b->setContentSize({60, 40});
        b->setPosition(x, 500);
        b->setName(name);
        items.push_back(std::move(b));
    }
    const eng::MenuItem* no = items[1].get();
    d->addChild(focus::ButtonMenu::create(std::move(items), no));
    runner().stepFrames(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"yes", "no"}));
    EXPECT_EQ(focus(), "no");
    key(KeyCode::Enter);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"no"}));

    // Not modal: the screen's buttons stay within reach.
    static_cast<focus::ButtonMenu*>(d->getChildren().back().get())->setModal(false);
    EXPECT_EQ(order(), (std::vector<std::string>{"yes", "no", "one", "two"}));

    // Closing (the dialog shrinks away) hands the focus back to where it was.
    d->setScale(0);
    runner().stepFrames(1);
    EXPECT_EQ(focus(), "two");
}

TEST_F(FocusRingTest, ATypingFieldKeepsItsKeysButTab) {
    eng::TextFieldDef def;
    def.font = "fonts/comicbd.ttf";
    auto f = eng::TextField::create(def);
    f->setContentSize({200, 40});
    f->setPosition(300, 400);
    f->setName("field");
    eng::TextField* field = layer_->addChild(std::move(f));
    button("after", {300, 200});
    focus::SourceGroup::addTo(layer_, [this, field] {
        std::vector<focus::Target> out;
        focus::add(out, focus::fieldTarget(field, true));
        focus::addButtons(out, menu_);
        return out;
    });
    runner().stepFrames(1);
    key(KeyCode::Enter);
    ASSERT_TRUE(field->isAttached()) << "Enter opens the field";
    for (KeyCode k : {KeyCode::Down, KeyCode::Right, KeyCode::Enter}) key(k);
    EXPECT_EQ(focus(), "field");
    EXPECT_TRUE(pressed_.empty());
    key(KeyCode::Tab);
    EXPECT_FALSE(field->isAttached()) << "Tab closes the field";
    EXPECT_EQ(focus(), "after");
}

}  // namespace
