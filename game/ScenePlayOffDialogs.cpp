// The offline match's opening, pause / replay / result dialogs, saving and the way out.
#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/rules/SavedGame.h"

#include <cstdio>
#include <functional>

namespace act = eng::act;

namespace {
// LumoGUI::STATE numbers of this scene.
constexpr int kStatePause = 1, kStateReplay = 2, kStateResult = 3, kStateRolls = 4, kStateSwitching = 99;
}  // namespace

// Goes straight on to afterOpening once the theme is started, so nothing here delays the first
// turn.
void ScenePlayOff::playOpening() {
    LumoAudio::stopBackgroundMusic();
    LumoAudio::playGameTheme(-1);
    afterOpening();
}

// The first turn has no hand-over before it, so the computer is scheduled here; without this a
// match that opens on a computer seat would wait forever. For a person's seat scheduleComputer
// does nothing.
void ScenePlayOff::afterOpening() {
    unfreeze();
    scheduleComputer();
}

// ---- the end of the match ----

void ScenePlayOff::finishMatch() {
    // endTurn returns before rules::handOver when the match is over, so currentPlayer() can still
    // be read as the winner here. The result state also makes ButtonPauseCallback refuse.
    GlobalVar::jniShowBannerAds();
    LumoAudio::stopAllEffects();
    LumoAudio::stopBackgroundMusic();
    LumoAudio::playEffect("sfx/applause_low");
    LumoGUI::STATE = kStateResult;
    menu->setEnabled(false);
    const int winner = currentPlayer();
    LumoGUI::showResult(this, 100, [this](eng::Node* s) { callDone(s); }, winner, isOnline());
    char name[32];
    // Seats count from 0 and the sound files from 1: winner 2 plays sfx/monster_3B.
    std::snprintf(name, sizeof name, "sfx/monster_%dB", winner + 1);
    LumoAudio::playEffect(name);
    after(1.0f, [] { LumoAudio::playMainTheme(); });
}

// ---- pause ----

void ScenePlayOff::showPauseDialog() {
    LumoGUI::showPause(this, 100, [this](eng::Node* s) { callSave(s); }, [this](eng::Node* s) { callHome(s); },
                       [this](eng::Node* s) { callReplay(s); }, [this](eng::Node* s) { callResume(s); },
                       [this](eng::Node* s) { callRolls(s); }, isOnline());
}

// ---- the chart of the rolls, opened from the pause dialog and only on this device ----

void ScenePlayOff::callRolls(eng::Node*) {
    // STATE goes from 1 through 99 to 4. The chart is built when the dialog is shown, and the
    // scene's own roll record is only read.
    swapDialog(kStatePause, "pause", [this] {
        RollsView view;
        view.chart = rules::rollChart(rolls);
        for (int s = 0; s < 4; ++s) {
            // A seat that left an online match keeps the rolls it made.
            view.shown[s] = rules::isInPlay(match, s) || view.chart[s].total > 0;
            if (view.shown[s]) view.names[s] = players[s].nameLabel ? players[s].nameLabel->getString() : seatName(s);
        }
        LumoGUI::showRolls(this, 100, [this](eng::Node* s) { callRollsBack(s); }, view);
    }, kStateRolls);
}

void ScenePlayOff::callRollsBack(eng::Node*) {
    swapDialog(kStateRolls, "rolls", [this] { showPauseDialog(); }, kStatePause);
}

void ScenePlayOff::ButtonPauseCallback(eng::Node*) {
    // A frozen scene refuses the pause, so it cannot open during a pawn's walk or a hand-over. It
    // can still open in the 0.2 s wait after a useless roll, which passTurn and scheduleComputer
    // allow for.
    if (frozen || LumoGUI::STATE != 0) return;
    openPauseDialog();
}

void ScenePlayOff::openPauseDialog() {
    // The effects are paused before the touch sound at the end is played, so that sound is not
    // caught by the pause.
    LumoAudio::pauseAllEffects();
    GlobalVar::jniShowBannerAds();
    frozen = true;
    menu->setEnabled(false);
    LumoGUI::STATE = kStateSwitching;
    // The computer waits from this moment, so it cannot start a move while the dialog opens.
    background->pause();
    showPauseDialog();
    after(0.5f, [this] {
        LumoGUI::STATE = kStatePause;
        // The freeze covers only the half second of opening. It has to end here because callResume
        // and swapDialog refuse while frozen; the disabled menu and the non-zero STATE keep the
        // match itself from being played.
        frozen = false;
    });
    LumoAudio::playEffect("sfx/touch");
}

void ScenePlayOff::callSave(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    saveGame();
    GlobalVar::jniDisplayToast("Game has been saved", 0);
}

void ScenePlayOff::saveGame() {
    // Seats not in play have no label and keep the mirror's name.
    rules::SavedGame game = CustomVar::setup.savedGame();
    game.match = match;
    game.rolls = rolls;
    for (int s = 0; s < 4; ++s) {
        if (rules::isInPlay(match, s) && players[s].nameLabel) game.names[s] = players[s].nameLabel->getString();
    }
    CustomVar::setup.setSavedGame(game);
    CustomVar::saveGame();
}

void ScenePlayOff::callHome(eng::Node*) {
    // afterClosing picks the next scene by this value, so it is set before the closing starts.
    nextScene = 0;
    playClosing();
    LumoAudio::playEffect("sfx/touch");
}

void ScenePlayOff::callResume(eng::Node*) {
    if (frozen || LumoGUI::STATE != kStatePause) return;
    closePauseDialog();
}

void ScenePlayOff::closePauseDialog() {
    LumoAudio::resumeAllEffects();
    GlobalVar::jniHideBannerAds();
    frozen = true;
    LumoGUI::STATE = kStateSwitching;
    // Online the room resumes for everyone, also while this device shows the chart.
    LumoGUI::closeDialog(this, "pause");
    LumoGUI::closeDialog(this, "rolls");
    // Lets the computer's steps on the background go on from where openPauseDialog stopped them,
    // including a turn that scheduleComputer queued while the dialog was up.
    background->resume();
    after(0.5f, [this] {
        menu->setEnabled(true);
        LumoGUI::STATE = 0;
        frozen = leaving;
    });
    LumoAudio::playEffect("sfx/touch");
}

void ScenePlayOff::swapDialog(int from, const char* closing, const std::function<void()>& show, int to) {
    // A second tap within the half second finds STATE 99 and the freeze, and does nothing. The
    // caller's `from` also rejects a button whose dialog is no longer the current one.
    if (frozen || LumoGUI::STATE != from) return;
    frozen = true;
    LumoGUI::STATE = kStateSwitching;
    LumoGUI::closeDialog(this, closing);
    // Called before this method returns and not kept, so passing a temporary lambda by reference
    // is fine; the delayed step captures only `to`.
    show();
    after(0.5f, [this, to] {
        LumoGUI::STATE = to;
        frozen = false;
    });
    LumoAudio::playEffect("sfx/touch");
}

void ScenePlayOff::callReplay(eng::Node*) {
    swapDialog(kStatePause, "pause", [this] {
        LumoGUI::showReplay(this, 100, [this](eng::Node* s) { callYes(s); }, [this](eng::Node* s) { callNo(s); });
    }, kStateReplay);
}

void ScenePlayOff::callYes(eng::Node*) {
    // 1 makes afterClosing build a new ScenePlayOff; callHome's 0 leads to the menu.
    nextScene = 1;
    playClosing();
    LumoAudio::playEffect("sfx/touch");
}

void ScenePlayOff::callNo(eng::Node*) {
    swapDialog(kStateReplay, "replay", [this] { showPauseDialog(); }, kStatePause);
}

void ScenePlayOff::callDone(eng::Node* sender) { callHome(sender); }

// ---- leaving ----

void ScenePlayOff::afterClosing() {
    // The computer's steps and the pawns' walks live on the children; none may outlive the match.
    GlobalVar::layerCleanup(this);
    LumoAudio::stopAllEffects();
    // STATE is shared by the scenes and outlives this one. Left above 0, it would make the next
    // match refuse its pause button and pause its computer seats at once.
    LumoGUI::STATE = 0;
    GlobalVar::jniHideBannerAds();
    if (LumoAudio::isBackgroundMusicPlaying()) LumoAudio::stopBackgroundMusic();
    if (nextScene == 1) {
        // The interstitial video needs both a finished match and a video ready to show. A replay
        // chosen from the pause dialog in mid-match takes the other branch.
        if (gameOver() && GlobalVar::jniIsInterstitialVideoAvailable())
            GlobalVar::jniShowInterstitialVideoAds();
        else
            GlobalVar::jniShowCloseAdsMust();
    } else {
        GlobalVar::showAdBeforeMenu(gameOver());
    }
    LumoAudio::playEffect("sfx/touch");
    eng::Director::get().replaceScene(nextScene == 1 ? ScenePlayOff::scene() : SceneMenu::scene(), 0.5f);
}
