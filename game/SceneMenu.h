#pragma once
// The home screen: landscape, logo, the four characters, Play and the small buttons, the
// settings / info / exit dialogs, the ad character and, on the first run, the offline-name panel.
#include <memory>

#include "game/kit/NameField.h"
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

class SceneMenu : public LumoScene, public namefield::LiftingDelegate {
public:
    // LumoScene comes first in the list of bases, so it is already built when LiftingDelegate
    // receives it as a node. Keep that order.
    SceneMenu() : LiftingDelegate(static_cast<eng::Node&>(*this)) {}
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<SceneMenu> create();

    void playOpening() override;
    void afterOpening() override;
    void afterClosing() override;

    void ButtonPlayCallback(eng::Node* sender);
    void ButtonSettingCallback(eng::Node* sender);
    void ButtonInfoCallback(eng::Node* sender);
    void ButtonRateCallback(eng::Node* sender);
    void ButtonFBCallback(eng::Node* sender);
    void ButtonLeaderBoardCallback(eng::Node* sender);
    void callLogin(eng::Node* sender);
    void callClose(eng::Node* sender);
    void callMusic(eng::Node* sender);
    void callSfx(eng::Node* sender);
    void callMore(eng::Node* sender);
    void callSubscribe(eng::Node* sender);
    void callTarvo(eng::Node* sender);
    void callReview(eng::Node* sender);
    void callExit(eng::Node* sender);
    void checkAds();
    void momonIdle(int i);
    void showPanelOfflineName();
    void hidePanelOfflineName(eng::Node* sender);
    void listenGPGLogin();
    void listenGetJmlMenang();


    eng::Menu* mainMenu = nullptr;
    eng::Sprite* logo = nullptr;
    eng::Sprite* playShadow = nullptr;
    eng::MenuItem* buttonPlay = nullptr;
    eng::MenuItem* buttonSetting = nullptr;
    eng::MenuItem* buttonInfo = nullptr;
    eng::MenuItem* buttonRate = nullptr;
    eng::MenuItem* buttonFB = nullptr;
    eng::MenuItem* buttonLeaderBoard = nullptr;
    eng::MenuItem* panelLog = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::SkeletonNode* momon[4] = {};
    eng::SkeletonNode* adCharacter = nullptr;
    eng::Sprite* brandPanel = nullptr;
    eng::Sprite* loadingText = nullptr;
    eng::Sprite* loadingPanel = nullptr;
    eng::ProgressBar* loadingBar = nullptr;
    /// From the start of the first opening's intro until afterOpening.
    bool introPlaying = false;

private:
    bool init() override;
    void buildLayout();
    void buildButtons();
    void buildLoginPanel();
    void startPlayGames();
    void playIntro();
    /// A tap or key during the intro: it jumps to its end.
    void skipIntro();
    void showButtons();
    bool onTouchBegan(const eng::Touch& touch) override;
    void onKey(eng::KeyCode key);
    std::vector<focus::Target> focusTargets() override;
};
