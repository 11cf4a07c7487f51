#pragma once
// The game's shared state as a fresh launch of the program has it, for fixtures and benchmarks
// that run the game again and again in one process.
#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"

namespace testsupport {

/// Every concern of the game's shared state back to its start values, pictures taken from the
/// texture packs.
inline void resetGameState() {
    LumoRes::mode = 1;
    LumoGUI::dialogs.reset();
    LumoAudio::resetForTests();
    GlobalVar::app.reset();
    CustomVar::setup.reset();
    CustomVar::room.reset();
    CustomVar::playGames.reset();
    NearbyVar::bridge.reset();
}

}  // namespace testsupport
