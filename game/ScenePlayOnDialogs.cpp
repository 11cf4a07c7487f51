// The online match's pause, shared by every device of the room: a button only sends the request,
// and the polling step opens or closes the dialog on every device alike.
#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOn.h"
#include "game/kit/LumoGUI.h"

namespace {
// LumoGUI::STATE number of the pause dialog.
constexpr int kStatePause = 1;
}  // namespace

void ScenePlayOn::ButtonPauseCallback(eng::Node*) {
    if (frozen || LumoGUI::STATE != 0) return;
    CustomVar::w_paused = true;
    NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_PAUSE, 1));
}

void ScenePlayOn::callResume(eng::Node*) {
    if (frozen || LumoGUI::STATE != kStatePause) return;
    CustomVar::w_paused = false;
    NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_RESUME, 1));
}

void ScenePlayOn::simulateButtonPauseCallback() { openPauseDialog(); }

// A lost room stays frozen until the scene closes (leaving).
void ScenePlayOn::simulateButtonClosePausedCallback() { closePauseDialog(); }
