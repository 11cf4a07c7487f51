#pragma once
// The kit's standard dialogs: each a full-screen dim layer added to the scene's layer under its
// name, with a panel, picture texts, a title that drops in and a menu ("pMenu") of buttons whose
// callbacks belong to the scene. The scene decides when a dialog may open or close through STATE.
#include <array>
#include <string>

#include "engine/Menu.h"
#include "game/rules/Rolls.h"

namespace eng { class Node; }

/// What the chart of the rolls shows: a row per seat shown, under the seat's name.
struct RollsView {
    rules::RollChart chart{};
    std::array<std::string, 4> names;
    std::array<bool, 4> shown{};
};

/// Which dialog of the running scene is open: 0 none, 99 opening or closing, else the scene's
/// own number for the dialog.
struct DialogState {
    int state = 0;
    void reset() { *this = DialogState{}; }
};

class LumoGUI {
public:
    LumoGUI() = delete;

    static inline DialogState dialogs;
    static inline int& STATE = dialogs.state;

    static void showSettings(eng::Node* layer, int z, eng::MenuCallback close, eng::MenuCallback music,
                             eng::MenuCallback effects);
    static void showInfo(eng::Node* layer, int z, eng::MenuCallback close, eng::MenuCallback logo,
                         eng::MenuCallback rate, eng::MenuCallback more, eng::MenuCallback mail);
    static void showExit(eng::Node* layer, int z, eng::MenuCallback close, eng::MenuCallback exit,
                         eng::MenuCallback review);
    static void showSelects(eng::Node* layer, int z, eng::MenuCallback newGame, eng::MenuCallback loadGame,
                            eng::MenuCallback joinRoom, eng::MenuCallback createRoom);
    /// The rolls button ("DialogPause/ButtonRolls.png", under the panel) shows in both forms.
    static void showPause(eng::Node* layer, int z, eng::MenuCallback save, eng::MenuCallback home,
                          eng::MenuCallback replay, eng::MenuCallback resume, eng::MenuCallback rolls,
                          bool restricted);
    /// The chart of the match's rolls ("rolls"): per seat shown, how often each face came up and
    /// the latest rolls; one button, back.
    static void showRolls(eng::Node* layer, int z, eng::MenuCallback back, const RollsView& view);
    static void showReplay(eng::Node* layer, int z, eng::MenuCallback yes, eng::MenuCallback no);
    static void showResult(eng::Node* layer, int z, eng::MenuCallback done, int winner, bool online);
    /// Shrinks the named dialog's parts to nothing and removes it 0.25 s later.
    static void closeDialog(eng::Node* layer, const char* name);
};
