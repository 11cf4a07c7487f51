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
#include "game/rules/MatchText.h"
#include "game/rules/Turn.h"

#include <string>

namespace act = eng::act;

void ScenePlayOn::listenRoomState() {
    if (leaving) return;
    if (CustomVar::w_paused && LumoGUI::STATE == 0) simulateButtonPauseCallback();
    // The pause dialog or the chart of the rolls opened from it (STATE 1 or 4).
    if (!CustomVar::w_paused && (LumoGUI::STATE == 1 || LumoGUI::STATE == 4)) simulateButtonClosePausedCallback();
    // What the room said before a roll comes before that roll: reports and boards of the last
    // hand-over, departures announced before it.
    checkHashReports();
    adoptWaitingBoard(false);
    applyDepartures();
    if (!isMyTurn() && !leaving && !isGameOver()) mirrorDie();
    if (roomLost()) return;
    noticeDepartures();
    if (!isGameOver() && !leaving) after(pollInterval, [this] { listenRoomState(); });
}

// Acts only when the room's die state differs from this device's, so each change plays once
// however often it is polled.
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
        // Only values other than 1 and 2 get here. An odd one such as 5 shows picture 0, though
        // stateSpin keeps the 5.
        rollButton->setSelectedIndex(stateSpin < 0 || stateSpin > 2 ? 0 : stateSpin);
        rollButton->setEnabled(true);
    }
}

// Returns true once the closing is under way, which tells the caller to stop polling.
bool ScenePlayOn::roomLost() {
    if (NearbyVar::state != NearbyVar::STATE_IDLE && NearbyVar::isServiceAvailable()) return false;
    const char* toast = !CustomVar::w_isRoomStarted ? "Disconnected from room. You are leaving room"
                        : CustomVar::w_isServer     ? "Disconnected, reconnect your wifi and start another room"
                                                    : "Disconnected from room. Room disbanded by room master";
    GlobalVar::jniDisplayToast(toast, 0);
    // Must come before the dialog closes: its delayed step copies leaving into frozen, and false
    // there would unfreeze the board.
    leaving = true;
    if (CustomVar::w_paused) simulateButtonClosePausedCallback();
    frozen = true;
    nextScene = 0;
    CustomVar::addLoadingLayer(this);
    after(2.0f, [this] { playClosing(); });
    return true;
}

void ScenePlayOn::noticeDepartures() {
    if (leaving || isGameOver()) return;
    if (CustomVar::w_isServer) {
        // A departure lifts the pause at once, so that the roll the announcement may wait for can come.
        for (int k = 1; k < numSeats; ++k) {
            if (CustomVar::w_typePlayer[k] != 0 || resumedFor[k] || !rules::isInPlay(match, k)) continue;
            resumedFor[k] = true;
            if (CustomVar::w_paused) {
                NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 0));
                simulateButtonClosePausedCallback();
                CustomVar::w_paused = false;
            }
        }
        announceDepartures(false);
    }
    applyDepartures();
}

void ScenePlayOn::announceDepartures(bool atHandOver) {
    for (int k = 1; k < numSeats; ++k) {
        if (CustomVar::w_typePlayer[k] != 0 || CustomVar::room.leftAt[k] >= 0 || k >= CustomVar::w_jmlBermain) continue;
        // Another device's roll of this turn may still be on its way here: the clients would place
        // the departure before it and its roller after it. Wait until the roll is in, or the roller
        // is the one who left, or cannot roll yet (it waits for this device's report at the
        // hand-over, or for the departed device's, which never came).
        const bool rollerWaits = CustomVar::room.doneAt[k] != rollsShown;
        if (atHandOver || rollOpen || isMyTurn() || k == currentPlayer() || rollerWaits)
            CustomVar::announceDeparture(k);
    }
}

void ScenePlayOn::applyDepartures() {
    bool anyLeft = false;
    // One at a time in the order the master announced them: one that passes the turn on has its
    // hand-over before the next is looked at, as on the master.
    while (!leaving && !isGameOver()) {
        auto due = [this](int s) {
            return s != CustomVar::w_idxPlayer && rules::isInPlay(match, s) && CustomVar::w_typePlayer[s] == 0 &&
                   CustomVar::room.leftAt[s] >= 0 && CustomVar::room.leftAt[s] <= rollsShown;
        };
        int k = -1;
        if (rollOpen) {
            // A roll is being played: departures wait for the end of its move, unless the move waits
            // for the departed roller's own choice, which cannot come any more.
            const int c = currentPlayer();
            if (due(c) && choosing().count >= 2 && !isMoveRunning() && CustomVar::w_pawn < 0) k = c;
        } else {
            for (int s = 0; s < numSeats; ++s)
                if (due(s) && (k < 0 || CustomVar::room.leftOrder[s] < CustomVar::room.leftOrder[k])) k = s;
            // One announced before a roll this device has still to play waits; so do those after it.
            for (int s = 0; s < numSeats; ++s) {
                if (s == CustomVar::w_idxPlayer || !rules::isInPlay(match, s) || CustomVar::w_typePlayer[s] != 0) continue;
                const int at = CustomVar::room.leftAt[s];
                if (k >= 0 && at > rollsShown && CustomVar::room.leftOrder[s] < CustomVar::room.leftOrder[k]) k = -1;
            }
        }
        if (k < 0) break;
        anyLeft = true;
        GlobalVar::jniDisplayToast(CustomVar::w_playerName[k] + " is disconnected", 0);
        removeSeat(k);
        if (k != currentPlayer()) continue;
        if (stateSpin == 1) {
            // The button stays enabled: the turn may pass to this device, which must then roll.
            frozen = true;
            showStoppedDie();
            shownFace = step();
        }
        withdrawChoice();
        endTurn(-1);
        return;
    }
    if (anyLeft && !leaving && !isGameOver() && !rollOpen && countPlaying() < 2) declareLastSeatWinner();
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

uint64_t ScenePlayOn::handOverHash(int turn) const {
    for (const HandOver& h : handOvers)
        if (turn > 0 && h.turn == turn) return h.hash;
    return 0;
}

void ScenePlayOn::recordHandOver(int roller) {
    const uint64_t hash = rules::matchHash(match);
    handOvers[turnSerial % 8] = {turnSerial, hash};
    if (roller >= 0 && roller == CustomVar::w_idxPlayer)
        NearbyVar::jniSendMessage(
            CustomVar::getIntStringMessage(CustomVar::CODE_BOARD_HASH, turnSerial, CustomVar::hashText(hash)));
    if (boardOwed) {
        boardOwed = false;
        NearbyVar::jniSendMessage(CustomVar::getIntStringMessage(CustomVar::CODE_BOARD, turnSerial, rules::boardText(match)));
    }
    checkHashReports();
}

void ScenePlayOn::checkHashReports() {
    for (RoomSession::HashReport& r : CustomVar::room.hashReports) {
        if (r.turn <= 0 || r.turn > turnSerial) continue;  // free, or a hand-over still to come here
        const int turn = r.turn;
        r.turn = 0;
        const uint64_t own = handOverHash(turn);
        if (own == 0 || own == r.hash) continue;
        eng::log("ROOM: boards differ at turn %d: here %s, seat %d sent %s", turn, CustomVar::hashText(own).c_str(),
                 r.seat, CustomVar::hashText(r.hash).c_str());
        if (!mismatchToasted) GlobalVar::jniDisplayToast("Boards out of step: taking the room master's board", 0);
        mismatchToasted = true;
        if (!CustomVar::w_isServer) continue;
        // The master's board goes out from a point between moves, where the others take it.
        if (rollOpen) {
            boardOwed = true;
        } else {
            NearbyVar::jniSendMessage(
                CustomVar::getIntStringMessage(CustomVar::CODE_BOARD, turnSerial, rules::boardText(match)));
        }
    }
}

void ScenePlayOn::adoptWaitingBoard(bool inHandOver) {
    RoomSession& room = CustomVar::room;
    if (room.boardTurn <= 0 || CustomVar::w_isServer || leaving || isGameOver()) return;
    if (room.boardTurn > turnSerial || rollOpen) return;  // taken where this device reaches that hand-over
    const int turn = room.boardTurn;
    room.boardTurn = 0;
    if (turn < turnSerial) {
        eng::log("ROOM: board of turn %d came after turn %d; a later report will bring it again", turn, turnSerial);
        return;
    }
    eng::log("ROOM: taking the room master's board of turn %d", turn);
    const int before = currentPlayer();
    rules::Match taken = room.board;
    // This device's own departures stand: a seat it has already taken out stays out.
    for (int s = 0; s < numSeats; ++s)
        if (!rules::isInPlay(match, s) && CustomVar::w_typePlayer[s] == 0) taken.seatTypes[s] = rules::kNobody;
    if (!rules::isInPlay(taken, taken.currentPlayer))
        taken.currentPlayer = rules::nextSeatInPlay(taken.seatTypes, taken.currentPlayer);
    match = taken;
    withdrawChoice();
    showBoard();
    CustomVar::w_currentPlayer = currentPlayer();
    if (inHandOver || currentPlayer() == before) return;
    passTurn(before);
    startHandshake();
}
