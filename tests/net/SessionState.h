#pragma once
// A copy of one device's session: CustomVar::room and the bridge state. Lets one process play
// several devices in turn (capture one, restore another) and compare devices by text.
#include <string>

#include "game/CustomVar.h"

struct SessionState : RoomSession {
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
