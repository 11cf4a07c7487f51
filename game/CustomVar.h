#pragma once
// Game-specific state that scenes hand to each other, and the helpers around it.
// Static members only; never instantiated.
#include <string>

class CustomVar {
public:
    CustomVar() = delete;

    // --- Match set-up and the saved-game mirror ---
    static int typePlayer[4];            // 0 nobody, 1 person on this device, 2 computer
    static std::string playerName[4];
    static bool isLoadGame;
    static std::string sv_playerName[4];
    static int sv_typePlayer[4];
    static bool sv_onFinish[4][4];
    static bool sv_finished[4][4];
    static int sv_pos[4][4];
    static int sv_step;
    static int sv_currentPlayer;
    static bool bAnim;

    // --- Saved game and names (persistent keys) ---
    // (declared and defined in CustomVarSave.cpp by the saved-game code)

    // --- Room session state and messages ---
    // (declared and defined in CustomVarRoom.cpp by the room protocol code)

    // --- Play Games ---

    // --- Layout, label and loading helpers ---
};
