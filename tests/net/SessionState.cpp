#include "tests/net/SessionState.h"

#include "game/CustomVar.h"
#include "game/NearbyVar.h"

SessionState SessionState::capture() {
    SessionState s;
    for (int i = 0; i < 4; ++i) {
        s.playerName[i] = CustomVar::w_playerName[i];
        s.playerID[i] = CustomVar::w_playerID[i];
        s.typePlayer[i] = CustomVar::w_typePlayer[i];
        s.doneListen[i] = CustomVar::w_doneListen[i];
    }
    s.currentPlayer = CustomVar::w_currentPlayer;
    s.roomName = CustomVar::w_roomName;
    s.isServer = CustomVar::w_isServer;
    s.isRoomStarted = CustomVar::w_isRoomStarted;
    s.paused = CustomVar::w_paused;
    s.jmlBermain = CustomVar::w_jmlBermain;
    s.stateSpin = CustomVar::w_stateSpin;
    s.step = CustomVar::w_step;
    s.idxPlayer = CustomVar::w_idxPlayer;
    s.pawn = CustomVar::w_pawn;
    s.nearbyState = NearbyVar::state;
    return s;
}

void SessionState::restore() const {
    for (int i = 0; i < 4; ++i) {
        CustomVar::w_playerName[i] = playerName[i];
        CustomVar::w_playerID[i] = playerID[i];
        CustomVar::w_typePlayer[i] = typePlayer[i];
        CustomVar::w_doneListen[i] = doneListen[i];
    }
    CustomVar::w_currentPlayer = currentPlayer;
    CustomVar::w_roomName = roomName;
    CustomVar::w_isServer = isServer;
    CustomVar::w_isRoomStarted = isRoomStarted;
    CustomVar::w_paused = paused;
    CustomVar::w_jmlBermain = jmlBermain;
    CustomVar::w_stateSpin = stateSpin;
    CustomVar::w_step = step;
    CustomVar::w_idxPlayer = idxPlayer;
    CustomVar::w_pawn = pawn;
    NearbyVar::state = nearbyState;
}

std::string SessionState::seatsView() const {
    std::string out = "players=" + std::to_string(jmlBermain) + " names=";
    for (int i = 0; i < jmlBermain && i < 4; ++i) out += (i ? "," : "") + playerName[i];
    return out;
}

std::string SessionState::roomView() const {
    std::string out = seatsView() + " types=";
    for (int i = 0; i < 4; ++i) out += std::to_string(typePlayer[i]);
    out += " started=" + std::to_string(isRoomStarted) + " paused=" + std::to_string(paused) +
           " current=" + std::to_string(currentPlayer) + " spin=" + std::to_string(stateSpin) +
           " step=" + std::to_string(step) + " pawn=" + std::to_string(pawn) + " room=" + roomName;
    return out;
}
