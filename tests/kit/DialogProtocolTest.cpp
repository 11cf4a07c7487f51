// The scene life cycle around the standard dialogs: LumoGUI::STATE goes 0 -> 99 -> n on opening
// and back on closing, nothing opens while the scene is frozen or another dialog is open, and the
// Back key closes whatever dialog is open.
#include "tests/kit/DialogFixture.h"
#include "engine/Action.h"

namespace kit_test {
namespace {

using DialogProtocolTest = DialogTest;

// One pass per dialog on the same layer, so each dialog has to leave STATE at 0, the layer
// unfrozen and the menu enabled before the next can open. The sample times bracket the changes:
// opening ends between 0.45 and 0.55 s, and closing has finished by 0.55 s.
TEST_F(DialogProtocolTest, EachDialogOpensAndClosesThroughState) {
    for (int d : kDialogs) {
        const char* name = dialogName(d);
        // Clearing the recorded calls makes the touch sound counts start at zero for each dialog:
        // 1 after opening, 2 after closing.
        audio().clearCalls();
        ASSERT_TRUE(layer_->open(d)) << name;
        EXPECT_EQ(LumoGUI::STATE, 99) << name;
        EXPECT_TRUE(layer_->frozen) << name;
        EXPECT_FALSE(layer_->menu->isEnabled()) << name;
        EXPECT_EQ(audio().playCount("sfx/touch.ogg"), 1u) << name;
        ASSERT_TRUE(dialog(d)) << name;
        EXPECT_EQ(dialog(d)->getLocalZOrder(), 100) << name;
        EXPECT_EQ(dialog(d)->getContentSize(), GlobalVar::winSize) << name;

        runner().advance(0.45);
        EXPECT_EQ(LumoGUI::STATE, 99) << name << " still opening";
        EXPECT_TRUE(layer_->frozen) << name << " still opening";
        runner().advance(0.1);
        EXPECT_EQ(LumoGUI::STATE, d) << name << " open";
        // Once the dialog is open the freeze is lifted but the scene's menu stays disabled, so the
        // two flags have to be checked separately.
        EXPECT_FALSE(layer_->frozen) << name << " open";
        EXPECT_FALSE(layer_->menu->isEnabled()) << name << " open";

        layer_->close();
        EXPECT_TRUE(layer_->frozen) << name << " closing";
        EXPECT_EQ(audio().playCount("sfx/touch.ogg"), 2u) << name;
        // At 0.3 s the node is gone, yet STATE still holds the dialog's number. During this
        // stretch the freeze is what tells closing apart from open.
        runner().advance(0.3);
        EXPECT_EQ(dialog(d), nullptr) << name << " removed after 0.25 s";
        EXPECT_TRUE(layer_->frozen) << name << " closing";
        EXPECT_EQ(LumoGUI::STATE, d) << name << " closing";
        runner().advance(0.25);
        EXPECT_EQ(LumoGUI::STATE, 0) << name << " closed";
        EXPECT_FALSE(layer_->frozen) << name << " closed";
        EXPECT_TRUE(layer_->menu->isEnabled()) << name << " closed";
    }
}

TEST_F(DialogProtocolTest, NothingOpensWhileFrozenOrWhileAnotherIsOpen) {
    layer_->onfreeze();
    EXPECT_FALSE(layer_->open(kInfo)) << "frozen";
    EXPECT_EQ(dialog(kInfo), nullptr);
    EXPECT_EQ(LumoGUI::STATE, 0);
    layer_->unfreeze();

    ASSERT_TRUE(layer_->open(kSettings));
    runner().advance(0.2);
    layer_->unfreeze();  // even unfrozen, STATE 99 keeps a second dialog out
    EXPECT_FALSE(layer_->open(kInfo)) << "while settings opens";
    // 0.2 + 0.4 = 0.6 s since opening began, past the 0.55 s by which a dialog is open.
    runner().advance(0.4);
    ASSERT_EQ(LumoGUI::STATE, kSettings);
    EXPECT_FALSE(layer_->open(kInfo)) << "while settings is open";
    EXPECT_FALSE(layer_->open(kSettings)) << "settings again";
    layer_->close();
    EXPECT_FALSE(layer_->open(kInfo)) << "while settings closes";
    EXPECT_EQ(dialog(kInfo), nullptr);
    runner().advance(0.55);
    EXPECT_TRUE(layer_->open(kInfo)) << "once settings has closed";
}

// The first tap proves that the position really hits the button. Without it, an unchanged count
// later could just mean that the taps missed.
TEST_F(DialogProtocolTest, SceneButtonsIgnoredFromTheMomentADialogStartsOpening) {
    const eng::Vec2 button = layer_->button->getPosition();
    runner().tap(button);
    ASSERT_EQ(layer_->sceneTaps, 1);
    ASSERT_TRUE(layer_->open(kExit));
    // No time has passed since open(), so this tap checks that the block begins at once and not
    // when the opening ends.
    runner().tap(button);
    runner().advance(0.55);
    runner().tap(button);
    EXPECT_EQ(layer_->sceneTaps, 1) << "while opening and while open";
    layer_->close();
    runner().advance(0.55);
    runner().tap(button);
    EXPECT_EQ(layer_->sceneTaps, 2) << "after closing";
}

TEST_F(DialogProtocolTest, BackClosesTheOpenDialog) {
    runner().pressKey(eng::KeyCode::Back);
    EXPECT_EQ(LumoGUI::STATE, 0) << "nothing open: Back does nothing";
    EXPECT_FALSE(layer_->frozen);
    for (int d : kDialogs) {
        const char* name = dialogName(d);
        ASSERT_TRUE(layer_->open(d)) << name;
        runner().pressKey(eng::KeyCode::Back);  // frozen while opening: ignored
        // The wait also shows that the early Back isn't kept for later: a remembered key press
        // would have closed the dialog by now.
        runner().advance(0.55);
        ASSERT_EQ(LumoGUI::STATE, d) << name;
        ASSERT_TRUE(dialog(d)) << name << " still open after an early Back";
        runner().pressKey(eng::KeyCode::Back);
        runner().advance(0.3);
        EXPECT_EQ(dialog(d), nullptr) << name;
        runner().advance(0.25);
        EXPECT_EQ(LumoGUI::STATE, 0) << name;
        EXPECT_FALSE(layer_->frozen) << name;
    }
}

TEST_F(DialogProtocolTest, ClosingStopsEverythingAndReplacesTheScene) {
    // Kept for comparing addresses only. Once the scene has been replaced, neither this pointer
    // nor layer_ may be dereferenced.
    eng::Scene* before = scene();
    ASSERT_EQ(before->getChildrenCount(), 1u);
    EXPECT_EQ(before->getChildByTag(1), layer_) << "the layer is the scene's only child, tag 1";
    const int loop = LumoAudio::playEffect("sfx/touch", true);
    openFully(kPause);
    bool late = false;
    // Due after 1 s, so the 1.2 s advance below would set the flag if the action were still
    // pending.
    layer_->runAction(eng::act::sequence(eng::act::delay(1), eng::act::call([&late] { late = true; })));

    layer_->playClosing();
    EXPECT_TRUE(layer_->frozen);
    // Checked before any time passes: the open pause dialog doesn't go through its closing
    // animation before STATE drops to 0.
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_TRUE(LumoAudio::_EffectsID.empty());
    for (int id : audio().liveIds()) EXPECT_NE(id, loop) << "the looping effect is stopped";
    EXPECT_EQ(layer_->getNumberOfRunningActions(), 0u);
    runner().advance(1.2);
    EXPECT_NE(scene(), before);
    EXPECT_FALSE(late) << "what the old scene had pending never runs";
}

TEST_F(DialogProtocolTest, CloseDialogShrinksTheNamedDialogAndLeavesTheRest) {
    eng::Node* keep = layer_->addChild(eng::Node::create(), 5, "keep");
    // Calling the show functions directly bypasses the layer's open(), which would refuse a second
    // dialog, so both can be up together.
    LumoGUI::showReplay(layer_, 100, nullptr, nullptr);
    LumoGUI::showPause(layer_, 100, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    runner().advance(1.0);
    eng::Node* pause = layer_->getChildByName("pause");
    ASSERT_TRUE(pause);
    std::vector<std::pair<eng::Node*, float>> parts;
    // Scales are recorded after the opening has settled, and per part, because the shrink is
    // measured against each part's own size.
    for (const auto& c : pause->getChildren()) parts.emplace_back(c.get(), c->getScaleX());
    ASSERT_EQ(parts.size(), 7u) << "panel, four texts, title and the menu";

    LumoGUI::closeDialog(layer_, "pause");
    // A sine-in shrink to zero over 0.25 s is at 0.2 / 0.25 = 0.8 here, leaving cos(0.8 * 90°),
    // about 0.31 of the scale, just under the 0.35 limit. The time must also stay below 0.25 s,
    // since the loop reads raw pointers to parts that go away with the dialog.
    runner().advance(0.2);
    for (auto [part, before] : parts)
        EXPECT_LE(part->getScaleX(), 0.35f * before) << describe(*part) << " shrinks with a sine-in ease";
    runner().advance(0.1);
    EXPECT_EQ(layer_->getChildByName("pause"), nullptr);
    EXPECT_NE(layer_->getChildByName("replay"), nullptr);
    EXPECT_EQ(layer_->getChildByName("keep"), keep);
    EXPECT_EQ(keep->getScaleX(), 1);
    EXPECT_EQ(keep->getNumberOfRunningActions(), 0u);

    // Counted after the pause dialog has gone, so its removal can't be mistaken for an effect of
    // the next call.
    const size_t children = layer_->getChildrenCount();
    LumoGUI::closeDialog(layer_, "settings");  // no such dialog: quietly nothing
    runner().advance(0.3);
    EXPECT_EQ(layer_->getChildrenCount(), children);
}

}  // namespace
}  // namespace kit_test
