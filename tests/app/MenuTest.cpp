// The main menu from launch: the intro, the first-run name panel and its text rules, the exit
// dialog on Back and the exit path, and later visits that skip the intro.
#include "tests/app/AppFixture.h"

#include <string>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/SceneMenu.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextField.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"

namespace {

using apptest::AppFixture;

// Drives the menu by taps, typed text and Back. The helpers look the panel up by node name on
// every call, because it comes and goes during a test and a kept pointer could outlive it.
class Menu : public AppFixture {
protected:
    eng::TextField* nameField() {
        SceneMenu* m = layer<SceneMenu>();
        return m ? dynamic_cast<eng::TextField*>(m->getChildByName("offlineName")) : nullptr;
    }
    // True from the moment the panel is added, even while STATE is still 99. A test that needs the
    // panel ready for input has to look at STATE too.
    bool panelOpen() {
        SceneMenu* m = layer<SceneMenu>();
        return m && m->getChildByName("lyrInput") && nameField();
    }
    // Opens the keyboard on the name field, clearing what it holds.
    void focusName() {
        eng::TextField* f = nameField();
        ASSERT_NE(f, nullptr);
        // Sets the text directly, so nothing of the last table row counts towards the limit of
        // eight. The tap below is skipped when the field is still open from that row.
        f->setString("");
        if (!f->isAttached()) tapNode(f);
        ASSERT_TRUE(f->isAttached());
    }
    void tapCheck() {
        tapNode(button("DialogEnterPlayerName/ButtonCheck.png"));
        runner_.advance(0.05);
    }
    // A menu whose name was saved on an earlier run and whose intro has been played.
    SceneMenu* laterVisit() {
        // Both values have to be set before the launch: the saved name keeps the panel away, and
        // the cleared flag makes the menu skip its intro.
        CustomVar::saveOfflineName("Ana_123");
        CustomVar::bAnim = false;
        runner_.setWindowSize(1366, 768);
        app_.applicationDidFinishLaunching();
        // The splash takes about 5.3 s, and the menu accepts input half a second after it is
        // shown. The 0.6 s covers that with a little to spare.
        runner_.advance(5.3 + 0.6);
        return layer<SceneMenu>();
    }
};

TEST_F(Menu, FirstRunPlaysTheIntroThenAsksForTheName) {
    launch();
    // Just past the end of the splash, so the menu is on stage and its intro has barely begun.
    runner_.advance(5.35);
    SceneMenu* m = layer<SceneMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(CustomVar::bAnim) << "the intro is played only once";
    EXPECT_TRUE(m->frozen);
    EXPECT_EQ(GlobalVar::interstitialCounter, 1);
    // The two waits close in on the end of the intro: after 7.3 s it still runs, and 0.2 s later
    // the panel is there. That second step is short enough to catch STATE at 99, and the next half
    // second brings it to 1.
    runner_.advance(7.3);
    EXPECT_TRUE(m->frozen) << "the intro lasts about 7.4 s";
    EXPECT_FALSE(panelOpen());
    runner_.advance(0.2);
    ASSERT_TRUE(panelOpen()) << "no name saved: the panel opens when the intro ends";
    EXPECT_EQ(LumoGUI::STATE, 99);
    EXPECT_FALSE(m->mainMenu->isEnabled());
    EXPECT_EQ(nameField()->getPlaceHolder(), "your_name");
    runner_.advance(0.5);
    EXPECT_EQ(LumoGUI::STATE, 1);
    EXPECT_FALSE(m->frozen);
    EXPECT_EQ(m->nameLabel->getString(), "your_name");
    // The dimmed layer under the panel must neither darken nor fade what stands on it.
    for (const char* frame : {"PanelNamePlayer.png", "DialogEnterPlayerName/TitleEnterPlayerName.png"}) {
        // Displayed values include what a node takes over from its parents, so anything below 255
        // would show that the dimming reached the picture.
        eng::Sprite* s = picture(frame);
        ASSERT_NE(s, nullptr) << frame;
        EXPECT_EQ(s->getDisplayedColor().r, 255) << frame;
        EXPECT_EQ(s->getDisplayedColor().g, 255) << frame;
        EXPECT_EQ(s->getDisplayedOpacity(), 255) << frame;
    }
    EXPECT_FALSE(m->buttonLeaderBoard->isVisible()) << "Play Games is off";
    EXPECT_FALSE(m->buttonLeaderBoard->isEnabled());
}

TEST_F(Menu, NameFieldRefusesUnsafeFirstCharactersAndANinthCharacter) {
    launchToMenu();
    ASSERT_TRUE(panelOpen());
    const struct {
        const char* name;
        const char* keys;  // typed one character at a time
        const char* shown;
    } cases[] = {
        {"space refused", "ab c", "abc"},
        {"tab refused", "ab\tc", "abc"},
        {"colon, semicolon, hash refused", "a:b;c#d", "abcd"},
        {"eight at most", "abcdefghij", "abcdefgh"},
        {"letters and digits", "Rudi2026", "Rudi2026"},
    };
    // Every character is an insertion of its own and is judged alone: in "ab c" the space is
    // dropped and the c still arrives. The field stays open from row to row.
    for (const auto& c : cases) {
        focusName();
        typeEach(c.keys);
        EXPECT_EQ(nameField()->getString(), c.shown) << c.name;
    }
    // Characters beyond the eighth are dropped silently when typed one by one. The toast belongs
    // to a long insertion, which the next test covers.
    EXPECT_EQ(toastCount("Max length 8 characters"), 0u);
}

// An insertion is refused for its first character, so "ab#c;d" gets in whole. Its unsafe
// characters are replaced by the time the keyboard has closed, and a text that is too long is cut
// to eight.
TEST_F(Menu, ClosingTheKeyboardCutsLongInsertionsAndCleansUnsafeCharacters) {
    launchToMenu();
    ASSERT_TRUE(panelOpen());
    SceneMenu* m = layer<SceneMenu>();
    const struct {
        const char* name;
        const char* insertion;  // one insertion, as from a keyboard suggestion
        const char* kept;
        bool toast;
    } cases[] = {
        {"cut to eight", "abcdefghijk", "abcdefgh", true},
        {"unsafe inside becomes _", "ab#c;d", "ab_c_d", false},
    };
    for (const auto& c : cases) {
        focusName();
        EXPECT_FLOAT_EQ(m->getPositionY(), 90) << c.name << ": the scene rises above the keyboard";
        // Counted anew for each row, because the toast of an earlier row may still be in the
        // count. The first row has to add one, the second none.
        size_t toasts = toastCount("Max length 8 characters");
        runner_.typeText(c.insertion);
        runner_.typeText("\n");  // the return key closes the keyboard
        EXPECT_FALSE(nameField()->isAttached()) << c.name;
        EXPECT_EQ(nameField()->getString(), c.kept) << c.name;
        EXPECT_EQ(toastCount("Max length 8 characters"), toasts + (c.toast ? 1 : 0)) << c.name;
        EXPECT_FLOAT_EQ(m->getPositionY(), 0) << c.name;
    }
}

// Three letters are one short of the minimum. The refusal leaves everything as it was, with
// nothing saved and the panel still open for another try.
TEST_F(Menu, AShortNameIsRefusedWithAToastAndThePanelStays) {
    launchToMenu();
    focusName();
    typeEach("Bud");
    tapCheck();
    EXPECT_TRUE(toastShown("Require at least four characters"));
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(CustomVar::hasSavedOfflineName());
    EXPECT_EQ(LumoGUI::STATE, 1);
}

// The keyboard is still open when the check button is tapped, as no return key was typed.
// Confirming therefore also has to bring the raised scene back to 0.
TEST_F(Menu, ConfirmingANameSavesItWithANumberAndReopensTheMenu) {
    launchToMenu();
    SceneMenu* m = layer<SceneMenu>();
    focusName();
    typeEach("Budi");
    tapCheck();
    ASSERT_FALSE(panelOpen());
    ASSERT_TRUE(CustomVar::hasSavedOfflineName());
    std::string saved = CustomVar::getSavedOfflineName();
    // Four letters, an underscore and a number from 100 to 999 make 4 + 1 + 3 = 8 characters. In
    // "Budi_427" the number starts at index 5.
    ASSERT_EQ(saved.size(), 8u) << saved;
    EXPECT_EQ(saved.substr(0, 5), "Budi_");
    int number = std::stoi(saved.substr(5));
    EXPECT_GE(number, 100);
    EXPECT_LE(number, 999);
    EXPECT_EQ(m->nameLabel->getString(), saved);
    EXPECT_EQ(CustomVar::getGPlayUsername(), saved) << "the lobby's name is the offline name";
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_FALSE(m->frozen);
    EXPECT_TRUE(m->mainMenu->isEnabled());
    EXPECT_FLOAT_EQ(m->getPositionY(), 0);
}

// The panel can be left just by confirming a name. Back and three menu buttons are tried in turn,
// each with enough time for a dialog or scene change to show itself.
TEST_F(Menu, ButtonsAndBackDoNothingWhileThePanelIsOpen) {
    launchToMenu();
    SceneMenu* m = layer<SceneMenu>();
    ASSERT_TRUE(panelOpen());
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    EXPECT_TRUE(panelOpen()) << "Back is ignored while the panel is open";
    EXPECT_EQ(LumoGUI::STATE, 1);
    EXPECT_EQ(m->getChildByName("exit"), nullptr);
    for (eng::MenuItem* b : {m->buttonPlay, m->buttonSetting, m->buttonInfo}) {
        tapNode(b);
        runner_.advance(0.6);
    }
    EXPECT_EQ(m->getChildByName("settings"), nullptr);
    EXPECT_EQ(m->getChildByName("info"), nullptr);
    // Compares with the pointer taken at the start, so a newly built menu would not pass for the
    // same one.
    EXPECT_EQ(layer<SceneMenu>(), m) << "Play does not leave before a name exists";
}

TEST_F(Menu, LaterVisitsSkipTheIntroAndThePanel) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->frozen) << "interactive 0.5 s after it is shown";
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(m->nameLabel->getString(), "Ana_123");
    // The middle of the 1366 wide window: a 1024 wide area has a margin of (1366 - 1024) / 2 =
    // 171, and half of its width is 512, together 683.
    EXPECT_FLOAT_EQ(m->buttonPlay->getPositionX(), 171 + 512);
}

TEST_F(Menu, BackOpensTheExitDialogAndBackAgainClosesIt) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    runner_.pressKey(eng::KeyCode::Back);
    ASSERT_NE(m->getChildByName("exit"), nullptr);
    // The dialog is a child at once, and the Play button and logo are hidden in the same step, but
    // STATE reaches 1 only after the switch. The second Back is sent after that.
    EXPECT_EQ(LumoGUI::STATE, 99);
    EXPECT_FALSE(m->buttonPlay->isVisible());
    EXPECT_FALSE(m->playShadow->isVisible());
    EXPECT_FALSE(m->logo->isVisible());
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 1);
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_EQ(m->getChildByName("exit"), nullptr);
    EXPECT_TRUE(m->buttonPlay->isVisible());
    EXPECT_TRUE(m->logo->isVisible());
    EXPECT_TRUE(m->mainMenu->isEnabled());
}

TEST_F(Menu, DialogButtonsWaitForTheSwitchAndForTheOpenDialog) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    tapNode(m->buttonInfo);
    ASSERT_NE(m->getChildByName("info"), nullptr);
    // A tap during the switch is dropped, not kept for later: once the switch is over, STATE is 3
    // for the info dialog and no settings have appeared.
    tapNode(m->buttonSetting);  // within the 0.5 s switch
    runner_.advance(0.6);
    EXPECT_EQ(m->getChildByName("settings"), nullptr);
    EXPECT_EQ(LumoGUI::STATE, 3);
    tapNode(m->buttonSetting);  // the info dialog is open
    runner_.advance(0.6);
    EXPECT_EQ(m->getChildByName("settings"), nullptr);
    runner_.pressKey(eng::KeyCode::Back);  // Back closes the open dialog
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 0);
    // The same button that was ignored twice works now that STATE is back at 0, so it was the
    // state that held it back.
    tapNode(m->buttonSetting);
    runner_.advance(0.6);
    EXPECT_NE(m->getChildByName("settings"), nullptr);
    EXPECT_EQ(LumoGUI::STATE, 2);
}

TEST_F(Menu, TheEffectsToggleClicksOnlyWhenItTurnsEffectsOn) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    tapNode(m->buttonSetting);
    runner_.advance(0.6);
    eng::Node* toggle = runner_.findByName("buttonSfx");
    ASSERT_NE(toggle, nullptr);
    const struct {
        bool effectsAfter;
        size_t clicks;
    } steps[] = {{false, 0}, {true, 1}};
    for (const auto& step : steps) {
        // Cleared before each tap, so the count covers that tap alone and not the one that opened
        // the settings.
        runner_.audio().clearCalls();
        tapNode(toggle);
        EXPECT_EQ(LumoAudio::isEffectsEnabled(), step.effectsAfter);
        EXPECT_EQ(runner_.audio().playCount("sfx/touch.ogg"), step.clicks) << "effects now " << step.effectsAfter;
    }
}

TEST_F(Menu, ACharacterTappedTwiceInTwoSecondsAnswersOnce) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    runner_.advance(0.3);  // the characters have grown
    eng::SkeletonNode* rira = m->momon[1];
    ASSERT_EQ(rira->getTag(), 1);
    eng::Rect box = rira->getBoundingBox();
    const eng::Vec2 middle = box.origin + eng::Vec2(box.size.width / 2, box.size.height / 2);
    // An answer may be either of two recordings, so both are added up.
    auto voices = [this] {
        return runner_.audio().playCount("sfx/monster_2A.ogg") + runner_.audio().playCount("sfx/monster_2B.ogg");
    };
    runner_.tap(middle);
    EXPECT_EQ(rira->getTag(), 9);
    runner_.advance(1);
    runner_.tap(middle);
    EXPECT_EQ(voices(), 1u);
    // This is 2.1 s after the first tap but 1.1 s after the second. Being idle here shows that the
    // ignored tap did not start the two seconds again.
    runner_.advance(1.1);
    EXPECT_EQ(rira->getTag(), 1) << "idle again after 2 s";
    runner_.tap(middle);
    EXPECT_EQ(voices(), 2u);
}

TEST_F(Menu, TheExitButtonUnloadsTheMainPacksAndEndsTheLoop) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    tapNode(button("DialogExit/ButtonExit.png"));
    // Checked without advancing the clock: the tap itself has to end the loop, freeze the menu and
    // unload both packs.
    EXPECT_TRUE(eng::Director::get().isEnded());
    EXPECT_TRUE(m->frozen);
    for (const char* pack : {"tpack/Wendlo-0.plist", "tpack/Wendlo-1.plist"})
        EXPECT_FALSE(eng::SpriteFrameCache::shared().isPackLoaded(pack)) << pack;
}

// The count goes up each time the menu opens: 1 after launch, and 2 after going to the play-mode
// choice and back.
TEST_F(Menu, PlayLeadsToThePlayModeChoiceAndTheMenuCountsItsOpenings) {
    SceneMenu* m = laterVisit();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GlobalVar::interstitialCounter, 1);
    tapNode(m->buttonPlay);
    ASSERT_TRUE(runUntil([this] { return layer<DialogPlaySelects>() != nullptr; }, 1));
    runner_.advance(0.6);
    tapNode(layer<DialogPlaySelects>()->buttonBack);
    ASSERT_TRUE(runUntil([this] { return layer<SceneMenu>() != nullptr; }, 1));
    EXPECT_EQ(GlobalVar::interstitialCounter, 2);
}

}  // namespace
