/*
 * Plays a seat by being called once per frame: playTurn first sets a random moment in p.actAt
 * through think, returns on later frames until that moment, then makes one tap or pick and clears
 * it. All waiting state lives in Player, so calls must keep passing the same one.
 */
#include "tests/scenes_online/ScriptedPlayer.h"

#include <vector>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/ScenePlayOn.h"
#include "engine/Random.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/kit/LumoGUI.h"

namespace scripted {

namespace {

eng::Vec2 shifted(float x, float y) { return eng::Vec2(x, y) + GlobalVar::relativeSize; }

// A seed whose first die draw is `value`.
uint64_t seedDrawing(int value) {
    // The value must be 1 to 6, since the search has no upper bound.
    for (uint64_t seed = 1;; ++seed)
        if (eng::Random(seed).randomInt(1, 6) == value) return seed;
}

}  // namespace

double think(Player& p, double now, double lo, double hi) {
    return now + std::uniform_real_distribution<double>(lo, hi)(p.rng);
}

void leaveByHome(eng::HeadlessRunner& runner, const ScenePlayOn& m) {
    if (m.frozen) return;
    if (LumoGUI::STATE == 0) runner.tap({40, 736});
    else if (LumoGUI::STATE == 1) runner.tap(shifted(418, 374));
}

void playTurn(eng::HeadlessRunner& runner, ScenePlayOn& m, Player& p, double now) {
    if (m.isGameOver()) return;
    // A dialog, a freeze or another seat's turn drops the pending moment, so the wait starts
    // afresh afterwards.
    if (LumoGUI::STATE != 0 || m.frozen || m.currentPlayer() != CustomVar::w_idxPlayer) {
        p.actAt = -1;
        return;
    }
    const bool choosing = m.stateSpin == 2 && m.choosing().count >= 2;
    if (m.stateSpin == 2 && !choosing) return;
    if (p.actAt < 0) {
        p.actAt = m.stateSpin == 1 ? think(p, now, 0.02, 0.6) : think(p, now, 0.1, 0.8);
        return;
    }
    if (now < p.actAt) return;
    p.actAt = -1;
    if (choosing) {
        int k = p.forcedPawn;
        p.forcedPawn = -1;
        // A forced pawn that is not on offer falls back to a random offered one.
        if (k < 0 || !m.choosing().pawn[static_cast<size_t>(k)]) {
            std::vector<int> offered;
            for (int pawn = 0; pawn < 4; ++pawn)
                if (m.choosing().pawn[static_cast<size_t>(pawn)]) offered.push_back(pawn);
            k = offered[std::uniform_int_distribution<size_t>(0, offered.size() - 1)(p.rng)];
        }
        m.ButtonPilihPlayerCallback(m.pawnButtons[k]);
        return;
    }
    // Reseeding waits for the stopping tap, so draws made while the die spins cannot use up the
    // forced value.
    if (m.stateSpin == 1 && p.forcedRoll > 0) {
        eng::sharedRandom().seed(seedDrawing(p.forcedRoll));
        p.forcedRoll = 0;
    }
    runner.tap(shifted(906, 49));
}

}  // namespace scripted
