#pragma once
// A copy of one device's session: CustomVar::w_* and the bridge state. Lets one process play
// several devices in turn (capture one, restore another) and compare devices by text.
#include <string>

struct SessionState {
    std::string playerName[4];
    std::string playerID[4];
    int typePlayer[4] = {};
    int currentPlayer = 0;
    std::string roomName;
    bool isServer = false;
    bool isRoomStarted = false;
    bool paused = false;
    int jmlBermain = 0;
    int stateSpin = 0;
    int step = 1;
    bool doneListen[4] = {};
    int idxPlayer = -1;
    int pawn = -1;
    int nearbyState = 0;

    /// The live statics, as they are now.
    static SessionState capture();
    /// Writes this copy back into the statics.
    void restore() const;
    /// The seats taken and their names.
    std::string seatsView() const;
    /// What every device of a started room must agree on: seats, names, flags of the match.
    std::string roomView() const;
};
