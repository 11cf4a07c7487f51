/*
 * Brings the game up, then carries it through trips to the background and back. Launch fixes the
 * view, design resolution and minimum width first, because the visible size handed to GlobalVar
 * and the splash scene depend on them. Going to the background notes what was playing and whether
 * a room was running. The return acts on those notes and clears them, so each is used once.
 */
#include "game/BoardGameApp.h"

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/SceneSplash.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "game/kit/LumoAudio.h"

bool BoardGameApp::applicationDidFinishLaunching() {
    NearbyVar::registerListener();
    GlobalVar::registerListener();
    eng::Director& director = eng::Director::get();
    // A view that already exists is kept. Either way there is one before the design resolution is
    // set through getView() below.
    if (!director.getView()) director.setView(eng::View::create("Tabula"));
    director.setDisplayStats(false);
    director.setFrameInterval(1.0f / 60);
    director.getView()->setDesignResolutionSize(1366, 768, eng::ResolutionPolicy::FixedHeight);
    director.setMinimumVisibleWidth(minimumVisibleWidth);
    GlobalVar::useVisibleSize(director.getVisibleSize());
    // A window of another shape (resized, full screen) lays the running scene out again for it.
    director.addResizeHook([](eng::Size, eng::Size after) { GlobalVar::useVisibleSize(after); });
    director.runWithScene(SceneSplash::scene());
    return true;
}

void BoardGameApp::applicationDidEnterBackground() {
    eng::Director::get().stopAnimation();
    NearbyVar::serviceStarted = false;
    if (CustomVar::w_isRoomStarted) roomWasStarted = true;
    // Ids are appended, so a second call before the return keeps those noted by the first.
    for (int id : LumoAudio::pausePlayingEffects()) effectsWerePlaying.push_back(id);
    if (LumoAudio::isBackgroundMusicPlaying()) {
        musicWasPlaying = true;
        LumoAudio::pauseBackgroundMusic();
    }
}

void BoardGameApp::applicationWillEnterForeground() {
    eng::Director::get().startAnimation();
    for (int id : effectsWerePlaying) LumoAudio::resume(id);
    effectsWerePlaying.clear();
    if (musicWasPlaying) {
        musicWasPlaying = false;
        LumoAudio::resumeBackgroundMusic();
    }
    if (roomWasStarted) {
        roomWasStarted = false;
        // A room that was running is not resumed: the session stops counting as started and the
        // connection state goes back to idle.
        CustomVar::w_isRoomStarted = false;
        NearbyVar::state = NearbyVar::STATE_IDLE;
    }
}
