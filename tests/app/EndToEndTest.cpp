// One scripted run from launch: splash, the first-run name, the menu, the play-mode choice,
// player selection, a whole offline match between two computer seats, and back to the menu.
#include "tests/app/AppFixture.h"

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "game/SceneSplash.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "game/kit/LumoGUI.h"

namespace {

using apptest::AppFixture;

class EndToEnd : public AppFixture {};

TEST_F(EndToEnd, FromLaunchThroughAnOfflineMatchAndBackToTheMenu) {
    launch();
    runner_.advance(5.2);
    ASSERT_NE(layer<SceneSplash>(), nullptr);
    runner_.advance(0.15);
    ASSERT_NE(layer<SceneMenu>(), nullptr);

    // The first-run panel: a refused short name, then a good one typed on the keyboard.
    ASSERT_TRUE(runUntil([] { return LumoGUI::STATE == 1; }, 9));
    SceneMenu* menu = layer<SceneMenu>();
    auto* field = dynamic_cast<eng::TextField*>(menu->getChildByName("offlineName"));
    ASSERT_NE(field, nullptr);
    tapNode(field);
    typeEach("Ann");
    runner_.typeText("\n");
    tapNode(button("DialogEnterPlayerName/ButtonCheck.png"));
    EXPECT_TRUE(toastShown("Require at least four characters"));
    tapNode(field);
    typeEach("a");
    runner_.typeText("\n");
    tapNode(button("DialogEnterPlayerName/ButtonCheck.png"));
    ASSERT_TRUE(CustomVar::hasSavedOfflineName());
    EXPECT_EQ(CustomVar::getSavedOfflineName().substr(0, 5), "Anna_");

    tapNode(menu->buttonPlay);
    ASSERT_TRUE(runUntil([this] { return layer<DialogPlaySelects>() != nullptr; }, 1));
    runner_.advance(0.6);
    EXPECT_EQ(layer<DialogPlaySelects>()->nameLabel->getString(), CustomVar::getSavedOfflineName());
    tapNode(button("DialogPlaySelects/ButtonNewGame.png"));
    ASSERT_TRUE(runUntil([this] { return layer<SceneSelectPlayer>() != nullptr; }, 1));
    runner_.advance(2);

    // Two computer seats, then Go.
    SceneSelectPlayer* select = layer<SceneSelectPlayer>();
    for (int seat : {0, 1}) {
        while (select->signTexts[seat]->getTag() != 2) {
            tapNode(select->signs[seat]);
            runner_.advance(0.3);
        }
    }
    tapNode(select->buttonGo);
    ASSERT_TRUE(runUntil([this] { return layer<ScenePlayOff>() != nullptr; }, 2));
    EXPECT_FALSE(CustomVar::isLoadGame);

    ASSERT_TRUE(runUntil([] { return LumoGUI::STATE == 3; }, 3 * 3600, 1.0)) << "the match has a winner";
    ScenePlayOff* match = layer<ScenePlayOff>();
    EXPECT_TRUE(match->gameOver());
    runner_.pressKey(eng::KeyCode::Back);  // done on the result
    ASSERT_TRUE(runUntil([this] { return layer<SceneMenu>() != nullptr; }, 2));
    runner_.advance(0.6);
    menu = layer<SceneMenu>();
    EXPECT_FALSE(menu->frozen) << "no intro the second time";
    EXPECT_EQ(menu->getChildByName("lyrInput"), nullptr) << "the name is not asked again";

    // And out through the exit dialog.
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    tapNode(button("DialogExit/ButtonExit.png"));
    EXPECT_TRUE(eng::Director::get().isEnded());
}

}  // namespace
