// The player-selection scene: signs, Go, the name dialog and its rules, Back.
#include "game/DialogPlaySelects.h"
#include "tests/scenes_offline/SceneFixture.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"

namespace {

using scenetest::SceneFixture;

// Drives the real selection scene with taps and keys on the fixture's virtual clock, then reads
// the result from the scene's own nodes, CustomVar, the store and the captured toasts. A test
// starts with open(), whose pointer is null if the running layer is of another type, and hands
// that pointer to the other helpers. A seat shows no name plate at first, so tapSign has to come
// before openNameDialog. The helpers advance the clock themselves, and later steps rely on those
// waits.
class SelectPlayer : public SceneFixture {
protected:
    SceneSelectPlayer* open() {
        runner_.runScene(SceneSelectPlayer::scene());
        runner_.advance(2.0);  // seats and title in
        return layer<SceneSelectPlayer>();
    }
    // Without the closing wait, a second call for the same seat would fall into the bounce and be
    // ignored.
    void tapSign(SceneSelectPlayer* scene, int seat) {
        eng::Sprite* sign = scene->signs[seat];
        eng::Size size = sign->getContentSize();
        runner_.tap(sign->convertToWorldSpace({size.width / 2, size.height / 2}));
        runner_.advance(0.3);  // the bounce and the plate's growth are over
    }
    // With the fixture's x offset of 171 the tap lands at x = 2 * 171 + 948 = 1290. The wait is
    // short, so callers that expect a new scene must advance further.
    void tapGo() {
        runner_.tap(eng::Vec2(2 * GlobalVar::relativeSize.x + 948, 55));
        runner_.advance(0.05);
    }
    // Opens the name dialog of a seat that shows a plate, and the keyboard for its field.
    void openNameDialog(SceneSelectPlayer* scene, int seat) {
        runner_.tap(scene->namePlates[seat]->getPosition());
        runner_.advance(0.6);
        // A failed ASSERT returns from this helper only, not from the calling test.
        ASSERT_EQ(LumoGUI::STATE, 1);
        // shifted() adds 171 to x, giving (683, 384), the middle of the 1366 x 768 window.
        runner_.tap(shifted(512, 384));
        ASSERT_TRUE(scene->field->isAttached());
    }
    void typeEach(const std::string& text) {
        for (char c : text) runner_.typeText(std::string(1, c));
    }
};

TEST_F(SelectPlayer, SignsCycleNobodyComputerHumanAndShowTheNamePlate) {
    SceneSelectPlayer* scene = open();
    ASSERT_NE(scene, nullptr);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(scene->signTexts[s]->getTag(), 1) << "seat " << s;
        EXPECT_EQ(scene->namePlates[s]->getScale(), 0) << "seat " << s;
    }
    // Expected state after each tap, starting from tag 1. The third tap wraps to 1 and hides the
    // plate, and the fourth shows that the cycle starts again.
    const struct {
        int tag;
        float plate;
    } cycle[] = {{2, 0.5f}, {3, 0.5f}, {1, 0}, {2, 0.5f}};
    for (const auto& c : cycle) {
        tapSign(scene, 2);
        EXPECT_EQ(scene->signTexts[2]->getTag(), c.tag);
        EXPECT_FLOAT_EQ(scene->namePlates[2]->getScale(), c.plate) << "tag " << c.tag;
    }
    EXPECT_EQ(scene->signTexts[1]->getTag(), 1) << "other seats keep their sign";
}

TEST_F(SelectPlayer, ATapOnABouncingSignDoesNothing) {
    SceneSelectPlayer* scene = open();
    eng::Sprite* sign = scene->signs[0];
    eng::Size size = sign->getContentSize();
    // Taken once before the first tap, so both taps hit the same point whatever the bounce does to
    // the sign's transform.
    const eng::Vec2 at = sign->convertToWorldSpace({size.width / 2, size.height / 2});
    runner_.tap(at);
    runner_.advance(0.1);
    runner_.tap(at);
    // A second tap that counted would have moved the tag on to 3.
    EXPECT_EQ(scene->signTexts[0]->getTag(), 2);
}

TEST_F(SelectPlayer, GoNeedsAtLeastTwoSeats) {
    SceneSelectPlayer* scene = open();
    tapGo();
    EXPECT_TRUE(toastShown("Select at least two player"));
    tapSign(scene, 1);
    // toastShown searches all captured lines, so the first toast would otherwise satisfy the next
    // check.
    log_.clear();
    tapGo();
    EXPECT_TRUE(toastShown("Select at least two player"));
    EXPECT_EQ(layer<SceneSelectPlayer>(), scene);
    EXPECT_FALSE(scene->frozen);
}

TEST_F(SelectPlayer, GoWritesSeatTypesAndNamesAndStoresThem) {
    SceneSelectPlayer* scene = open();
    tapSign(scene, 0);
    tapSign(scene, 0);  // seat 0 human
    tapSign(scene, 3);  // seat 3 computer
    tapGo();
    // Seat types are numbered differently from sign tags: tag 3 (human) becomes 1, tag 2
    // (computer) stays 2 and tag 1 (nobody) becomes 0.
    const int want[4] = {1, 0, 0, 2};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(CustomVar::typePlayer[s], want[s]) << "seat " << s;
        EXPECT_EQ(CustomVar::playerName[s], scene->nameLabels[s]->getString()) << "seat " << s;
        EXPECT_EQ(eng::sharedStore().getString(CustomVar::getSI(CustomVar::VAR_PLAYER_NAME, s + 1)),
                  "Player_" + std::to_string(s + 1));
    }
    runner_.advance(1.0);
    ScenePlayOff* match = layer<ScenePlayOff>();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->match.seatTypes, (rules::SeatTypes{1, 0, 0, 2}));
}

TEST_F(SelectPlayer, NamesComeFromTheStore) {
    // Store keys count seats from 1, so this is the name of seat 2. It is written before open() so
    // that the scene finds it.
    eng::sharedStore().setString("PLAYER_NAME_3", "Bimo");
    SceneSelectPlayer* scene = open();
    EXPECT_EQ(scene->nameLabels[2]->getString(), "Bimo");
    EXPECT_EQ(scene->nameLabels[0]->getString(), "Player_1");
}

TEST_F(SelectPlayer, NameDialogRefusesShortLongAndUnsafeNames) {
    SceneSelectPlayer* scene = open();
    tapSign(scene, 1);
    openNameDialog(scene, 1);
    EXPECT_EQ(scene->dialogPlate->getTag(), 1);
    EXPECT_EQ(scene->field->getString(), "Player_2");
    EXPECT_EQ(scene->getPosition(), eng::Vec2(0, 90)) << "the scene rises above the keyboard";
    while (scene->field->getCharCount() > 0) runner_.pressKey(eng::KeyCode::Backspace);

    typeEach("Abc");
    // The scene has risen by 90, so the button at (740, 225) is hit at (740, 315).
    runner_.tap(shifted(569, 225) + eng::Vec2(0, 90));  // check
    EXPECT_TRUE(toastShown("Require at least four characters"));
    EXPECT_EQ(LumoGUI::STATE, 1);

    // The rows build on each other: the field holds "Abc", the refused characters leave it alone,
    // "d" to "h" fill it to eight, and "i" would be the ninth.
    const struct {
        const char* typed;
        bool accepted;
    } inserts[] = {{" ", false}, {"\t", false}, {":", false}, {";", false}, {"#", false},
                   {"d", true},  {"e", true},   {"f", true},  {"g", true},  {"h", true}, {"i", false}};
    for (const auto& c : inserts) {
        const std::string before = scene->field->getString();
        runner_.typeText(c.typed);
        EXPECT_EQ(scene->field->getString() != before, c.accepted) << "typed \"" << c.typed << "\"";
    }
    EXPECT_EQ(scene->field->getString(), "Abcdefgh");
    runner_.tap(shifted(569, 225) + eng::Vec2(0, 90));
    EXPECT_EQ(scene->nameLabels[1]->getString(), "Abcdefgh");
    // The name is on the plate at once, while STATE stays at 99 until the dialog has closed and
    // then returns to 0.
    EXPECT_EQ(LumoGUI::STATE, 99);
    runner_.advance(0.4);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_EQ(scene->getPosition(), eng::Vec2(0, 0));
    EXPECT_NE(eng::sharedStore().getString("PLAYER_NAME_2"), "Abcdefgh") << "stored only by Go";
}

TEST_F(SelectPlayer, ALongPastedNameIsCutWhenTheKeyboardCloses) {
    SceneSelectPlayer* scene = open();
    tapSign(scene, 0);
    openNameDialog(scene, 0);
    // Setting the string directly skips the check on typed characters, so ten characters with a
    // colon get in.
    scene->field->setString("X:YZLMNOPQ");  // what a platform keyboard may hand over at once
    runner_.tap(shifted(100, 700) + eng::Vec2(0, 90));  // outside the plate: keyboard closes
    EXPECT_FALSE(scene->field->isAttached());
    EXPECT_EQ(scene->field->getString(), "X:YZLMNO") << "cut, and not cleaned: these names stay on this device";
    EXPECT_TRUE(toastShown("Max length 8 characters"));
}

TEST_F(SelectPlayer, BackClosesTheDialogFirstThenLeaves) {
    SceneSelectPlayer* scene = open();
    tapSign(scene, 0);
    openNameDialog(scene, 0);
    runner_.typeText("Q");
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.4);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_EQ(layer<SceneSelectPlayer>(), scene);
    EXPECT_EQ(scene->nameLabels[0]->getString(), "Player_1") << "Back forgets the typed name";
    // The first Back was used up by the dialog; with none open, the same key leaves for
    // DialogPlaySelects. The scene pointer is not used after this.
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.5);
    EXPECT_NE(layer<DialogPlaySelects>(), nullptr);
}

}  // namespace
