#pragma once
// The online match: the offline match's board, pawns, die and panels, played by the people of one
// room, one seat per device. Every device runs the same rules on its own board; only the roller's
// inputs travel (start of roll, the value, the pawn chosen), and polling steps turn changes of the
// room's session state into the same moves on every device.
#include <memory>
#include <string>

#include "game/ScenePlayOff.h"

namespace eng {
class Scene;
}

class ScenePlayOn : public ScenePlayOff {
public:
    using PLAYER = ScenePlayOff::PLAYER;

    // The board tables (design area), the same as offline.
    static constexpr const std::array<eng::Vec2, 52>& posNormal = board::posNormal;
    static constexpr const std::array<eng::Vec2, 28>& posFinish = board::posFinish;
    static constexpr const std::array<eng::Vec2, 16>& posRumah = board::posRumah;
    static constexpr const std::array<int, 4>& idPosStart = board::idPosStart;
    static constexpr const std::array<int, 4>& idPosFinish = board::idPosFinish;

    /// A match of the room in CustomVar's session state, all pawns in their yards.
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<ScenePlayOn> create();

    void ButtonSpinCallback(eng::Node* sender) override;
    void ButtonPauseCallback(eng::Node* sender) override;
    void callResume(eng::Node* sender) override;
    void afterOpening() override;
    void afterClosing() override;

    // The polling steps and the hand-over handshake.
    void listenRoomState();
    void waitToPlayAgain();
    void listenPawn();
    void scheduleSendFirstSpin();
    void timerSendFirstSpin(float dt);
    void simulateButtonPauseCallback();
    void simulateButtonClosePausedCallback();
    bool isGameOver() const;

    float pollInterval = 0.1f;
    int shownFace = 1;
    int firstSpinPending = 0;
    /// Counts hand-overs, so a pawn wait of an earlier turn ends instead of taking a later pawn.
    int turnSerial = 0;
    /// The polling has stopped for good (the room was lost, or the match is over).
    bool leaving = false;
    eng::Label* roomLabel = nullptr;

protected:
    const char* eventName() const override { return "ScenePlayOn"; }
    void readSetUp() override;
    std::string seatName(int seat) const override;
    float panelDrop() const override { return 10; }
    void buildPanelExtras() override;
    bool isOnline() const override { return true; }
    bool mayAct() const override;
    void onSpinStarted() override;
    int drawFace() override;
    void onChoiceOffered() override;
    void onPawnChosen(int pawn) override;
    void afterHandOver() override;
    void finishMatch() override;

private:
    bool isMyTurn() const;
    void mirrorDie();
    bool roomLost();
    void noticeDepartures();
    void removeSeat(int seat);
    void declareLastSeatWinner();
    void listenPawnOf(int serial);
    void setRollVisible(bool on);
    /// This device's die state and the room's, shown on the roll button.
    void setSharedSpin(int state);
};
