/*
 * Start values of the match set-up and save mirror: every seat type 1, all sixteen positions -1,
 * step 1, seat 0 to play.
 */
#include "game/CustomVar.h"

int CustomVar::typePlayer[4] = {1, 1, 1, 1};
std::string CustomVar::playerName[4];
bool CustomVar::isLoadGame = false;
std::string CustomVar::sv_playerName[4];
int CustomVar::sv_typePlayer[4] = {1, 1, 1, 1};
bool CustomVar::sv_onFinish[4][4] = {};
bool CustomVar::sv_finished[4][4] = {};
int CustomVar::sv_pos[4][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
int CustomVar::sv_step = 1;
int CustomVar::sv_currentPlayer = 0;
bool CustomVar::bAnim = true;
