// The online forms of the roll, the pawn choice, the hand-over and the end of the match: the roller's
// device draws and sends, every other device takes the same inputs from the session state.
#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOn.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "game/kit/LumoAudio.h"

namespace act = eng::act;

namespace {
void send(int code, int value) { NearbyVar::jniSendMessage(CustomVar::getIntMessage(code, value)); }
}  // namespace

void ScenePlayOn::onSpinStarted() {
    if (isMyTurn()) scheduleSendFirstSpin();
}

void ScenePlayOn::scheduleSendFirstSpin() {
    firstSpinPending = 1;
    after(0.1f, [this] { timerSendFirstSpin(0.1f); });
}

void ScenePlayOn::timerSendFirstSpin(float) {
    if (firstSpinPending == 1) send(CustomVar::CODE_STATE_SPIN, 1);
    firstSpinPending = 0;
}

void ScenePlayOn::ButtonSpinCallback(eng::Node* sender) {
    // Departures announced before this roll take effect before it, as on every other device.
    if (!frozen && mayAct() && stateSpin != 2) applyDepartures();
    if (isGameOver() || leaving) return;
    ScenePlayOff::ButtonSpinCallback(sender);
}

int ScenePlayOn::drawFace() {
    int v = CustomVar::w_step;
    if (isMyTurn()) {
        // A stop within 0.1 s of the start sends no start-of-roll message at all.
        firstSpinPending = 0;
        v = eng::sharedRandom().randomInt(1, 6);
        CustomVar::room.rolls += 1;
        send(CustomVar::CODE_STEP, v);
    }
    if (v < 1 || v > 6) v = 1;
    shownFace = v;
    ++rollsShown;
    rollOpen = true;
    rollerSeat = currentPlayer();
    return v;
}

void ScenePlayOn::onChoiceOffered() {
    if (!isMyTurn()) listenPawn();
}

void ScenePlayOn::listenPawn() { listenPawnOf(turnSerial); }

void ScenePlayOn::listenPawnOf(int serial) {
    // The turn has passed on (its roller left): this wait must not take the next turn's pawn.
    if (serial != turnSerial || leaving) return;
    if (CustomVar::w_pawn < 0) {
        eng::log("listen pawn");
        after(pollInterval, [this, serial] { listenPawnOf(serial); });
        return;
    }
    const int k = CustomVar::w_pawn;
    if (k > 3 || !offer.pawn[k]) {
        // Not a pawn the rules offered: the roller's device cannot have picked it.
        eng::log("ScenePlayOn: pawn %d was not offered", k);
        return;
    }
    runTurn(k);
}

void ScenePlayOn::onPawnChosen(int k) { send(CustomVar::CODE_PAWN, k); }

bool ScenePlayOn::isGameOver() const { return match.gameOver; }

void ScenePlayOn::afterHandOver() {
    const int roller = rollerSeat;
    rollOpen = false;
    rollerSeat = -1;
    ++turnSerial;
    CustomVar::w_currentPlayer = currentPlayer();
    CustomVar::w_pawn = -1;
    recordHandOver(roller);
    adoptWaitingBoard(true);
    // Departures that waited for this move take effect now, before the next roller may roll (it
    // waits for this device's report below). One of them may pass the turn on again.
    const int serial = turnSerial;
    if (CustomVar::w_isServer) announceDepartures(true);
    applyDepartures();
    if (serial != turnSerial || isGameOver()) return;
    if (countPlaying() < 2) {
        declareLastSeatWinner();
        return;
    }
    startHandshake();
}

void ScenePlayOn::startHandshake() {
    if (isMyTurn()) {
        setRollVisible(true);
        CustomVar::w_doneListen[CustomVar::w_idxPlayer] = true;
        setSharedSpin(2);
        waitToPlayAgain();
    } else {
        setRollVisible(false);
        send(CustomVar::CODE_STATE_DONE_LISTEN + CustomVar::w_idxPlayer, 1);
        setSharedSpin(0);
    }
}

int ScenePlayOn::countPlaying() const {
    const int playing = rules::seatsInPlay(match.seatTypes);
    eng::log("jmlPlaying: %d", playing);
    return playing;
}

void ScenePlayOn::setSharedSpin(int state) {
    stateSpin = state;
    CustomVar::w_stateSpin = state;
    rollButton->setSelectedIndex(state);
}

void ScenePlayOn::waitToPlayAgain() {
    if (leaving || isGameOver()) return;
    for (int k = 0; k < numSeats; ++k) {
        // A report counts only when it came after the roll this hand-over ended: one kept from an
        // earlier hand-over (a device that was next when the same seat rolled again) does not.
        if (k != currentPlayer() && match.seatTypes[k] != 0 && CustomVar::room.doneAt[k] != rollsShown) {
            after(pollInterval, [this] { waitToPlayAgain(); });
            return;
        }
    }
    for (bool& done : CustomVar::w_doneListen) done = false;
    setSharedSpin(0);
}

void ScenePlayOn::declareLastSeatWinner() {
    // The seat still in play wins (seat 0 unless the room master left, when the room is gone anyway).
    int winner = 0;
    for (int s = 0; s < numSeats; ++s)
        if (rules::isInPlay(match, s)) winner = s;
    winBy(winner);
}

void ScenePlayOn::finishMatch() {
    rollOpen = false;
    leaving = true;
    ScenePlayOff::finishMatch();
    if (currentPlayer() == CustomVar::w_idxPlayer) CustomVar::countOnlineWin();
}
