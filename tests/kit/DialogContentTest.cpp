// What each standard dialog holds: its parts in order, the settings toggles over the stored
// switches, the restricted pause, the winner's name and character, and the stars.
#include <set>

#include "tests/kit/DialogFixture.h"
#include "engine/Layer.h"

namespace kit_test {
namespace {

using DialogContentTest = DialogTest;

// Opens the game's dialogs on a test layer, moves the runner's clock forward and compares the node
// tree with tables of expected parts, positions and states. Parts are identified by the text
// describe() gives, listed here in child order; a null node gives an empty list, so a missing menu
// fails a comparison instead of crashing. Tests that go through layer_->open() or openFully()
// close the dialog and wait 0.55 s before opening another, while those that call LumoGUI directly
// remove the node themselves. The dialogs read shared state (the stored switches, the CustomVar
// names and the GlobalVar window size), so a case sets it before the dialog is built.
std::vector<std::string> describeChildren(const eng::Node* node) {
    std::vector<std::string> out;
    if (node)
        for (const auto& c : node->getChildren()) out.push_back(describe(*c));
    return out;
}

TEST_F(DialogContentTest, PartsInOrderWithTheirDim) {
    using V = std::vector<std::string>;
    // One row per dialog, checked in three moments: just after opening, 0.3 s later and 0.6 s
    // later.
    struct Case {
        int dialog;
        // Three patterns on the 0 to 255 scale: 0 to 155 fades in, 120 to 120 is dark at once, and
        // 0 to 0 does not darken the scene.
        int startAlpha, alphaAfter;  // the dim layer at once and 0.25 s later
        // The parts are the direct children of the dim layer, with the menu as one entry; the
        // buttons are the children of that menu.
        V parts, buttons;
        // The menu's local z order, which decides whether it is drawn above siblings regardless of
        // the order they were added in.
        int menuZ;
    } cases[] = {
        {kSettings, 0, 155,
         {"PanelDialogKecil.png", "label Music", "label Sound Effect", "DialogSettings/TextSettings.png", "menu pMenu"},
         {"toggle buttonMusic", "toggle buttonSfx", "ButtonClose.png"}, 0},
        {kInfo, 120, 120,
         {"PanelDialogKecil.png", "DialogInfo/PanelInfo.png", "DialogInfo/PanelInfo.png", "DialogInfo/PanelInfo.png",
          "DialogInfo/TextWebsite.png", "DialogInfo/TextCreadit.png", "DialogInfo/TextRate.png",
          "DialogInfo/TextMore.png", "DialogInfo/TextMail.png", "DialogInfo/TitleInfo.png", "menu pMenu"},
         {"ButtonClose.png", "ButtonRate.png", "DialogInfo/ButtonMore.png", "DialogInfo/ButtonMail.png",
          "DialogInfo/LogoTarvo.png"}, 0},
        {kExit, 120, 120, {"PanelDialogKecil.png", "DialogExit/TextExit.png", "TitleGame.png", "menu pMenu"},
         {"DialogExit/ButtonExit.png", "DialogExit/ButtonReview.png", "ButtonClose.png"}, 0},
        {kSelects, 0, 0,
         {"PanelDialogKecil.png", "PanelDialogKecil.png", "DialogPlaySelects/TitlePlaySelect.png",
          "DialogPlaySelects/TitlePlayOffline.png", "TitlePlayWifi.png", "menu pMenu"},
         {"DialogPlaySelects/ButtonNewGame.png", "DialogPlaySelects/ButtonLoadGame.png",
          "DialogPlaySelects/ButtonJoinRoom.png", "DialogPlaySelects/ButtonCreateRoom.png"}, 0},
        {kPause, 0, 155,
         {"PanelDialogKecil.png", "DialogPause/TextSave.png", "DialogPause/TextHome.png", "DialogPause/TextReplay.png",
          "DialogPause/TextResume.png", "DialogPause/TitlePause.png", "menu pMenu"},
         {"DialogPause/ButtonSave.png", "DialogPause/ButtonHome.png", "DialogPause/ButtonReplay.png",
          "DialogPause/ButtonResume.png", "DialogPause/ButtonRolls.png"}, 101},
        {kReplay, 0, 155, {"PanelDialogKecil.png", "DialogReplay/TextReplay.png", "DialogReplay/TitleReplay.png", "menu pMenu"},
         {"DialogReplay/ButtonYes.png", "DialogReplay/ButtonNo.png"}, 101},
        {kResult, 0, 155,
         {"DialogResult/Glow.png", "PanelRoom.png", "skeleton spine/Rodo.png", "DialogResult/TitleWinner.png", "menu pMenu"},
         {"DialogResult/ButtonDone.png"}, 101},
        {kRolls, 0, 155,
         {"PanelDialogBesar.png", "label times each face came up", "label latest rolls, newest last",
          "DialogRolls/PanelSeat.png", "DialogRolls/PanelSeat.png", "DialogRolls/TitleRolls.png", "menu pMenu"},
         {"ButtonBack.png"}, 101},
    };
    for (const Case& c : cases) {
        const char* name = dialogName(c.dialog);
        // Stops on failure, because a dialog that did not open would make every later row
        // misleading.
        ASSERT_TRUE(layer_->open(c.dialog)) << name;
        // The dialog node is the dim layer itself, with the panel and the menu as its children.
        auto* dim = dynamic_cast<eng::LayerColor*>(dialog(c.dialog));
        ASSERT_TRUE(dim) << name;
        EXPECT_EQ(dim->getOpacity(), c.startAlpha) << name;
        EXPECT_EQ(dim->getColor(), (eng::Color3B{0, 0, 0})) << name;
        // With cascading on, an alpha of 155 would draw the panel at about 61% as well (155 /
        // 255).
        EXPECT_FALSE(dim->isCascadeOpacityEnabled()) << name << ": the dim must not fade the panel";
        // Compares the order as well as the content, since siblings with equal z are drawn in the
        // order they were added.
        EXPECT_EQ(describeChildren(dim), c.parts) << name;
        EXPECT_EQ(describeChildren(dialogMenu(c.dialog)), c.buttons) << name;
        EXPECT_EQ(dialogMenu(c.dialog)->getLocalZOrder(), c.menuZ) << name;
        EXPECT_EQ(dialogMenu(c.dialog)->getPosition(), eng::Vec2(0, 0)) << name;
        // Buttons start at scale 0 and grow into view. The logo is the exception: it starts
        // enlarged at 1.3 and shrinks to 1.
        for (const auto& b : dialogMenu(c.dialog)->getChildren())
            EXPECT_EQ(b->getScaleX(), describe(*b) == "DialogInfo/LogoTarvo.png" ? 1.3f : 0.0f) << name << " " << describe(*b);
        // Goes slightly past the 0.25 s fade, so the final alpha is read.
        runner().advance(0.3);
        EXPECT_EQ(dim->getOpacity(), c.alphaAfter) << name;
        // Now 0.6 s after opening, when the pop has settled: ButtonRate.png rests at 0.9, the
        // other buttons at 1.
        runner().advance(0.3);
        for (const auto& b : dialogMenu(c.dialog)->getChildren())
            EXPECT_NEAR(b->getScaleX(), describe(*b) == "ButtonRate.png" ? 0.9f : 1.0f, 1e-4)
                << name << " " << describe(*b) << " popped";
        layer_->close();
        // Lets the closing animation finish; the next dialog is opened only once LumoGUI::STATE is
        // back to 0.
        runner().advance(0.55);
        ASSERT_EQ(LumoGUI::STATE, 0) << name;
    }
}

// A title is placed at its starting point but hidden, appears after a short wait and then falls to
// its resting place.
TEST_F(DialogContentTest, TitlesDropIntoPlace) {
    struct Case {
        int dialog;
        const char* title;
        // Design coordinates, to which GlobalVar::relativeSize is added for the current window.
        float x, y;     // where it starts (shifted)
        // Settings, for example, starts at 630 and must rest at 630 - 150 = 480.
        float drop;     // how far it moves down
        float visibleAt;  // when it shows
    } cases[] = {
        {kSettings, "DialogSettings/TextSettings.png", 512, 630, 150, 0.15f},
        {kInfo, "DialogInfo/TitleInfo.png", 512, 623, 100, 0.25f},
        {kExit, "TitleGame.png", 512, 625, 100, 0.25f},
        {kSelects, "DialogPlaySelects/TitlePlaySelect.png", 511, 787, 100, 0.25f},
        {kPause, "DialogPause/TitlePause.png", 513, 596, 100, 0.15f},
        {kReplay, "DialogReplay/TitleReplay.png", 514, 614, 100, 0.15f},
        {kRolls, "DialogRolls/TitleRolls.png", 512, 696, 100, 0.15f},  // two rows
    };
    for (const Case& c : cases) {
        const char* name = dialogName(c.dialog);
        ASSERT_TRUE(layer_->open(c.dialog)) << name;
        eng::Node* title = nullptr;
        // Searched by description because the title's index differs from dialog to dialog.
        for (const auto& child : dialog(c.dialog)->getChildren())
            if (describe(*child) == c.title) title = child.get();
        ASSERT_TRUE(title) << name;
        EXPECT_FALSE(title->isVisible()) << name;
        EXPECT_EQ(title->getPosition(), eng::Vec2(c.x, c.y) + GlobalVar::relativeSize) << name;
        // Samples 0.02 s on either side of the expected moment: for a wait of 0.15 s, hidden at
        // 0.13 s and visible at 0.17 s.
        runner().advance(c.visibleAt - 0.02);
        EXPECT_FALSE(title->isVisible()) << name << " before its wait ends";
        runner().advance(0.04);
        EXPECT_TRUE(title->isVisible()) << name;
        // Leaves enough time for both the fall and the small jump after it, so the resting
        // position is measured.
        runner().advance(1.2);
        EXPECT_NEAR(title->getPositionX(), c.x + GlobalVar::relativeSize.x, 1e-3) << name;
        EXPECT_NEAR(title->getPositionY(), c.y - c.drop, 1e-3) << name << " after the drop and its jump";
        layer_->close();
        runner().advance(0.55);
    }
}

// Tries all four combinations, so a toggle wired to the other switch would fail.
TEST_F(DialogContentTest, SettingsTogglesStartInTheStoredState) {
    struct Case {
        bool music, effects;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        // Stored before the dialog is built, which is when the toggles take their starting
        // position.
        eng::sharedStore().setBool("MUSIC", c.music);
        eng::sharedStore().setBool("EFFECTS", c.effects);
        // Built directly, without callbacks, as only the starting state matters here.
        LumoGUI::showSettings(layer_, 100, nullptr, nullptr, nullptr);
        auto* music = dynamic_cast<eng::MenuItemToggle*>(item(kSettings, "buttonMusic"));
        auto* effects = dynamic_cast<eng::MenuItemToggle*>(item(kSettings, "buttonSfx"));
        // The casts give null when the item is missing or is no toggle, so this guards the uses
        // below.
        ASSERT_TRUE(music && effects);
        const std::string what = std::string("music ") + (c.music ? "on" : "off") + ", effects " + (c.effects ? "on" : "off");
        // Index 0 is the "on" picture and index 1 the "off" one, so a stored true must select 0.
        EXPECT_EQ(music->getSelectedIndex(), c.music ? 0u : 1u) << what;
        EXPECT_EQ(effects->getSelectedIndex(), c.effects ? 0u : 1u) << what;
        EXPECT_EQ(describe(*music->getSelectedItem()),
                  c.music ? "DialogSettings/ToogleOn.png" : "DialogSettings/ToogleOff.png") << what;
        // Takes the dialog off at once, with no closing animation to wait for.
        layer_->removeChild(dialog(kSettings));
    }
}

TEST_F(DialogContentTest, SettingsTogglesPersistAcrossARestartAndSilenceThePlayer) {
    const std::string path = (dir_ / "store.db").string();
    // A store backed by a file, so that opening the path again can stand for a restart.
    eng::setSharedStore(eng::Store::open(path));
    LumoAudio::playMainTheme();
    // Looped, so the effect is still playing when its switch is turned off and its stopping can be
    // seen.
    const int loop = LumoAudio::playEffect("sfx/touch", true);
    openFully(kSettings);
    auto* music = dynamic_cast<eng::MenuItemToggle*>(item(kSettings, "buttonMusic"));
    auto* effects = dynamic_cast<eng::MenuItemToggle*>(item(kSettings, "buttonSfx"));
    ASSERT_TRUE(music && effects);

    // A toggle's position is relative to its menu, while a tap needs window coordinates.
    runner().tap(music->getParent()->convertToWorldSpace(music->getPosition()));
    EXPECT_EQ(music->getSelectedIndex(), 1u);
    EXPECT_FALSE(LumoAudio::isBackgroundMusicPlaying());
    runner().tap(effects->getParent()->convertToWorldSpace(effects->getPosition()));
    EXPECT_EQ(effects->getSelectedIndex(), 1u);
    // Each toggle must report to its own callback, once, in the order tapped.
    EXPECT_EQ(layer_->fired, (std::vector<std::string>{"music", "effects"}));
    // Turning a switch off must also stop what is already playing, not just block later sounds.
    auto live = audio().liveIds();
    EXPECT_TRUE(live.empty()) << "theme and effect stopped, " << live.size() << " sounds left (effect id " << loop << ")";

    // A restart of the store: the switches read back off, and the dialog opens showing them off.
    layer_->close();
    runner().advance(0.55);
    // A new Store on the same path knows only what was written to the file, so the checks below
    // cannot pass on values kept in memory.
    eng::setSharedStore(eng::Store::open(path));
    EXPECT_FALSE(LumoAudio::isMusicEnabled());
    EXPECT_FALSE(LumoAudio::isEffectsEnabled());
    openFully(kSettings);
    // Looked up again because the earlier pointers belonged to the dialog that was closed.
    music = dynamic_cast<eng::MenuItemToggle*>(item(kSettings, "buttonMusic"));
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getSelectedIndex(), 1u);
    EXPECT_EQ(dynamic_cast<eng::MenuItemToggle*>(item(kSettings, "buttonSfx"))->getSelectedIndex(), 1u);

    // Forgets the earlier start of the theme, so the count of 1 below comes from the next tap
    // alone.
    audio().clearCalls();
    runner().tap(music->getParent()->convertToWorldSpace(music->getPosition()));
    EXPECT_EQ(music->getSelectedIndex(), 0u);
    EXPECT_EQ(audio().playCount("sfx/theme.ogg"), 1u) << "music back on starts the theme";
    // Reads the file once more to show that switching back on is saved as well.
    eng::setSharedStore(eng::Store::open(path));
    EXPECT_TRUE(LumoAudio::isMusicEnabled());
}

TEST_F(DialogContentTest, PauseRestrictedShowsOnlyHomeAndResume) {
    const float rx = GlobalVar::relativeSize.x;
    // The table covers all four buttons in both forms; hidden ones keep their usual x (320 and
    // 576).
    struct Case {
        bool restricted;
        // The four buttons stand 128 apart around the centre at 512. When restricted, home and
        // resume close up to 418 and 606, each 94 from the centre.
        float x[4];      // save, home, replay, resume
        bool shown[4];
    } cases[] = {{false, {320, 448, 576, 704}, {true, true, true, true}},
                 {true, {320, 418, 576, 606}, {false, true, false, true}}};
    const char* roles[4] = {"save", "home", "replay", "resume"};
    const char* buttons[4] = {"DialogPause/ButtonSave.png", "DialogPause/ButtonHome.png", "DialogPause/ButtonReplay.png",
                              "DialogPause/ButtonResume.png"};
    const char* texts[4] = {"DialogPause/TextSave.png", "DialogPause/TextHome.png", "DialogPause/TextReplay.png",
                            "DialogPause/TextResume.png"};
    for (const Case& c : cases) {
        const std::string mode = c.restricted ? "restricted" : "not restricted";
        // Set before opening, as the dialog takes its form when it is built.
        layer_->pauseRestricted = c.restricted;
        // Drops callbacks recorded in the previous form.
        layer_->fired.clear();
        openFully(kPause);
        for (int i = 0; i < 4; ++i) {
            eng::MenuItem* b = item(kPause, buttons[i]);
            ASSERT_TRUE(b) << mode << " " << roles[i];
            EXPECT_EQ(b->getPositionX(), c.x[i] + rx) << mode << " " << roles[i];
            EXPECT_EQ(b->isVisible(), c.shown[i]) << mode << " " << roles[i];
            // Hiding alone is not enough: a restricted button must also be disabled.
            EXPECT_EQ(b->isEnabled(), c.shown[i]) << mode << " " << roles[i];
            eng::Node* text = nullptr;
            for (const auto& child : dialog(kPause)->getChildren())
                if (describe(*child) == texts[i]) text = child.get();
            ASSERT_TRUE(text) << mode << " " << roles[i];
            EXPECT_EQ(text->isVisible(), c.shown[i]) << mode << " text " << roles[i];
            // The place of a hidden text does not matter, so only shown texts must line up with
            // their button.
            if (c.shown[i]) {
                EXPECT_EQ(text->getPositionX(), c.x[i] + rx) << mode << " text " << roles[i];
            }
        }
        // Save and replay do not react when restricted (where replay was, resume now reaches).
        runner().tap(item(kPause, buttons[0])->getPosition());
        // Called directly, without a touch, so the result depends only on whether this item is
        // enabled.
        item(kPause, buttons[2])->activate();
        // The chart of the rolls is offered in both forms, under the panel.
        eng::MenuItem* rolls = item(kPause, "DialogPause/ButtonRolls.png");
        ASSERT_TRUE(rolls) << mode;
        EXPECT_EQ(rolls->getPosition(), eng::Vec2(512 + rx, 196)) << mode;
        runner().tap(rolls->getPosition());
        // Both forms make the same three attempts. The unrestricted one records all of them in
        // order; the restricted one keeps just the rolls.
        const std::vector<std::string> expected =
            c.restricted ? std::vector<std::string>{"rolls"} : std::vector<std::string>{"save", "replay", "rolls"};
        EXPECT_EQ(layer_->fired, expected) << mode;
        layer_->close();
        runner().advance(0.55);
    }
    // The panel: x 1, y 0.8 normally, 0.8 both ways when restricted.
    for (bool restricted : {false, true}) {
        LumoGUI::showPause(layer_, 100, nullptr, nullptr, nullptr, nullptr, nullptr, restricted);
        // Waits for the panel's opening scale to settle before it is measured.
        runner().advance(0.3);
        // The panel is the first child, below everything else in the dialog.
        eng::Node* panel = dialog(kPause)->getChildren()[0].get();
        EXPECT_FLOAT_EQ(panel->getScaleX(), restricted ? 0.8f : 1.0f) << restricted;
        EXPECT_FLOAT_EQ(panel->getScaleY(), 0.8f) << restricted;
        layer_->removeChild(dialog(kPause));
    }
}

// Applies every scale and offset up to the root, so nodes with different parents can be compared
// in window coordinates.
eng::Rect worldRect(const eng::Node& n) {
    const eng::Size size = n.getContentSize();
    return n.getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

// Touching edges count as inside; the slack absorbs float rounding from the transforms.
bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// Per seat shown, a row under its name: the number of rolls, a count and a bar per face (one scale
// for every seat), and the latest rolls as die faces. The rows sit on the board, inside the window
// at the widths of 16:9, 4:3 and 5:4 (the design height stays 768), everything in a row on its plate.
TEST_F(DialogContentTest, TheChartOfTheRollsCountsEachFaceAndFitsTheWindow) {
    rules::RollRecord record;
    // Ten rolls with five sixes and one of each other face. The row shows the latest eight, so the
    // first two sixes drop out and the list starts with the third.
    const int seat1[] = {6, 6, 6, 1, 2, 3, 4, 5, 6, 6};
    for (int v : seat1) rules::recordRoll(record, 1, v);
    rules::recordRoll(record, 3, 4);
    // Ten wide letters test the longest name against the plate. Seat 2 is not shown, so the row of
    // seat 3 has to follow that of seat 1.
    layer_->rollsView = {.chart = rules::rollChart(record), .names = {"WWWWWWWWWW", "Rira", "", "Ruzi"},
                         .shown = {true, true, false, true}};
    // The rows cover a seat without rolls, one with more rolls than fit, and one with a single
    // roll, where the text must be "1 roll" and not "1 rolls".
    const struct {
        int seat;
        const char* total;
        std::array<const char*, 6> counts;
        std::vector<std::string> last;
    } rows[] = {
        {0, "0 rolls", {"0", "0", "0", "0", "0", "0"}, {}},
        {1, "10 rolls", {"1", "1", "1", "1", "1", "5"},
         {"ScenePlay/Dice6.png", "ScenePlay/Dice1.png", "ScenePlay/Dice2.png", "ScenePlay/Dice3.png",
          "ScenePlay/Dice4.png", "ScenePlay/Dice5.png", "ScenePlay/Dice6.png", "ScenePlay/Dice6.png"}},
        {3, "1 roll", {"0", "0", "0", "1", "0", "0"}, {"ScenePlay/Dice4.png"}},
    };
    for (float width : {1366.0f, 1024.0f, 960.0f}) {
        const std::string at = "width " + std::to_string(static_cast<int>(width));
        GlobalVar::winSize = {width, 768};
        // Half the width beyond the 1024 design: 171 at 1366, 0 at 1024 and -32 at 960. Set before
        // opening, because parts are placed when the dialog is built.
        GlobalVar::relativeSize = {(width - 1024) / 2, 0};
        openFully(kRolls);
        // Lets the opening movement end, so the rectangles are measured at rest.
        runner().advance(1.0);
        eng::Node* chart = dialog(kRolls);
        EXPECT_EQ(chart->getChildByName("seat2"), nullptr) << at << ": a seat not shown has no row";
        const eng::Rect window{0, 0, width, 768};
        // The first child is the large panel that the rows must stay on.
        const eng::Rect board = worldRect(*chart->getChildren()[0]);
        EXPECT_TRUE(inside(board, window)) << at;
        // Higher than any row, so the first comparison always holds.
        float previousY = 1e9f;
        for (const auto& r : rows) {
            const std::string what = at + ", seat " + std::to_string(r.seat);
            eng::Node* row = chart->getChildByName("seat" + std::to_string(r.seat));
            ASSERT_TRUE(row) << what;
            EXPECT_LT(row->getPositionY(), previousY) << what << ": rows go down in seat order";
            previousY = row->getPositionY();
            EXPECT_TRUE(inside(worldRect(*row), board)) << what;
            // Also catches a name, bar or die face that sticks out of its own plate.
            for (const auto& part : row->getChildren())
                EXPECT_TRUE(inside(worldRect(*part), worldRect(*row))) << what << ": " << describe(*part);
            auto* total = dynamic_cast<eng::Label*>(row->getChildByName("total"));
            ASSERT_TRUE(total) << what;
            EXPECT_EQ(total->getString(), r.total) << what;
            for (int f = 1; f <= 6; ++f) {
                auto* count = dynamic_cast<eng::Label*>(row->getChildByName("count" + std::to_string(f)));
                ASSERT_TRUE(count) << what << " face " << f;
                EXPECT_EQ(count->getString(), r.counts[f - 1]) << what << " face " << f;
                // The bars share one scale: five sixes are the tallest bar of the chart.
                eng::Node* bar = row->getChildByName("bar" + std::to_string(f));
                const int n = std::stoi(r.counts[f - 1]);
                // A face that never came up has no bar at all, rather than one of zero height.
                ASSERT_EQ(bar != nullptr, n > 0) << what << " face " << f;
                if (bar) {
                    // The highest count in the chart, 5, gives the full 44, so a single roll gives
                    // 8.8 in the row of any seat.
                    EXPECT_NEAR(bar->getContentSize().height, 44.0f * n / 5, 1e-3) << what << " face " << f;
                }
            }
            std::vector<std::string> last;
            // Die faces share the name "last", and their child order is oldest to newest.
            for (const auto& part : row->getChildren())
                if (part->getName() == "last") last.push_back(describe(*part));
            EXPECT_EQ(last, r.last) << what;
        }
        layer_->close();
        runner().advance(0.55);
    }
}

TEST_F(DialogContentTest, ResultNamesTheWinnerAndShowsTheirCharacter) {
    // Each source of names gets its own prefix, so the label shows which array it was read from.
    for (int s = 0; s < 4; ++s) {
        CustomVar::playerName[s] = "Play" + std::to_string(s);
        CustomVar::sv_playerName[s] = "Saved" + std::to_string(s);
        CustomVar::w_playerName[s] = "Room" + std::to_string(s);
    }
    // The local player's seat in an online room; a win there must read "You" and not "Room1".
    CustomVar::w_idxPlayer = 1;
    // Online decides first: seat 3, online with a loaded game, gives "Room3". Offline, a loaded
    // game selects the saved name ("Saved2") and a new one the current name ("Play2").
    struct Case {
        int winner;
        bool online, loaded;
        const char* name;
        const char* skeleton;
    } cases[] = {
        {2, false, false, "Play2", "spine/Vuva.png"}, {2, false, true, "Saved2", "spine/Vuva.png"},
        {1, true, false, "You", "spine/Rira.png"},    {3, true, true, "Room3", "spine/Ruzi.png"},
        {0, false, false, "Play0", "spine/Rodo.png"},
    };
    for (const Case& c : cases) {
        const std::string what = "seat " + std::to_string(c.winner) + (c.online ? " online" : " offline") +
                                 (c.loaded ? ", loaded" : "");
        // Set before the dialog is built, which is when the name is chosen.
        CustomVar::isLoadGame = c.loaded;
        LumoGUI::showResult(layer_, 100, nullptr, c.winner, c.online);
        eng::Node* result = dialog(kResult);
        ASSERT_TRUE(result) << what;
        // Child 0 is the glow, so the name panel is child 1 and the character is child 2.
        eng::Node* panel = result->getChildren()[1].get();
        ASSERT_EQ(describe(*panel), "PanelRoom.png") << what;
        ASSERT_EQ(panel->getChildrenCount(), 1u) << what;
        auto* label = dynamic_cast<eng::Label*>(panel->getChildren()[0].get());
        ASSERT_TRUE(label) << what;
        EXPECT_EQ(label->getString(), c.name) << what;
        EXPECT_EQ(label->getPosition(), eng::Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2))
            << what;
        // The label has a fixed box of 300 by 50, so a longer name cannot widen it.
        EXPECT_EQ(label->getContentSize(), eng::Size(300, 50)) << what;
        EXPECT_EQ(label->getFontSize(), 50) << what;
        EXPECT_EQ(describe(*result->getChildren()[2]), std::string("skeleton ") + c.skeleton) << what;
        auto* figure = dynamic_cast<eng::SkeletonNode*>(result->getChildren()[2].get());
        // A track entry on track 0 means that the figure is being animated and not just standing
        // in its base pose.
        ASSERT_TRUE(figure && figure->getCurrent(0)) << what;
        layer_->removeChild(result);
    }
}

TEST_F(DialogContentTest, ResultStarsKeepComingUntilTheDialogGoes) {
    openFully(kResult);
    eng::Node* result = dialog(kResult);
    // Collects the stars present now by address. It keeps a raw pointer to the dialog, so it may
    // only be called while the dialog is open.
    auto stars = [result] {
        std::set<const eng::Node*> out;
        for (const auto& c : result->getChildren())
            if (describe(*c) == "particles/PartikelWinner.png") out.insert(c.get());
        return out;
    };
    // Count the stars that appear in each second of the first ten.
    std::set<const eng::Node*> seen = stars();
    int perSecond[10] = {};
    const float rx = GlobalVar::relativeSize.x;
    // 600 frames are ten seconds at 60 frames a second; frame / 60 picks the second, so frame 599
    // falls in the last one, 9.
    for (int frame = 0; frame < 600; ++frame) {
        runner().stepFrames(1);
        std::set<const eng::Node*> now = stars();
        for (const eng::Node* s : now) {
            // Skips a star that was already there in the previous frame.
            if (seen.count(s)) continue;
            ++perSecond[frame / 60];
            // Stars appear within 150 of the point (512, 405), with x shifted by the window
            // offset.
            EXPECT_TRUE(s->getPositionX() >= 362 + rx && s->getPositionX() <= 662 + rx) << s->getPositionX();
            EXPECT_TRUE(s->getPositionY() >= 255 && s->getPositionY() <= 555) << s->getPositionY();
        }
        // Replaced, not extended: a star that has gone is forgotten, so a new one allocated at the
        // same address still counts.
        seen = now;
    }
    // openFully ran the first 0.55 s: every emitter has started once by then or soon after.
    for (int second = 0; second < 10; ++second)
        EXPECT_TRUE(perSecond[second] >= 4 && perSecond[second] <= 12) << "second " << second << ": " << perSecond[second];
    layer_->close();
    // Closing must take the dialog away even though its stars are still being produced.
    runner().advance(0.55);
    EXPECT_EQ(dialog(kResult), nullptr);
}

TEST_F(DialogContentTest, ResultStarsAboutTenInTheFirstSecond) {
    // Opened directly and not advanced, so the frames below start at the moment of opening.
    LumoGUI::showResult(layer_, 100, nullptr, 0, false);
    eng::Node* result = dialog(kResult);
    int spawned = 0;
    // The fixed parts are already children, so only growth beyond this number counts as stars.
    size_t before = result->getChildrenCount();
    for (int frame = 0; frame < 60; ++frame) {
        runner().stepFrames(1);
        const size_t now = result->getChildrenCount();
        // Adds the growth of each frame, so several stars in one frame all count. A falling number
        // is ignored, and the unsigned difference is not taken then.
        if (now > before) spawned += int(now - before);
        before = now;
        // Ends just short of 0.3 s, so rounding of the frame time cannot let the first star fall
        // inside the checked span.
        if (runner().now() < 0.29) {
            EXPECT_EQ(spawned, 0) << "the first star waits 0.3 s";
        }
    }
    // An exact number, unlike the range of 4 to 12 allowed for each second in the test above.
    EXPECT_EQ(spawned, 10);
}

}  // namespace
}  // namespace kit_test
