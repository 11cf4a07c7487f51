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

// PLAYER, the board tables (posNormal and the others) and the turn code are the offline scene's.
class ScenePlayOn : public ScenePlayOff {
public:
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
    eng::Label* roomLabel = nullptr;

    /// Hand-overs so far in this match, the same count on every device of the room.
    int handOverCount() const { return turnSerial; }
    /// The board hash this device had right after hand-over `turn`; 0 when it is too old or to come.
    uint64_t handOverHash(int turn) const;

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
    /// Counts hand-overs, so a pawn wait of an earlier turn ends instead of taking a later pawn.
    int turnSerial = 0;
    /// Roll values played here so far, and whether this turn's value is played and its hand-over
    /// still to come. A departure takes effect where its announcement falls among the rolls: before
    /// the next roll is played, or after the running move has ended, never in between.
    int rollsShown = 0;
    bool rollOpen = false;
    int rollerSeat = -1;
    bool resumedFor[4] = {};  // room master: the pause was lifted for this seat's departure
    struct HandOver {
        int turn = 0;
        uint64_t hash = 0;
    };
    HandOver handOvers[8];  // the latest hand-overs' board hashes
    bool boardOwed = false;  // room master: a mismatch was found mid-move; the board goes at the hand-over
    bool mismatchToasted = false;

    bool isMyTurn() const;
    void mirrorDie();
    bool roomLost();
    void noticeDepartures();
    /// Room master: announces the departures that no roll of another device can overtake.
    void announceDepartures(bool atHandOver);
    /// Takes out the seats whose departure is due at this point of the turn.
    void applyDepartures();
    void removeSeat(int seat);
    /// The board hash after a hand-over: kept, sent by the device whose turn ended, compared with
    /// what the others sent.
    void recordHandOver(int roller);
    void checkHashReports();
    /// Client: the room master's board, once this device stands at the hand-over it was taken at.
    void adoptWaitingBoard(bool inHandOver);
    /// Seats still in play, logged; fewer than two end the match.
    int countPlaying() const;
    void declareLastSeatWinner();
    /// The hand-over handshake: on this device's turn it waits for the others, else it reports.
    void startHandshake();
    void listenPawnOf(int serial);
    void setRollVisible(bool on);
    /// This device's die state and the room's, shown on the roll button.
    void setSharedSpin(int state);
};
