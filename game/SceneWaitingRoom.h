#pragma once
// Where the players of a room gather before an online match: four seats on hills, each taken seat
// with its character and name ("You" for this device), each free one with a waiting text. Every
// device polls the room's session state; the room master starts the match with Go.
#include <memory>

#include "game/kit/LumoScene.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class ProgressBar;
class Scene;
class SkeletonNode;
class Sprite;
}  // namespace eng

class SceneWaitingRoom : public LumoScene {
public:
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<SceneWaitingRoom> create();

    void playOpening() override;
    void afterOpening() override;
    void afterClosing() override;

    void prepareRoom();
    void listenIdxPlayer();
    void updatePlayers();
    void peopleJoined(int seat, const char* name);
    void listenRoomState();
    void actionTimeout();
    void ButtonBackCallback(eng::Node* sender);
    void ButtonGoCallback(eng::Node* sender);

    float pollInterval = 0.1f;
    int numPlayers = 0;
    eng::Menu* menu = nullptr;
    eng::Sprite* hills[4] = {};
    eng::Sprite* namePanels[4] = {};
    eng::Sprite* handleShadows[4] = {};
    eng::Sprite* handles[4] = {};
    eng::Sprite* seatPanels[4] = {};
    eng::ProgressBar* waitingTexts[4] = {};
    eng::Sprite* humanTags[4] = {};
    eng::Sprite* goHint = nullptr;
    eng::Sprite* roomPanel = nullptr;
    eng::SkeletonNode* characters[4] = {};
    eng::MenuItem* buttonBack = nullptr;
    eng::MenuItem* buttonGo = nullptr;
    eng::Label* nameLabels[4] = {};
    int idxPollCount = 0;
    int idxPollLimit = 100;
    float characterBaseY[4] = {};  // where a seat's character waits, above its hill

private:
    bool init() override;
    void buildSeat(int seat);
    void buildButtons();
    /// Hides the seat's character and tag, puts the character back up and hides the name panel.
    void clearSeat(int seat);
    void askIdx();
    /// The room-lost toast of this device's role.
    void toastRoomLost() const;
    bool onTouchBegan(const eng::Touch& touch) override;
    std::vector<focus::Target> focusTargets() override;
};
