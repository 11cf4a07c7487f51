#pragma once
// Setting up a new offline match: four seats, each with a sign that cycles nobody, computer and
// human, and a name plate that opens a small dialog to type the seat's name; Go starts the match.
#include <memory>

#include "game/kit/LumoScene.h"
#include "game/kit/NameField.h"

namespace eng {
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Scene;
class SkeletonNode;
class Sprite;
}  // namespace eng

// The name field's delegate lifts the scene over the keyboard and keeps the typed text as it is.
class SceneSelectPlayer : public LumoScene, public namefield::LiftingDelegate {
public:
    SceneSelectPlayer() : LiftingDelegate(*this, false) {}
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<SceneSelectPlayer> create();

    void playOpening() override;
    void afterOpening() override;
    void afterClosing() override;

    void ButtonGoCallback(eng::Node* sender);
    void ButtonBackCallback(eng::Node* sender);
    void callCheck(eng::Node* sender);

    /// Seat type written on Go for a sign's tag: 1 nobody (0), 2 computer (2), 3 human (1).
    static int seatTypeOfTag(int tag);

    eng::Sprite* hills[4] = {};
    eng::Sprite* namePlates[4] = {};
    eng::Sprite* poleShadows[4] = {};
    eng::Sprite* poles[4] = {};
    eng::Sprite* signs[4] = {};
    eng::Sprite* signTexts[4] = {};  // tag: the seat's choice, 1 to 3
    eng::SkeletonNode* characters[4] = {};
    eng::Label* nameLabels[4] = {};
    eng::Sprite* title = nullptr;
    eng::Sprite* hint = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem* buttonBack = nullptr;
    eng::MenuItem* buttonGo = nullptr;
    eng::MenuItem* buttonCheck = nullptr;
    eng::LayerColor* dim = nullptr;
    eng::Sprite* dialogPlate = nullptr;  // tag: the seat being named
    eng::Sprite* dialogTitle = nullptr;
    eng::TextField* field = nullptr;

private:
    bool init() override;
    void buildScenery();
    void buildSeats();
    void buildButtons();
    void buildNameDialog();
    void playSeatEntrance();
    bool onTouchBegan(const eng::Touch& touch) override;
    void onKey(eng::KeyCode key);
    bool touchCharacter(eng::Vec2 p);
    bool touchSign(eng::Vec2 p);
    /// The sign of seat s turns to its next choice; false while it cannot (still growing or turning).
    bool turnSign(int s);
    std::vector<focus::Target> focusTargets() override;
    bool touchNamePlate(eng::Vec2 p);
    void openNameDialog(int seat);
    void closeNameDialog();
};
