// Play Games: with the switch off nothing of it shows or runs and the lobby's name is the offline
// name; with it on (as a test may set it) the generated name, the sign-in wait and the wins.
#include "tests/app/AppFixture.h"

#include <cctype>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/SceneMenu.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "game/kit/LumoRes.h"

namespace {

using apptest::AppFixture;

// Runs the menu and the play-mode dialog with Play Games switched off and on, and judges them by
// the stored wins, the visible labels and icons, and the count of log lines. The fixture prepares
// what the scenes need, so a test starts a scene directly and then moves the clock by hand. Tests
// that need the service set CustomVar::GPGAvailable before anything else, because name, win
// counting and menu start-up all depend on it.
class PlayGames : public AppFixture {
protected:
    // Scenes are run here without the splash before them, so the window size, the layout offset
    // and both texture packs have to be in place before a test builds one.
    void SetUp() override {
        AppFixture::SetUp();
        CustomVar::saveOfflineName("Ana_123");
        CustomVar::bAnim = false;
        GlobalVar::winSize = {1366, 768};
        GlobalVar::relativeSize = {171, 0};
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
    }
    // A missing child, a child that is no sprite and a sprite without a frame all give an empty
    // string, so a comparison with an icon name fails instead of crashing. The panel itself must
    // exist.
    std::string icon(eng::Node* panel) {
        auto* s = dynamic_cast<eng::Sprite*>(panel->getChildByName("iconLogin"));
        return s && s->getSpriteFrame() ? s->getSpriteFrame()->name : "";
    }
    size_t logged(const std::string& line) { return log_.starting(line).size(); }
};

TEST_F(PlayGames, SwitchedOffNothingShowsOrRunsAndTheNameIsTheOfflineName) {
    EXPECT_EQ(CustomVar::getGPlayUsername(), "Ana_123");
    CustomVar::countOnlineWin();
    EXPECT_EQ(CustomVar::loadTempJmlMenang(), 0) << "wins are not counted";
    EXPECT_FALSE(CustomVar::isNeedSubmitJmlMenang());

    runner_.runScene(SceneMenu::scene());
    runner_.advance(1);
    SceneMenu* m = layer<SceneMenu>();
    EXPECT_EQ(icon(m->panelLog), "IconLogIn.png");
    EXPECT_EQ(m->nameLabel->getString(), "Ana_123");
    runner_.runScene(DialogPlaySelects::scene());
    runner_.advance(1);
    DialogPlaySelects* d = layer<DialogPlaySelects>();
    EXPECT_EQ(icon(d->panelLog), "IconLogIn.png");
    EXPECT_EQ(d->nameLabel->getString(), "Ana_123");
    EXPECT_FALSE(d->buttonLeaderBoard->isVisible());
    // The hidden button is tapped as well: the log check below then covers a tap that gets
    // through, not just the opening of the two scenes.
    tapNode(d->buttonLeaderBoard);
    EXPECT_EQ(log_.starting("GPG").size(), 0u) << "no Play Games step ran";
}

TEST_F(PlayGames, WithoutAPlayGamesNameOneGeneratedNameIsKept) {
    CustomVar::GPGAvailable = true;
    std::string name = CustomVar::getGPlayUsername();
    // This must stop the test on a wrong length, since the lines below index the name and convert
    // its tail. With the bound of 100000, a valid name runs from p100000 to p999999.
    ASSERT_EQ(name.size(), 7u) << name;
    EXPECT_EQ(name[0], 'p');
    for (size_t i = 1; i < name.size(); ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i]))) << name;
    EXPECT_GE(std::stoi(name.substr(1)), 100000);
    EXPECT_EQ(CustomVar::getGPlayUsername(), name) << "the same on every start";
    EXPECT_EQ(eng::sharedStore().getString(CustomVar::VAR_GPLAY_USERNAME), name);
    EXPECT_FALSE(CustomVar::isLoggedInGPlay());
}

TEST_F(PlayGames, SwitchedOnTheMenuWaitsForSignInAndForTheScore) {
    CustomVar::GPGAvailable = true;
    runner_.runScene(SceneMenu::scene());
    SceneMenu* m = layer<SceneMenu>();
    EXPECT_EQ(icon(m->panelLog), "IconLogOff.png");
    EXPECT_TRUE(m->buttonLeaderBoard->isVisible());
    EXPECT_EQ(logged("GPG not connected"), 1u);
    // The clock has not moved yet, so this one line comes from the scene's start and not from a
    // poll.
    EXPECT_EQ(logged("GPG - score not loaded. listening..."), 1u);
    runner_.advance(1.05);
    // One line from the start plus ten polls in 1.05 s makes about 11; asking for 10 leaves room
    // for one poll falling late.
    EXPECT_GE(logged("GPG - score not loaded. listening..."), 10u) << "polled every 0.1 s";
    EXPECT_EQ(icon(m->panelLog), "IconLogOff.png") << "still not signed in";
}

TEST_F(PlayGames, TwoWinsWaitingAreSubmittedTogetherAsTheNewTotal) {
    CustomVar::GPGAvailable = true;
    // Both wins are counted before the menu exists, so they wait in the store and its first poll
    // finds 2 to add: 5 + 2 = 7.
    CustomVar::countOnlineWin();
    CustomVar::countOnlineWin();
    EXPECT_EQ(CustomVar::loadTempJmlMenang(), 2);
    EXPECT_TRUE(CustomVar::isNeedSubmitJmlMenang());
    EXPECT_EQ(logged("GPG - Menang, need to submit addition score: 2"), 1u);

    CustomVar::jmlMenang = 5;  // a total already known: the score counts as readable
    runner_.runScene(SceneMenu::scene());
    runner_.advance(0.3);
    EXPECT_EQ(CustomVar::jmlMenang, 7);
    EXPECT_EQ(CustomVar::loadTempJmlMenang(), 0);
    EXPECT_FALSE(CustomVar::isNeedSubmitJmlMenang());
    EXPECT_EQ(logged("GPG - score loaded: 5 - score: 0"), 1u) << "a score of 0 keeps the known total";
    EXPECT_EQ(logged("GPG - need submit addition: 2"), 1u);
    EXPECT_EQ(logged("GPG: score 7 for"), 1u) << "the total is what is submitted";
    EXPECT_EQ(logged("GPG - score not loaded. listening..."), 1u)
        << "not signed in: the start waits once, and the first poll submits";
}

}  // namespace
