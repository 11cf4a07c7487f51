// The online match's pause, shared by every device of the room: a button only sends the request,
// and the polling step opens or closes the dialog on every device alike.
#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOn.h"
#include "engine/Menu.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"

namespace {
// LumoGUI::STATE numbers of this scene.
constexpr int kStatePause = 1, kStateSwitching = 99;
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

void ScenePlayOn::simulateButtonPauseCallback() {
    LumoAudio::pauseAllEffects();
    GlobalVar::jniShowBannerAds();
    frozen = true;
    menu->setEnabled(false);
    LumoGUI::STATE = kStateSwitching;
    showPauseDialog();
    after(0.5f, [this] {
        LumoGUI::STATE = kStatePause;
        frozen = false;
    });
    LumoAudio::playEffect("sfx/touch");
}

void ScenePlayOn::simulateButtonClosePausedCallback() {
    LumoAudio::resumeAllEffects();
    GlobalVar::jniHideBannerAds();
    frozen = true;
    LumoGUI::STATE = kStateSwitching;
    LumoGUI::closeDialog(this, "pause");
    after(0.5f, [this] {
        menu->setEnabled(true);
        LumoGUI::STATE = 0;
        frozen = leaving;  // a lost room stays frozen until the scene closes
    });
    LumoAudio::playEffect("sfx/touch");
}
