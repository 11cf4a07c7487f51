/*
 * Copies the running game's session out of the statics and back, and prints it as one-line text
 * that can be compared between devices. What capture() reads, restore() must write, or state leaks
 * from one device to the next.
 */
#include "tests/net/SessionState.h"

#include "game/NearbyVar.h"

SessionState SessionState::capture() {
    SessionState s;
    static_cast<RoomSession&>(s) = CustomVar::room;
    s.nearbyState = NearbyVar::state;
    return s;
}

void SessionState::restore() const {
    CustomVar::room = *this;
    NearbyVar::state = nearbyState;
}

std::string SessionState::seatsView() const {
    std::string out = "players=" + std::to_string(jmlBermain) + " names=";
    // Stops at 4 names even if the count is higher; two players give "players=2 names=A,B".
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
