// The game played with the keyboard alone, as the desktop keyboard sends its keys: a whole offline
// match from the first-run name to the result, and every dialog and menu walked with Tab, the
// arrows and Enter while the focus ring shows where the focus is.
#include "tests/app/AppFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Menu.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "game/kit/FocusRing.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoScene.h"

namespace {

using apptest::AppFixture;
using eng::KeyCode;

// Every key goes in through one helper, and the focus is read back from the ring of the scene on
// stage, so the tests see what a player at a keyboard would. The helpers accept a missing scene:
// the ring, the focused node and the name then come back as null or "none", and a test fails on
// its own check instead of crashing.
class Keyboard : public AppFixture {
protected:
    void key(KeyCode k) { runner_.pressKeyboardKey(k); }
    LumoScene* screen() const { return layer<LumoScene>(); }
    focus::Ring* ring() const { return screen() ? screen()->focusRing() : nullptr; }
    eng::Node* focused() const { return ring() ? ring()->focused() : nullptr; }

    /// What has the focus: a button or picture by its frame, a field as "field", else its name.
    std::string focusName() const {
        const eng::Node* n = focused();
        if (!n) return "none";
        // A menu button is looked through to its normal image, so that buttons and plain pictures
        // are both named by their sprite frame.
        if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(n)) n = item->getNormalImage();
        // A sprite without a frame falls through to the node's own name, as do nodes that are
        // neither sprite nor field.
        if (auto* s = dynamic_cast<const eng::Sprite*>(n); s && s->getSpriteFrame()) return s->getSpriteFrame()->name;
        if (dynamic_cast<const eng::TextField*>(n)) return "field";
        return n->getName();
    }
    /// Tab until `name` has the focus (at most once round the screen).
    void tabTo(const std::string& name) {
        // The focus is compared before each press, so no key is sent when the control already has
        // it. Thirty presses bound the search. The ASSERT leaves just this helper, and the calling
        // test runs on after a failure.
        for (int i = 0; i < 30 && focusName() != name; ++i) key(KeyCode::Tab);
        ASSERT_EQ(focusName(), name) << "reachable by Tab";
    }
    // Compares the node itself, because a frame name such as "PanelPlayer.png" does not tell which
    // seat it belongs to.
    void tabToNode(const eng::Node* node) {
        for (int i = 0; i < 30 && focused() != node; ++i) key(KeyCode::Tab);
        ASSERT_EQ(focused(), node) << "reachable by Tab";
    }
    /// The scene is waiting for input: not frozen, no dialog opening or closing, no fade running.
    bool settled() const {
        // The null check has to come first, as the scene is read right after it. STATE is 99 while
        // a dialog opens or closes, and a key sent then could be lost.
        return screen() && !screen()->frozen && LumoGUI::STATE != 99 && !eng::Director::get().getInput().isBlocked();
    }
    // Returns null when the wanted layer is not on stage at the end. The result of the wait itself
    // is dropped, so a caller has to check the pointer, and after a timeout a non-null layer may
    // still be unsettled.
    template <class T>
    T* waitFor(double limit = 3) {
        runUntil([this] { return layer<T>() != nullptr && settled(); }, limit, 0.05);
        runner_.advance(0.2);
        return layer<T>();
    }
    /// Quads the ring adds to the frame (its outline is many small untextured quads).
    size_t ringQuads() const {
        // The ring is drawn alone into a fresh list, so the count holds nothing of the scene.
        // Without a ring it is 0, the same as for a ring that is hidden.
        eng::DrawList list;
        if (ring()) ring()->draw(list, eng::Transform::identity());
        return list.commands.size();
    }
};

// Plays seat 0 by keys while seat 1, a computer, plays by itself. Enter changes its meaning with
// the focus on the way: it opens the name field, closes it, presses buttons, turns signs, rolls
// the die and confirms a pawn.
TEST_F(Keyboard, AWholeOfflineMatchFromTheFirstNameToTheResult) {
    launchToMenu();
    ASSERT_EQ(LumoGUI::STATE, 1) << "the first-run name panel";
    EXPECT_EQ(focusName(), "field");
    EXPECT_EQ(ringQuads(), 0u) << "no ring before a key is used";
    key(KeyCode::Enter);  // opens the field
    auto* field = dynamic_cast<eng::TextField*>(focused());
    ASSERT_TRUE(field && field->isAttached());
    runner_.typeText("Kira");
    key(KeyCode::Enter);  // done
    EXPECT_FALSE(field->isAttached());
    EXPECT_GT(ringQuads(), 0u) << "the ring shows once the keyboard is used";
    key(KeyCode::Tab);
    EXPECT_EQ(focusName(), "DialogEnterPlayerName/ButtonCheck.png");
    key(KeyCode::Enter);
    ASSERT_TRUE(CustomVar::hasSavedOfflineName());
    // Compares just the typed name and the underscore, since a number that differs from run to run
    // follows them.
    EXPECT_EQ(CustomVar::getSavedOfflineName().substr(0, 5), "Kira_");

    runner_.advance(0.1);
    EXPECT_EQ(focusName(), "SceneMenu/ButtonPlay.png") << "Play has the focus first";
    key(KeyCode::Enter);
    ASSERT_NE(waitFor<DialogPlaySelects>(), nullptr);
    EXPECT_EQ(focusName(), "DialogPlaySelects/ButtonNewGame.png");
    key(KeyCode::Enter);
    SceneSelectPlayer* select = waitFor<SceneSelectPlayer>(4);
    ASSERT_NE(select, nullptr);
    // The wait above can end while the poles are still growing, so this one holds the keys back
    // until pole 1 has its full size.
    runUntil([&] { return select->poles[1]->getScale() == 1; }, 3, 0.05);

    // Seat 0 a person (two turns of its sign), seat 1 the computer (one), then Go.
    for (auto [seat, turns] : {std::pair{0, 2}, std::pair{1, 1}}) {
        // Each Enter turns the sign one step further: one turn gives tag 2, the computer, and two
        // give tag 3, the person. The tags are checked below, before Go.
        for (int i = 0; i < turns; ++i) {
            for (int t = 0; t < 30 && focused() != select->signs[seat]; ++t) key(KeyCode::Tab);
            ASSERT_EQ(focused(), select->signs[seat]);
            key(KeyCode::Enter);
            runner_.advance(0.4);
        }
    }
    EXPECT_EQ(select->signTexts[0]->getTag(), 3);
    EXPECT_EQ(select->signTexts[1]->getTag(), 2);
    tabTo("ButtonGo.png");
    key(KeyCode::Enter);
    ScenePlayOff* match = waitFor<ScenePlayOff>();
    ASSERT_NE(match, nullptr);

    // The person rolls with Space or Enter and picks with a number or the arrows and Enter; P and
    // Escape pause, Enter on Resume and P resume.
    int rolls = 0, byNumber = 0, byArrows = 0, pauses = 0;
    // Allows up to three hours of game time in steps of 0.1 s and ends early when the result
    // dialog sets STATE to 3. Each pass sends the keys for at most one decision, then lets the
    // game run on.
    for (double t = 0; t < 3 * 3600 && LumoGUI::STATE != 3; t += 0.1) {
        runner_.advance(0.1);
        match = layer<ScenePlayOff>();
        ASSERT_NE(match, nullptr);
        // Keys are due just when the person can act. The step is skipped during a fade, under a
        // dialog, in the computer's turn and while a pawn is moving.
        if (!settled() || LumoGUI::STATE != 0 || match->currentPlayer() != 0 || match->isMoveRunning()) continue;
        if (match->stateSpin == 0) {
            // Pauses when 10, 35, 60 and so on rolls have been made. The counter goes up in the
            // same pass, so one value cannot pause twice. The first pause uses P and then Enter on
            // Resume, the second Escape and then P, which is why at least two pauses are required
            // at the end.
            if (rolls % 25 == 10) {
                key(pauses % 2 ? KeyCode::Escape : KeyCode::P);
                runner_.advance(0.6);
                ASSERT_EQ(LumoGUI::STATE, 1) << "paused";
                EXPECT_EQ(focusName(), "DialogPause/ButtonResume.png");
                key(pauses % 2 ? KeyCode::P : KeyCode::Enter);
                runner_.advance(0.6);
                ASSERT_EQ(LumoGUI::STATE, 0) << "resumed";
                ++pauses;
            }
            ++rolls;
            // Odd rolls start with Space and even ones with Enter, and the press while the die
            // rolls uses the other key. Roll 11, for example, is Space and then Enter.
            key(rolls % 2 ? KeyCode::Space : KeyCode::Enter);
        } else if (match->stateSpin == 1) {
            EXPECT_EQ(focused(), match->rollButton) << "the die has the focus while it rolls";
            key(rolls % 2 ? KeyCode::Enter : KeyCode::Space);
        } else if (match->choosing().count >= 2) {
            // Held as a copy, so the choice can still be checked against the offer after a key has
            // changed the match. A count of two or more also means the search for the first
            // offered pawn ends within the array.
            const rules::Movable offer = match->choosing();
            int first = 0;
            while (!offer.pawn[first]) ++first;
            // Number and arrow picks take turns: a sum of 0 picks by number, 1 by arrow, 2 by
            // number again.
            if ((byNumber + byArrows) % 2 == 0) {
                ++byNumber;
                // Counts up from the key for 1, so pawn index 2 is picked with the key 3. The
                // number starts the move at once, without Enter.
                key(KeyCode(int(KeyCode::Num1) + first));
                EXPECT_TRUE(match->isMoveRunning()) << "pawn " << first + 1 << " moves";
                continue;
            }
            // The focus is on one of the offered pawns; an arrow moves it to another of them.
            eng::Node* before = focused();
            // From the first offered pawn the arrow points right, from a later one left. With
            // pawns 1 and 3 on offer, Right leaves pawn 1 and Left leaves pawn 3.
            key(before == match->players[0].pawns[first] ? KeyCode::Right : KeyCode::Left);
            eng::Node* after = focused();
            EXPECT_NE(after, before);
            // Turns the focused node back into a pawn index. It stays -1 when the focus has left
            // the pawns, and the ASSERT stops there before the index is used.
            int chosen = -1;
            for (int k = 0; k < 4; ++k)
                if (after == match->players[0].pawns[k]) chosen = k;
            ASSERT_GE(chosen, 0) << "the focus stays on the pawns";
            EXPECT_TRUE(offer.pawn[chosen]) << "only pawns that may move are offered";
            ++byArrows;
            key(KeyCode::Enter);
            EXPECT_TRUE(match->isMoveRunning());
        }
    }
    // Tells a finished match from one that ran out of time, as the loop ends in both cases.
    ASSERT_EQ(LumoGUI::STATE, 3) << "the match has a winner";
    EXPECT_TRUE(match->gameOver());
    EXPECT_GT(rolls, 20);
    EXPECT_GT(byNumber, 0);
    EXPECT_GT(byArrows, 0);
    EXPECT_GE(pauses, 2);

    runner_.advance(0.6);
    EXPECT_EQ(focusName(), "DialogResult/ButtonDone.png");
    key(KeyCode::Enter);
    ASSERT_NE(waitFor<SceneMenu>(), nullptr) << "Done leads home";
}

// Each dialog and menu: the control that has the focus first, where Tab and the arrows take it,
// and what Enter on the last one does. Cases run in order through one visit of the game.
TEST_F(Keyboard, EveryDialogAndMenuMovesTheFocusAndPressesIt) {
    // With a name already saved the first-run panel stays away, and the walk begins on the bare
    // menu.
    CustomVar::saveOfflineName("Kira_123");
    launchToMenu();
    runner_.advance(0.5);
    struct Step {
        KeyCode key;
        const char* focus;  // afterwards
    };
    // One stop of the walk: open it, check the first focus, send the steps and compare the focus
    // after each, then press Enter and ask whether the press had its effect.
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* first;
        std::vector<Step> steps;
        std::function<bool()> pressed;  // after Enter on the last focus and 0.6 s
    };
    auto onMenu = [this] { return layer<SceneMenu>() && LumoGUI::STATE == 0; };
    // Each case starts where the Enter of the one before left the game, so they cannot be
    // reordered or run alone. An empty open means that Enter already brought up the dialog. STATE
    // numbers belong to a scene: 2 is the settings in the menu but the replay question in a match.
    const Case cases[] = {
        {"menu, shown by a first Tab that does not move", [this] { key(KeyCode::Tab); }, "SceneMenu/ButtonPlay.png",
         {{KeyCode::Down, "SceneMenu/ButtonInfo.png"}, {KeyCode::Left, "SceneMenu/ButtonSetting.png"},
          {KeyCode::Right, "SceneMenu/ButtonInfo.png"}, {KeyCode::Tab, "ButtonRate.png"}},
         [] { return LumoGUI::STATE == 0; }},
        {"settings", [this] { tabTo("SceneMenu/ButtonSetting.png"); key(KeyCode::Enter); }, "buttonMusic",
         {{KeyCode::Down, "buttonSfx"}, {KeyCode::Up, "buttonMusic"}},
         [] { return !LumoAudio::isMusicEnabled() && LumoGUI::STATE == 2; }},
        {"settings closed", [this] { key(KeyCode::Enter); }, "buttonMusic",
         {{KeyCode::Tab, "buttonSfx"}, {KeyCode::Tab, "ButtonClose.png"}}, onMenu},
        {"info", [this] { tabTo("SceneMenu/ButtonInfo.png"); key(KeyCode::Enter); }, "ButtonClose.png",
         {{KeyCode::Left, "ButtonRate.png"}, {KeyCode::Down, "DialogInfo/ButtonMore.png"},
          {KeyCode::Down, "DialogInfo/ButtonMail.png"}, {KeyCode::Up, "DialogInfo/ButtonMore.png"},
          {KeyCode::Right, "ButtonClose.png"}},
         onMenu},
        {"exit, opened by Escape", [this] { key(KeyCode::Escape); }, "ButtonClose.png",
         {{KeyCode::Left, "DialogExit/ButtonReview.png"}, {KeyCode::Right, "ButtonClose.png"}}, onMenu},
        {"play-mode choice", [this] { tabTo("SceneMenu/ButtonPlay.png"); key(KeyCode::Enter); waitFor<DialogPlaySelects>(); },
         "DialogPlaySelects/ButtonNewGame.png",
         {{KeyCode::Down, "DialogPlaySelects/ButtonLoadGame.png"}, {KeyCode::Right, "DialogPlaySelects/ButtonCreateRoom.png"},
          {KeyCode::Up, "DialogPlaySelects/ButtonJoinRoom.png"}, {KeyCode::Left, "DialogPlaySelects/ButtonNewGame.png"},
          {KeyCode::Down, "DialogPlaySelects/ButtonLoadGame.png"}},
         [this] { return toastShown("No saved game exist"); }},
        {"room creation", [this] { tabTo("DialogPlaySelects/ButtonCreateRoom.png"); key(KeyCode::Enter); }, "field",
         {{KeyCode::Tab, "DialogCreateRoom/ButtonCreateRoom.png"}, {KeyCode::Tab, "ButtonBack.png"},
          {KeyCode::Up, "field"}, {KeyCode::Tab, "DialogCreateRoom/ButtonCreateRoom.png"}},
         [this] { return toastShown("Require at least four characters"); }},
        {"player selection",
         [this] {
             // The Enter before this was refused for an empty room name, so the creation view is
             // still open and has to be left first.
             key(KeyCode::Escape);  // back to the choice
             runner_.advance(0.6);
             tabTo("DialogPlaySelects/ButtonNewGame.png");
             key(KeyCode::Enter);
             waitFor<SceneSelectPlayer>(4);
             runner_.advance(1);
         },
         "ButtonGo.png",
         {{KeyCode::Left, "PanelPlayer.png"}, {KeyCode::Right, "ButtonGo.png"}, {KeyCode::Tab, "PanelPlayer.png"},
          {KeyCode::Left, "ButtonBack.png"}, {KeyCode::Right, "PanelPlayer.png"}},
         [this] { return layer<SceneSelectPlayer>()->signTexts[0]->getTag() == 2; }},
        {"name dialog",
         [this] {
             // Seat 0 has a name plate to reach because the case before turned its sign to the
             // computer.
             tabToNode(layer<SceneSelectPlayer>()->namePlates[0]);
             key(KeyCode::Enter);
         },
         "field", {{KeyCode::Tab, "ButtonBack.png"}, {KeyCode::Tab, "DialogEnterPlayerName/ButtonCheck.png"}},
         [this] { return LumoGUI::STATE == 0 && layer<SceneSelectPlayer>()->nameLabels[0]->getString() == "Player_1"; }},
        {"pause",
         [this] {
             // Seat 0 was set to the computer two cases earlier. Turning this sign once gives the
             // match its second computer seat before Go.
             tabToNode(layer<SceneSelectPlayer>()->signs[1]);
             key(KeyCode::Enter);
             runner_.advance(0.5);
             tabTo("ButtonGo.png");
             key(KeyCode::Enter);
             waitFor<ScenePlayOff>();
             // Gives the match up to five more seconds to settle, since P is meant to arrive when
             // no fade or dialog is in the way.
             runUntil([this] { return settled(); }, 5, 0.05);
             key(KeyCode::P);
         },
         "DialogPause/ButtonResume.png",
         {{KeyCode::Left, "DialogPause/ButtonReplay.png"}, {KeyCode::Left, "DialogPause/ButtonHome.png"},
          {KeyCode::Tab, "DialogPause/ButtonReplay.png"}},
         [] { return LumoGUI::STATE == 2; }},
        {"replay", [] {}, "DialogReplay/ButtonNo.png",
         {{KeyCode::Left, "DialogReplay/ButtonYes.png"}, {KeyCode::Right, "DialogReplay/ButtonNo.png"}},
         [] { return LumoGUI::STATE == 1; }},
        {"pause again", [] {}, "DialogPause/ButtonResume.png",
         {{KeyCode::Tab, "DialogPause/ButtonRolls.png"}, {KeyCode::Tab, "DialogPause/ButtonSave.png"}},
         [this] { return toastShown("Game has been saved") && LumoGUI::STATE == 1; }},
        {"to the roll record", [] {}, "DialogPause/ButtonSave.png", {{KeyCode::Down, "DialogPause/ButtonRolls.png"}},
         [] { return LumoGUI::STATE == 4; }},
        {"roll record", [] {}, "ButtonBack.png", {{KeyCode::Tab, "ButtonBack.png"}}, [] { return LumoGUI::STATE == 1; }},
    };
    for (const Case& c : cases) {
        c.open();
        // Longer than the half second a dialog takes to open, so the first focus is read on the
        // finished dialog.
        runner_.advance(0.6);
        EXPECT_EQ(focusName(), c.first) << c.name << ": first focus";
        for (const Step& s : c.steps) {
            // No time passes between the key and the check: the focus has to move at once.
            key(s.key);
            EXPECT_EQ(focusName(), s.focus) << c.name;
        }
        EXPECT_GT(ringQuads(), 0u) << c.name << ": the ring shows";
        // Presses whatever the last step focused, which also sets the stage for the next case. The
        // checks do not stop the loop, so after one failure the later ones may just be its
        // consequences.
        key(KeyCode::Enter);
        runner_.advance(0.6);
        EXPECT_TRUE(c.pressed()) << c.name << ": Enter pressed " << focusName();
    }
}

}  // namespace
