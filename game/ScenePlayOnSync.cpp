// The online match's polling step: the die of another device's turn, the loss of the room and
// the players who leave.
#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOn.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"

#include <string>

namespace act = eng::act;

void ScenePlayOn::listenRoomState() {
    if (leaving) return;
    if (CustomVar::w_paused && LumoGUI::STATE == 0) simulateButtonPauseCallback();
    // The pause dialog or the chart of the rolls opened from it (STATE 1 or 4).
    if (!CustomVar::w_paused && (LumoGUI::STATE == 1 || LumoGUI::STATE == 4)) simulateButtonClosePausedCallback();
    if (!isMyTurn()) mirrorDie();
    if (roomLost()) return;
    noticeDepartures();
    if (!isGameOver() && !leaving) after(pollInterval, [this] { listenRoomState(); });
}

void ScenePlayOn::mirrorDie() {
    eng::log("stateSpin: %d | %d", stateSpin, CustomVar::w_stateSpin);
    if (stateSpin == CustomVar::w_stateSpin) return;
    stateSpin = CustomVar::w_stateSpin;
    if (stateSpin == 1) {
        LumoAudio::playEffect("sfx/touch");
        rollButton->setSelectedIndex(1);
        stateSpinIdleCallback();
    } else if (stateSpin == 2) {
        // The value comes from the session state (drawFace), whether or not the start was seen.
        LumoAudio::playEffect("sfx/touch");
        rollButton->setSelectedIndex(2);
        stateSpinSpinCallback();
    } else {
        rollButton->setSelectedIndex(stateSpin < 0 || stateSpin > 2 ? 0 : stateSpin);
        rollButton->setEnabled(true);
    }
}

bool ScenePlayOn::roomLost() {
    if (NearbyVar::state != NearbyVar::STATE_IDLE && NearbyVar::isServiceAvailable()) return false;
    const char* toast = !CustomVar::w_isRoomStarted ? "Disconnected from room. You are leaving room"
                        : CustomVar::w_isServer     ? "Disconnected, reconnect your wifi and start another room"
                                                    : "Disconnected from room. Room disbanded by room master";
    GlobalVar::jniDisplayToast(toast, 0);
    leaving = true;
    if (CustomVar::w_paused) simulateButtonClosePausedCallback();
    frozen = true;
    nextScene = 0;
    CustomVar::addLoadingLayer(this);
    after(2.0f, [this] { playClosing(); });
    return true;
}

void ScenePlayOn::noticeDepartures() {
    bool anyLeft = false, currentLeft = false;
    for (int k = 0; k < numSeats; ++k) {
        if (k == CustomVar::w_idxPlayer || match.seatTypes[k] == CustomVar::w_typePlayer[k] || CustomVar::w_typePlayer[k] != 0)
            continue;
        anyLeft = true;
        currentLeft = currentLeft || k == currentPlayer();
        GlobalVar::jniDisplayToast(CustomVar::w_playerName[k] + " is disconnected", 0);
        removeSeat(k);
    }
    if (!anyLeft) return;
    if (CustomVar::w_paused && CustomVar::w_isServer) {
        NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 0));
        simulateButtonClosePausedCallback();
        CustomVar::w_paused = false;
    }
    if (currentLeft) {
        // A roll that nothing could use is already on its way to the hand-over.
        if (handOverPending) return;
        if (stateSpin == 1) {
            // The button stays enabled: the turn may pass to this device, which must then roll.
            frozen = true;
            showStoppedDie();
            shownFace = step();
        }
        withdrawChoice();
        moveRunning = false;
        endTurn(-1);
        return;
    }
    // Mid-move the hand-over at the move's end counts the seats itself.
    if (countPlaying() < 2 && !moveRunning && !handOverPending) declareLastSeatWinner();
}

void ScenePlayOn::removeSeat(int k) {
    removeFromPlay(k);
    for (eng::SkeletonNode* pawn : players[k].pawns) {
        if (!pawn) continue;
        pawn->stopAllActions();
        pawn->clearTracks();
        pawn->setToSetupPose();
        pawn->setAnimation(0, "Sedih", true);
        pawn->runAction(act::sequence(act::delay(1.5f), act::spawn(act::scaleTo(0.75f, 1.5f), act::fadeOut(0.5f)),
                                      act::place({-100, -100})));
    }
}
