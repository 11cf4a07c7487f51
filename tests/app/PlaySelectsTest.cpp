// The play-mode choice: opening, New game and Load game, the join and create views with their
// fields, Back through the views, and Play Games switched off.
#include "tests/app/AppFixture.h"

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "game/jni/desktop/NearbyDesktop.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"

namespace {

using apptest::AppFixture;

// Drives the play-mode dialog through its views by taps, typed text and the Back key, and checks
// the view state, the frozen flag, the controls' scales and the scene that follows. LumoGUI::STATE
// tells the views apart: 0 is the choice, 1 join, 2 create, and 99 a switch between them, during
// which input is ignored. Each test calls launchSized() before it opens the dialog, then waits for
// a switch to end before it taps.
class PlaySelects : public AppFixture {
protected:
    // Loopback is chosen before a dialog can open, so the room steps that the tests start do not
    // depend on other devices nearby.
    void SetUp() override {
        AppFixture::SetUp();
        playOnLoopback();
        CustomVar::saveOfflineName("Ana_123");
        CustomVar::bAnim = false;
    }
    DialogPlaySelects* open() {
        runner_.runScene(DialogPlaySelects::scene());
        return layer<DialogPlaySelects>();
    }
    // The opening switch takes half a second; 0.6 s gets past it, so the next tap is answered.
    DialogPlaySelects* openIdle() {
        DialogPlaySelects* d = open();
        runner_.advance(0.6);
        return d;
    }
    // Only 0.05 s passes after the tap: enough for it to be handled, yet well short of the end of
    // a switch, so callers can still observe state 99.
    void choose(const char* frame) {
        tapNode(button(frame));
        runner_.advance(0.05);
    }
    void back() {
        runner_.pressKey(eng::KeyCode::Back);
        runner_.advance(0.05);
    }
    // What the splash leaves behind: the layout facts and the two main packs.
    void launchSized() {
        GlobalVar::winSize = {1366, 768};
        GlobalVar::relativeSize = {171, 0};
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
    }
};

TEST_F(PlaySelects, OpensFrozenOnTheSelectsViewAndSettlesAfterHalfASecond) {
    launchSized();
    DialogPlaySelects* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->frozen);
    EXPECT_EQ(LumoGUI::STATE, 99);
    EXPECT_NE(d->getChildByName("selects"), nullptr);
    EXPECT_EQ(d->nameLabel->getString(), "Ana_123");
    EXPECT_FALSE(d->buttonLeaderBoard->isVisible()) << "Play Games is off";
    EXPECT_FALSE(d->buttonLeaderBoard->isEnabled());
    // The panel starts at 934, above the 768 high window, and drops by 200 to 734. That takes
    // longer than the dialog's own switch, hence the extra second before the second check.
    EXPECT_FLOAT_EQ(d->panelLog->getPositionY(), 934);
    runner_.advance(0.6);
    EXPECT_FALSE(d->frozen);
    EXPECT_EQ(LumoGUI::STATE, 0);
    runner_.advance(1.0);
    EXPECT_FLOAT_EQ(d->panelLog->getPositionY(), 734) << "the name panel has dropped in";
    EXPECT_EQ(log_.starting("ANALYTICS: screen DialogPlaySelects").size(), 1u);
}

TEST_F(PlaySelects, NewGameLeadsToPlayerSelection) {
    launchSized();
    openIdle();
    // Set to the opposite first, so that the check below proves that New game clears it.
    CustomVar::isLoadGame = true;
    choose("DialogPlaySelects/ButtonNewGame.png");
    EXPECT_FALSE(CustomVar::isLoadGame);
    ASSERT_TRUE(runUntil([this] { return layer<SceneSelectPlayer>() != nullptr; }, 1));
    EXPECT_EQ(LumoGUI::STATE, 0);
}

TEST_F(PlaySelects, LoadGameWithoutASaveOnlyShowsAToast) {
    launchSized();
    DialogPlaySelects* d = openIdle();
    choose("DialogPlaySelects/ButtonLoadGame.png");
    EXPECT_TRUE(toastShown("No saved game exist"));
    runner_.advance(1);
    EXPECT_EQ(layer<DialogPlaySelects>(), d);
    EXPECT_EQ(LumoGUI::STATE, 0);
}

TEST_F(PlaySelects, LoadGameWithASaveRestoresTheOfflineMatch) {
    launchSized();
    // Seats 0 and 1 are saved as type 1 and seats 2 and 3 as type 2, which gives the save a mix of
    // both.
    for (int s = 0; s < 4; ++s) {
        CustomVar::sv_playerName[s] = "Saved_" + std::to_string(s);
        CustomVar::sv_typePlayer[s] = s < 2 ? 1 : 2;
    }
    CustomVar::sv_currentPlayer = 1;
    ASSERT_TRUE(CustomVar::saveGame());
    // Memory is changed after saving: if the dialog only kept the current values, the player would
    // read 0 below, and 1 can only come from the saved game.
    CustomVar::sv_currentPlayer = 0;
    openIdle();
    choose("DialogPlaySelects/ButtonLoadGame.png");
    EXPECT_TRUE(CustomVar::isLoadGame);
    EXPECT_EQ(CustomVar::sv_currentPlayer, 1) << "the saved game was read back";
    ASSERT_TRUE(runUntil([this] { return layer<ScenePlayOff>() != nullptr; }, 1));
}

TEST_F(PlaySelects, TheRoomViewsOpenShowTheirControlsAndBackReturnsToTheChoice) {
    launchSized();
    const struct {
        const char* name;
        const char* choice;
        int state;
    } cases[] = {{"join", "DialogPlaySelects/ButtonJoinRoom.png", 1},
                 {"create", "DialogPlaySelects/ButtonCreateRoom.png", 2}};
    // One dialog serves both cases, so the second also shows that Back from the first left nothing
    // behind.
    DialogPlaySelects* d = openIdle();
    for (const auto& c : cases) {
        choose(c.choice);
        EXPECT_EQ(LumoGUI::STATE, 99) << c.name;
        EXPECT_TRUE(d->frozen) << c.name;
        // The switch, and on join a whole discovery run (nothing to find on loopback).
        runUntil([d] { return !d->frozen; }, 8);
        EXPECT_EQ(LumoGUI::STATE, c.state) << c.name;
        EXPECT_FALSE(d->frozen) << c.name << ": the view answers";
        EXPECT_EQ(d->getChildByName("selects"), nullptr) << c.name;
        const bool join = c.state == 1;
        // The bound matters on join, where these controls must have grown beyond 0.7; on create,
        // -1 lets them have any scale from zero up. The casts give the list one element type, as
        // the members are of different classes.
        for (eng::Node* n : {static_cast<eng::Node*>(d->joinFrame), static_cast<eng::Node*>(d->listPanel),
                             static_cast<eng::Node*>(d->searchField), static_cast<eng::Node*>(d->buttonJoin)})
            EXPECT_GT(n->getScale(), join ? 0.7f : -1) << c.name;
        for (eng::Node* n : {static_cast<eng::Node*>(d->createPanel), static_cast<eng::Node*>(d->roomNameField),
                             static_cast<eng::Node*>(d->buttonCreate)})
            EXPECT_FLOAT_EQ(n->getScale(), join ? 0 : 1) << c.name;
        // Every room step behind the buttons ends with the view answering again.
        for (eng::MenuItem* b : {d->buttonSearch, d->buttonRefresh, d->buttonJoin, d->buttonCreate}) {
            tapNode(b);
            // The short step lets a tap freeze the dialog first; without it the wait below could
            // succeed at once on the state before the tap. Both views tap all four buttons,
            // including those of the other view.
            runner_.advance(0.1);
            EXPECT_TRUE(runUntil([d] { return !d->frozen; }, 8)) << c.name;
        }
        EXPECT_EQ(layer<DialogPlaySelects>(), d) << c.name;
        back();
        EXPECT_EQ(LumoGUI::STATE, 99) << c.name;
        runner_.advance(0.6);
        EXPECT_EQ(LumoGUI::STATE, 0) << c.name;
        EXPECT_NE(d->getChildByName("selects"), nullptr) << c.name;
        EXPECT_FLOAT_EQ(d->joinFrame->getScale(), 0) << c.name;
        EXPECT_FLOAT_EQ(d->createPanel->getScale(), 0) << c.name;
        EXPECT_FALSE(d->frozen) << c.name;
    }
    // The record is emptied so that only the sounds of leaving the dialog are compared below.
    runner_.audio().clearCalls();
    back();
    ASSERT_TRUE(runUntil([this] { return layer<SceneMenu>() != nullptr; }, 1)) << "Back on the choice: the menu";
    // Leaving stops every effect; the click of Back comes after that, so it is heard.
    const auto& calls = runner_.audio().calls();
    // Positions are stored as index + 1, so 0 means "not seen". A stop at index 0 and a click at
    // index 1 give 1 and 2, which passes; with no click at all lastClick stays 0 and the strict
    // comparison fails.
    size_t lastStop = 0, lastClick = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op == "stop" || calls[i].op == "stopAll") lastStop = i + 1;
        if (calls[i].op == "play" && calls[i].file == "sfx/touch.ogg") lastClick = i + 1;
    }
    EXPECT_GT(lastClick, lastStop);
}

TEST_F(PlaySelects, ChoicesDuringTheSwitchDoNothing) {
    launchSized();
    DialogPlaySelects* d = open();
    runner_.advance(0.45);  // the buttons have popped; the dialog is still switching
    ASSERT_EQ(LumoGUI::STATE, 99);
    runner_.audio().clearCalls();
    eng::MenuItem* join = button("DialogPlaySelects/ButtonJoinRoom.png");
    tapNode(join);
    EXPECT_EQ(runner_.audio().playCount("sfx/touch.ogg"), 0u) << "no sound either";
    back();
    // By now the switch is well over, so a Back that had been kept for later instead of dropped
    // would have left the dialog.
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_EQ(layer<DialogPlaySelects>(), d) << "Back while frozen does nothing";
}

TEST_F(PlaySelects, RoomNameFieldFollowsTheNameRules) {
    launchSized();
    DialogPlaySelects* d = openIdle();
    choose("DialogPlaySelects/ButtonCreateRoom.png");
    runner_.advance(0.6);
    ASSERT_EQ(LumoGUI::STATE, 2);
    tapNode(d->createPanel);
    ASSERT_TRUE(d->roomNameField->isAttached());
    // The whole dialog moves up by 90 while the field is being edited, and returns to 0 when the
    // keyboard closes.
    EXPECT_FLOAT_EQ(d->getPositionY(), 90);
    // The space and the semicolon are dropped, leaving ten letters, of which the first eight stay.
    typeEach(" ab;cdefghij");
    EXPECT_EQ(d->roomNameField->getString(), "abcdefgh");
    runner_.tap({10, 700});  // outside the panel: the keyboard closes
    EXPECT_FALSE(d->roomNameField->isAttached());
    EXPECT_FLOAT_EQ(d->getPositionY(), 0);

    tapNode(d->createPanel);
    // The field still holds the eight letters from before and would have no room for more, so it
    // is emptied first.
    d->roomNameField->setString("");
    // Text arriving in one piece is treated differently from single keys: '#' and ':' become
    // underscores, giving r_om_with_more, which is then cut to its first eight characters,
    // r_om_wit.
    runner_.typeText("r#om:with_more");
    runner_.typeText("\n");
    EXPECT_EQ(d->roomNameField->getString(), "r_om_wit");
    EXPECT_TRUE(toastShown("Max length 8 characters"));
}

TEST_F(PlaySelects, SearchFieldOpensFromTheSearchBar) {
    launchSized();
    DialogPlaySelects* d = openIdle();
    choose("DialogPlaySelects/ButtonJoinRoom.png");
    runUntil([d] { return !d->frozen; }, 8);  // the first discovery run has ended
    ASSERT_EQ(LumoGUI::STATE, 1);
    tapNode(d->searchBar);
    ASSERT_TRUE(d->searchField->isAttached());
    // Here too a character that is not allowed is dropped when typed on its own, even as the first
    // one.
    typeEach("#abc");
    EXPECT_EQ(d->searchField->getString(), "abc");
    back();
    EXPECT_FALSE(d->searchField->isAttached()) << "leaving the view closes the keyboard";
}

}  // namespace
