// Names of eight wide letters, the longest room names and names in other scripts, measured with
// the real fonts, stay inside their plates in the real scenes: the player selection's and the
// waiting room's seat plates, the match's side panel, the name panel of the menu and of the
// play-mode dialog, the room rows and the winner plate.
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "engine/Font.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlFonts.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

const std::string kNames[4] = {"WWWWWWWW", "MMMMMMMM", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\xEA\xB9\x80\xEB\xAF\xBC",
                               "\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE\xF0\x9F\x98\x80\xF0\x9F\x98\x80"};
const std::string kOnlineName = "WWWWWWWW_123";  // a lobby name: eight letters and a number

class FittedText : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts_ = std::make_unique<eng::sdl::SdlFonts>(nullptr);
        eng::setFontBackend(fonts_.get());
        CustomVar::bAnim = false;
    }
    void TearDown() override {
        eng::setFontBackend(nullptr);
        fonts_.reset();
        TTF_Quit();
        LobbyFixture::TearDown();
    }

    // The drawn text lies inside `area` (in the label's parent's space), `margin` clear of its
    // sides, and is not shrunk past the label's floor.
    static void expectInside(const eng::Label* label, eng::Rect area, float margin, const std::string& what) {
        SCOPED_TRACE(what + " \"" + (label ? label->getString() : "") + "\"");
        ASSERT_NE(label, nullptr);
        const eng::Rect drawn = label->getNodeToParentTransform().applyToRect(label->textRect());
        EXPECT_GT(drawn.size.width, 0);
        EXPECT_GE(drawn.minX(), area.minX() + margin);
        EXPECT_LE(drawn.maxX(), area.maxX() - margin);
        EXPECT_GE(label->shownFontSize(), 0.5f * label->getFontSize());
    }
    // Inside the plate the label sits on.
    static void expectOnPlate(const eng::Label* label, const eng::Node* plate, float margin, const std::string& what) {
        ASSERT_NE(plate, nullptr);
        expectInside(label, {0, 0, plate->getContentSize().width, plate->getContentSize().height}, margin, what);
    }
    eng::Sprite* picture(const std::string& frame) const {
        return dynamic_cast<eng::Sprite*>(runner_.findIf([&frame](const eng::Node& n) {
            auto* s = dynamic_cast<const eng::Sprite*>(&n);
            return s && s->getSpriteFrame() && s->getSpriteFrame()->name == frame;
        }));
    }

    std::unique_ptr<eng::sdl::SdlFonts> fonts_;
};

TEST_F(FittedText, SeatPlatesOfPlayerSelectionAndTheWaitingRoom) {
    for (int s = 0; s < 4; ++s) CustomVar::playerName[s] = kNames[s];
    CustomVar::savePlayerName();
    runner_.runScene(SceneSelectPlayer::scene());
    auto* select = layer<SceneSelectPlayer>();
    ASSERT_NE(select, nullptr);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(select->nameLabels[s]->getString(), kNames[s]);
        expectOnPlate(select->nameLabels[s], select->namePlates[s], 40, "player selection, seat " + std::to_string(s));
    }

    CustomVar::w_isServer = true;
    CustomVar::w_roomName = "WWWWWWWW";
    CustomVar::w_jmlBermain = 4;
    for (int s = 0; s < 4; ++s) CustomVar::w_playerName[s] = s == 0 ? kOnlineName : kNames[s];
    runner_.runScene(SceneWaitingRoom::scene());
    SceneWaitingRoom* waiting = room();
    ASSERT_NE(waiting, nullptr);
    for (int s = 0; s < 4; ++s) {
        CustomVar::w_idxPlayer = -1;  // so that no seat shows "You"
        waiting->peopleJoined(s, CustomVar::w_playerName[s].c_str());
        expectOnPlate(waiting->nameLabels[s], waiting->namePanels[s], 40, "waiting room, seat " + std::to_string(s));
    }
    auto* title = dynamic_cast<eng::Label*>(waiting->roomPanel->getChildren().front().get());
    expectOnPlate(title, waiting->roomPanel, 20, "waiting room title");
}

TEST_F(FittedText, SidePanelOfTheMatch) {
    for (int s = 0; s < 4; ++s) {
        CustomVar::typePlayer[s] = 1;
        CustomVar::playerName[s] = kNames[s];
    }
    runner_.runScene(ScenePlayOff::scene());
    auto* match = layer<ScenePlayOff>();
    ASSERT_NE(match, nullptr);
    const eng::Sprite* panel = picture("ScenePlay/PanelPlayer.png");
    ASSERT_NE(panel, nullptr);
    for (int s = 0; s < 4; ++s)
        expectInside(match->players[s].nameLabel, panel->getBoundingBox(), 12, "side panel, seat " + std::to_string(s));
}

TEST_F(FittedText, NamePanelsRoomRowsAndTheWinnerPlate) {
    // The name box is 176 of the panel's 270 units, 15 right of its centre.
    auto insideNameBox = [](const eng::Label* label, const eng::Node* panel, const std::string& what) {
        ASSERT_NE(panel, nullptr);
        const float mid = panel->getContentSize().width / 2 + 15;
        expectInside(label, {mid - 88, 0, 176, panel->getContentSize().height}, 4, what);
    };
    CustomVar::saveOfflineName(kOnlineName);
    runner_.runScene(SceneMenu::scene());
    runner_.advance(1.0);
    auto* menu = layer<SceneMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->nameLabel->getString(), kOnlineName);
    insideNameBox(menu->nameLabel, menu->panelLog, "menu name panel");

    DialogPlaySelects* d = openJoinWithRooms({{"r1", "WWWWWWWW"}, {"r2", "MMMMMMMM"}, {"r3", kNames[2]}});
    ASSERT_TRUE(runUntil([&] { return d->roomPanels.size() == 3; }, 3));
    insideNameBox(d->nameLabel, d->panelLog, "play-mode name panel");
    for (eng::Sprite* row : d->roomPanels) {
        auto* label = dynamic_cast<eng::Label*>(row->getChildByName("room"));
        expectOnPlate(label, row, 10, "room row");
        // White on the brown row: the row's own colour must not darken its label.
        EXPECT_EQ(label->getDisplayedColor(), (eng::Color3B{255, 255, 255}));
    }

    CustomVar::playerName[0] = kNames[0];
    LumoGUI::showResult(d, 100, [](eng::Node*) {}, 0, false);
    const eng::Sprite* plate = nullptr;
    if (eng::Node* result = d->getChildByName("result"))
        for (const auto& child : result->getChildren())
            if (auto* s = dynamic_cast<const eng::Sprite*>(child.get()); s && s->getSpriteFrame() &&
                                                                         s->getSpriteFrame()->name == "PanelRoom.png")
                plate = s;
    ASSERT_NE(plate, nullptr);
    expectOnPlate(dynamic_cast<eng::Label*>(plate->getChildren().front().get()), plate, 30, "winner plate");
}

}  // namespace
