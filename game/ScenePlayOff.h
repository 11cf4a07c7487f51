#pragma once
// The offline match: the board, the pawns, the die and the side panel, the turn cycle of people
// and computer seats on one device, and the pause, replay and result dialogs. The rules live in
// game/rules; this scene keeps one rules::Match as the only pawn state and animates what the
// rules decide.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/rules/Board.h"
#include "game/rules/Match.h"
#include "game/rules/Moves.h"
#include "game/rules/Rolls.h"
#include "game/kit/LumoScene.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemToggle;
class Scene;
class SkeletonNode;
class Sprite;
}  // namespace eng

class ScenePlayOff : public LumoScene {
public:
    /// One seat's figures. Where its pawns are (pos, onFinish, finished) is the match's:
    /// match.players[seat][pawn].
    struct PLAYER {
        eng::SkeletonNode* pawns[4] = {};
        eng::Label* nameLabel = nullptr;
    };

    // The board tables (design area), shared with the rules.
    static constexpr const std::array<eng::Vec2, 52>& posNormal = board::posNormal;
    static constexpr const std::array<eng::Vec2, 28>& posFinish = board::posFinish;
    static constexpr const std::array<eng::Vec2, 16>& posRumah = board::posRumah;
    static constexpr const std::array<int, 4>& idPosStart = board::idPosStart;
    static constexpr const std::array<int, 4>& idPosFinish = board::idPosFinish;

    static const char* const skeletonFiles[4];
    static const char* const atlasFiles[4];
    static const char* const iconFiles[4];

    /// A new match: the seats and names of CustomVar, or the saved-game mirror when
    /// CustomVar::isLoadGame is set.
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<ScenePlayOff> create();

    virtual void ButtonPilihPlayerCallback(eng::Node* sender);
    virtual void ButtonSpinCallback(eng::Node* sender);
    virtual void ButtonPauseCallback(eng::Node* sender);

    void playOpening() override;
    void afterOpening() override;
    void afterClosing() override;

    // The die and the turn cycle.
    void stateSpinIdleCallback();
    void stateSpinSpinCallback();
    void aiTurn();
    void aiCalculate();
    void setDiceColor();
    // Moves.
    void checkAvailablePawns();
    void runTurn(int pawn);
    void checkCollision(int pawn);
    bool isOnStartTile(int pawn) const;
    void updateJmlFinish();
    void endTurn(int pawn);
    // Dialogs and leaving.
    void callSave(eng::Node* sender);
    void callHome(eng::Node* sender);
    void callReplay(eng::Node* sender);
    void callYes(eng::Node* sender);
    void callNo(eng::Node* sender);
    virtual void callResume(eng::Node* sender);
    void callDone(eng::Node* sender);
    /// From the pause dialog to the chart of the rolls, and back.
    void callRolls(eng::Node* sender);
    void callRollsBack(eng::Node* sender);
    void saveGame();

    /// The only pawn and turn state; the accessors below read it.
    rules::Match match;
    const rules::SeatTypes& seatTypes() const { return match.seatTypes; }
    int step() const { return match.step; }
    int currentPlayer() const { return match.currentPlayer; }
    bool bonusTurn() const { return match.bonusTurn; }
    /// A seat has won.
    bool gameOver() const { return match.gameOver; }
    /// Every roll this device applied in the match (restored with a saved game).
    rules::RollRecord rolls;

    PLAYER players[4];
    int stateSpin = 0;
    int numSeats = 4;
    int spinSoundId = -1;
    bool loadedGame = false;
    int activeCount = 0;
    float turnCharScale = 0.45f;
    /// The pawns offered for choosing after the last roll (two or more movable), else none.
    const rules::Movable& choosing() const { return offer; }
    /// From runTurn until its walk ends in checkCollision.
    bool isMoveRunning() const { return moveRunning; }
    /// A roll nothing could use waits its 0.2 s for endTurn.
    bool isHandOverPending() const { return handOverPending; }

    eng::Sprite* background = nullptr;
    eng::Sprite* boardOverlay = nullptr;
    eng::Sprite* diceAnimation = nullptr;
    eng::Sprite* diceFaces[6] = {};
    eng::Sprite* turnPanel = nullptr;
    eng::Sprite* seatIcons[4] = {};
    eng::Sprite* pawnMarkers[4] = {};
    eng::Label* countLabels[4] = {};
    eng::SkeletonNode* turnCharacter = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem* pauseButton = nullptr;
    eng::MenuItem* pawnButtons[4] = {};
    eng::MenuItemToggle* rollButton = nullptr;

    /// Design-area point to scene point (adds GlobalVar::relativeSize).
    static eng::Vec2 shifted(eng::Vec2 p);
    /// Where the seat's icon slot n (1 to 4) is.
    static eng::Vec2 slotPosition(int n);

protected:
    // Where an online match differs from this one; the offline forms are the defaults.
    /// The analytics name logged when the scene is created.
    virtual const char* eventName() const { return "ScenePlayOff"; }
    /// Fills `match` before anything is built.
    virtual void readSetUp();
    virtual std::string seatName(int seat) const;
    /// How far the side panel and the name labels sit below their offline places.
    virtual float panelDrop() const { return 0; }
    /// Called right after the side panel is added.
    virtual void buildPanelExtras() {}
    /// The pause dialog restricted and the result named from the room.
    virtual bool isOnline() const { return false; }
    /// Whether a person on this device may roll and choose now.
    virtual bool mayAct() const;
    /// The die has started rolling.
    virtual void onSpinStarted() {}
    /// The value the die stops on.
    virtual int drawFace();
    /// Two or more pawns are offered and the choice is up to whoever rolled.
    virtual void onChoiceOffered() {}
    /// A person on this device picked pawn k.
    virtual void onPawnChosen(int) {}
    /// After the hand-over of endTurn, when the match goes on.
    virtual void afterHandOver();
    virtual void finishMatch();
    bool init() override;
    void passTurn(int oldSeat);
    void setPawnButtonsEnabled(bool on);
    void showPauseDialog();
    /// The pause dialog opens (0.5 s later STATE 1) or closes (0.5 s later STATE 0), with the sound,
    /// the banner and the menu; the buttons and the Back key decide when.
    void openPauseDialog();
    void closePauseDialog();
    /// The die stops on `step`: the animation and its sound end and face `step` shows.
    void showStoppedDie();
    /// The pawns offered for choosing are offered no longer.
    void withdrawChoice();
    /// A seat leaves the match (its device left the room); its figures are the caller's.
    void removeFromPlay(int seat);
    /// Ends the match with seat as the winner, at the end of a move.
    void winBy(int seat);
    /// Puts every figure, count label and the die face where `match` has them (a board taken
    /// from another device); figures of seats not in play leave the board.
    void showBoard();

    /// On its way out for good (a lost room, the end of an online match, closing): the online
    /// polling stops, and a pause dialog that closes leaves the scene frozen.
    bool leaving = false;
    bool moveRunning = false;      // see isMoveRunning
    bool handOverPending = false;  // see isHandOverPending
    rules::Movable offer;          // see choosing

private:
    int seatSlot[4] = {};  // icon slot (1 to 4) of each seat in play, 0 for the others

    void buildBoard();
    void buildDice();
    void buildMenu();
    void buildSeat(int seat);
    void buildTurnCharacter(int seat, eng::Vec2 at);
    void showMarkers();
    void walkHome(int seat, int pawn, const board::Pawn& from);
    void scheduleComputer();
    /// Closes the dialog of STATE `from`, opens the next with `show`, and 0.5 s later STATE `to`.
    void swapDialog(int from, const char* closing, const std::function<void()>& show, int to);
    bool onTouchBegan(const eng::Touch& touch) override;
    void onKey(eng::KeyCode key);
    /// The die while a person here may roll or stop it, else the pawns offered to them.
    std::vector<focus::Target> focusTargets() override;
    void cheer(eng::SkeletonNode* pawn, int seat);
    void hopToFinishedSpot(int seat, int pawn);
    /// Depth z for a pawn on the board; a finished pawn keeps standing on the roof.
    void setPawnDepth(int seat, int pawn, int z);

    static constexpr int kFinishedZ = 11;  // finished pawns stand on the board's roof (10)
    eng::Sprite* dieLining = nullptr;    // the tray in the current seat's colour and pattern
};
