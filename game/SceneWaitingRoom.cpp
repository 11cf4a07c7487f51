/*
 * Shows the four seats of a wifi room until the match starts or the room is left, by polling the
 * shared values in CustomVar and NearbyVar. The host takes seat 0 at once, while a joining device
 * asks for its index and polls for the answer; both then reach updatePlayers, which fits the seats
 * to the player count and starts listenRoomState. That watch repeats until the count changes,
 * which leads back to updatePlayers, or until the room starts or is lost. The ways out set
 * nextScene before playClosing, and afterClosing reads it to choose the next scene.
 */
#include <algorithm>

#include "game/SceneWaitingRoom.h"

#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOff.h"
#include "game/ScenePlayOn.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/kit/CharacterPoke.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoRes.h"
#include "game/kit/Motion.h"
#include "game/kit/Scenery.h"
#include "game/kit/SeatLayout.h"
#include "game/kit/TextFit.h"

namespace act = eng::act;
using eng::EaseType;
using eng::Vec2;

namespace {

const char* kFont = "fonts/House Holiday TTF Sans.ttf";
constexpr float kCharacterRise = 375;  // a character's base stands this far above its hill

// The seats stand on the window's bottom edge.
Vec2 ground(Vec2 p) { return GlobalVar::pinned(p, GlobalVar::kGround); }

using motion::backOutTo;
using motion::elasticSettle;

std::string seatPlaceholder(int seat) { return "Player_" + std::to_string(seat + 1); }

}  // namespace

std::unique_ptr<eng::Scene> SceneWaitingRoom::scene() { return wrap(create()); }

std::unique_ptr<SceneWaitingRoom> SceneWaitingRoom::create() { return createInitialised<SceneWaitingRoom>(); }

bool SceneWaitingRoom::init() {
    GlobalVar::jniLogEvent("SceneWaitingRoom");
    listenTouchesAndKeys([this](const eng::Touch& t) { return onTouchBegan(t); },
                         [this](eng::KeyCode k) {
                             if (k == eng::KeyCode::Back) ButtonBackCallback(nullptr);
                         });
    nextScene = 0;
    frozen = false;
    addMeadowScenery(this);

    roomPanel = seats::addSprite(this, "PanelRoom.png", GlobalVar::pinned({514, 908}, GlobalVar::kTop), 2);
    roomPanel->setLayoutFollow(GlobalVar::kTop);
    GlobalVar::setAnchor(roomPanel, 0.5f, 1);
    auto title = eng::Label::createWithTTF("Room: " + CustomVar::w_roomName, kFont, 50);
    textfit::boxInPlate(static_cast<eng::Label*>(GlobalVar::addChildFromParent(std::move(title), roomPanel)), roomPanel,
                        0.85f);
    goHint = seats::addSprite(this, "TextInfoGo.png", GlobalVar::pinned({685, 56}, GlobalVar::kBottomRight), 2);
    goHint->setLayoutFollow(GlobalVar::kBottomRight);
    goHint->setScale(0);
    goHint->runAction(act::repeatForever(act::blink(1, 1)));

    for (int s = 0; s < 4; ++s) buildSeat(s);
    // Grown from the foot once every seat stands, without moving on screen.
    for (eng::Sprite* h : handles) GlobalVar::setAnchor(h, 0.5f, 0);
    numPlayers = CustomVar::w_jmlBermain;
    for (int s = 0; s < 4; ++s) {
        auto figure = eng::SkeletonNode::create(ScenePlayOff::skeletonFiles[s], ScenePlayOff::atlasFiles[s], 0.75f);
        figure->setAnimation(0, "Idle", true);
        figure->setPosition(ground(seats::kHills[s]) + Vec2(0, kCharacterRise));
        // Anchored at the feet without moving on screen, as on the player selection; the base is
        // where it then stands.
        GlobalVar::setAnchor(figure.get(), 0.5f, 0);
        figure->setVisible(false);
        // clearSeat returns the figure to this height. peopleJoined drops it by a relative 100, so
        // a seat filled a second time would otherwise start 100 too low.
        characterBaseY[s] = figure->getPositionY();
        characters[s] = addChild(std::move(figure), 1, 1);
    }
    buildButtons();
    // Comes last, since the opening does not wait for its animations: on the host it runs straight
    // through to updatePlayers, which uses the labels, figures, hint and buttons made above.
    playOpening();
    return true;
}

void SceneWaitingRoom::buildSeat(int s) {
    const float d = seats::kEntranceDelays[s];
    hills[s] = seats::addSprite(this, "BukitSelectPlayer.png", ground(seats::kHills[s]), 1);
    hills[s]->setAnchorPoint({0.5f, 0});
    hills[s]->runAction(act::sequence(act::delay(d), act::moveBy(0.25f, {0, 100}), act::scaleTo(0.15f, 1, 1.1f),
                                      backOutTo(1)));
    namePanels[s] = seats::addSprite(this, "PanelNamePlayer.png", ground(seats::kNamePanels[s]), 2);
    namePanels[s]->setScale(0);
    handleShadows[s] = seats::addSprite(this, "PanelPlayerGagangBayangan.png", ground(seats::kHandleShadows[s]), 2);
    handles[s] = seats::addSprite(this, "PanelPlayerGagang.png", ground(seats::kHandles[s]), 2);
    for (eng::Sprite* grow : {handleShadows[s], handles[s]}) {
        grow->setScale(0);
        grow->runAction(act::sequence(act::delay(d + 0.2f), backOutTo(1, 0.5f)));
    }
    // The waiting text and human tag hang on this panel, and the panel on the handle, so they all
    // grow with the handle. An empty sprite replaces a missing picture to keep a parent for them.
    auto panel = LumoRes::createSprite("PanelPlayer.png");
    if (!panel) panel = eng::Sprite::create();
    seatPanels[s] = static_cast<eng::Sprite*>(GlobalVar::addChildFromParent(std::move(panel), handles[s], 0, 15));

    auto bar = eng::ProgressBar::create(LumoRes::createSprite("SceneWaitingRoom/TextPlayerWaiting.png"));
    if (bar) {
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(86);
        bar->setTag(3);
        // The last part of "waiting..." is revealed in three steps, then hidden again.
        bar->runAction(act::repeatForever(act::sequence(
            act::delay(0.5f), act::progressFromTo(0.01f, 86, 91), act::delay(0.5f), act::progressFromTo(0.01f, 91, 96),
            act::delay(0.5f), act::progressFromTo(0.01f, 96, 100), act::delay(0.5f), act::progressFromTo(0.01f, 100, 86))));
        waitingTexts[s] = static_cast<eng::ProgressBar*>(GlobalVar::addChildFromParent(std::move(bar), seatPanels[s]));
    }
    auto human = LumoRes::createSprite("TextPlayerHuman.png");
    if (!human) human = eng::Sprite::create();
    human->setVisible(false);
    humanTags[s] = static_cast<eng::Sprite*>(GlobalVar::addChildFromParent(std::move(human), seatPanels[s]));

    // The label's text doubles as the record of who is shown: updatePlayers compares it with the
    // player names to find seats that need a new entrance.
    auto label = eng::Label::createWithTTF(seatPlaceholder(s), kFont, 50);
    label->setScale(1.5f);
    label->setTextColor(seats::kNameColours[s]);
    nameLabels[s] = static_cast<eng::Label*>(GlobalVar::addChildFromParent(std::move(label), namePanels[s], 0, 30));
    textfit::boxInPlate(nameLabels[s], namePanels[s], seats::kNameWidth);
}

void SceneWaitingRoom::buildButtons() {
    std::vector<std::unique_ptr<eng::MenuItem>> items;
    auto add = [&items](const char* name, eng::MenuCallback cb, Vec2 pos) {
        return LumoRes::addButton(items, name, std::move(cb), pos, 0);
    };
    buttonBack = add("ButtonBack.png", [this](eng::Node* s) { ButtonBackCallback(s); }, {68, 55});
    buttonGo = add("ButtonGo.png", [this](eng::Node* s) { ButtonGoCallback(s); },
                   GlobalVar::pinned({948, 55}, GlobalVar::kBottomRight));
    if (buttonBack) buttonBack->setLayoutFollow(GlobalVar::kBottomLeft);
    if (buttonGo) {
        buttonGo->setLayoutFollow(GlobalVar::kBottomRight);
        // The enabled state also tells whether Go is on show: peopleJoined and updatePlayers test
        // it so that the button is not grown or hidden twice.
        buttonGo->setEnabled(false);
    }
    auto m = eng::Menu::create(std::move(items));
    m->setPosition(0, 0);
    menu = addChild(std::move(m), 3);
}

void SceneWaitingRoom::playOpening() {
    onfreeze();
    if (buttonBack) buttonBack->runAction(act::sequence(act::delay(0.35f), backOutTo(1)));
    roomPanel->runAction(act::sequence(act::delay(0.25f), act::ease(EaseType::SineIn, act::moveBy(0.5f, {0, -200})),
                                       act::scaleTo(0.15f, 1, 1.2f), elasticSettle()));
    afterOpening();
}

void SceneWaitingRoom::afterOpening() {
    unfreeze();
    if (CustomVar::GPGAvailable && !GlobalVar::jniHasInternet())
        GlobalVar::jniDisplayToast(
            "You are currently not connected to internet. Game win might not be saved to your google play account", 0);
    prepareRoom();
}

// ---- this device's seat ----

void SceneWaitingRoom::askIdx() {
    // Cleared before the request goes out, so that listenIdxPlayer can tell the answer from an
    // index held before; a negative value means no answer yet.
    CustomVar::w_idxPlayer = -1;
    NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_IDX));
    listenIdxPlayer();
}

void SceneWaitingRoom::prepareRoom() {
    numPlayers = CustomVar::w_jmlBermain;
    if (CustomVar::w_isServer) {
        CustomVar::w_idxPlayer = 0;
        updatePlayers();
    } else {
        askIdx();
    }
}

// A negative index polls again until the limit is reached, one below the player count is a seat,
// and anything else is given up like a timeout. With 3 players, 2 is accepted and 3 is not.
void SceneWaitingRoom::listenIdxPlayer() {
    const int idx = CustomVar::w_idxPlayer;
    if (idx < 0) {
        if (++idxPollCount < idxPollLimit) after(pollInterval, [this] { listenIdxPlayer(); });
        else actionTimeout();
    } else if (idx < numPlayers) {
        updatePlayers();
    } else {
        eng::log("this index: %d", idx);
        actionTimeout();
    }
}

void SceneWaitingRoom::actionTimeout() {
    eng::log("timeout");
    GlobalVar::jniDisplayToast("Join room failed: timeout. Make sure you are in wifi range", 0);
    nextScene = 0;
    playClosing();
}

// ---- seats ----

void SceneWaitingRoom::clearSeat(int s) {
    // Takes back what peopleJoined shows, without animation. The label and the waiting text are
    // left to updatePlayers, because a changed name is followed by peopleJoined, which sets both.
    humanTags[s]->setVisible(false);
    characters[s]->setVisible(false);
    characters[s]->setPositionY(characterBaseY[s]);
    namePanels[s]->setScale(0);
}

// Seats below the count whose label already holds the right name, or "You", are left alone so that
// their entrance does not play again. With 2 players, labels "You" and "Player_2" and a second
// player named Ben, seat 1 alone is cleared and filled.
void SceneWaitingRoom::updatePlayers() {
    for (int i = 0; i < numPlayers && i < 4; ++i) {
        const std::string& shown = nameLabels[i]->getString();
        if (shown == CustomVar::w_playerName[i] || shown == "You") continue;
        clearSeat(i);
        peopleJoined(i, CustomVar::w_playerName[i].c_str());
    }
    // The remaining seats go back to waiting; a negative count empties all four. Dropping the done
    // flag matters to the host, whose Go button must not count a report from a player who has
    // left.
    for (int i = numPlayers < 0 ? 0 : numPlayers; i < 4; ++i) {
        if (waitingTexts[i]) waitingTexts[i]->setVisible(true);
        clearSeat(i);
        nameLabels[i]->setString(seatPlaceholder(i));
        CustomVar::w_doneListen[i] = false;
    }
    if (numPlayers < 2 && buttonGo && buttonGo->isEnabled()) {
        // A growth begun in peopleJoined may still be running and would bring the button and hint
        // back after their scale is set to 0.
        buttonGo->stopAllActions();
        goHint->stopAllActions();
        buttonGo->setScale(0);
        goHint->setScale(0);
        buttonGo->setEnabled(false);
    }
    listenRoomState();
}

void SceneWaitingRoom::peopleJoined(int s, const char* name) {
    LumoAudio::playEffect("sfx/lompat");
    if (waitingTexts[s]) waitingTexts[s]->setVisible(false);
    humanTags[s]->setVisible(true);
    characters[s]->setVisible(true);
    characters[s]->runAction(act::sequence(act::ease(EaseType::SineIn, act::moveBy(0.25f, {0, -100})),
                                           act::scaleTo(0.15f, 1.1f, 0.85f), elasticSettle()));
    nameLabels[s]->setString(s == CustomVar::w_idxPlayer ? "You" : name);
    namePanels[s]->runAction(act::sequence(act::delay(0.25f), backOutTo(0.5f)));
    // numPlayers counts the whole room, so Go can appear while the first seat is still being
    // filled. A third player does not replay its growth, since the button is enabled by then.
    if (numPlayers >= 2 && buttonGo && !buttonGo->isEnabled() && CustomVar::w_isServer) {
        buttonGo->runAction(backOutTo(1));
        buttonGo->setEnabled(true);
        goHint->runAction(backOutTo(1));
    }
}

// ---- the room watch ----

void SceneWaitingRoom::toastRoomLost() const {
    GlobalVar::jniDisplayToast(CustomVar::w_isServer ? "Bad connection. Reconnect your wifi or try another one"
                                                     : "Disconnected from room. Reconnect your wifi or try another room",
                               0);
}

void SceneWaitingRoom::listenRoomState() {
    // The order of the tests counts: a lost connection ends the watch first, and a start is
    // honoured before a changed count, as afterClosing works out the seats from the latest count
    // anyway. These branches return before the next poll is scheduled, so that a restart through
    // updatePlayers does not leave two watches running.
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        toastRoomLost();
        nextScene = 0;
        playClosing();
        return;
    }
    if (CustomVar::w_isRoomStarted) {
        onfreeze();
        nextScene = 1;
        playClosing();
        return;
    }
    if (numPlayers != CustomVar::w_jmlBermain) {
        if (CustomVar::w_jmlBermain == 0) {
            toastRoomLost();
            ButtonBackCallback(buttonBack);
            return;
        }
        numPlayers = CustomVar::w_jmlBermain;
        // updatePlayers restarts the watch; a joining device first learns where its seat moved.
        if (CustomVar::w_isServer) updatePlayers();
        else askIdx();
        return;
    }
    // Scheduled before the report below, whose tests may return early and would otherwise end the
    // watch.
    after(pollInterval, [this] { listenRoomState(); });
    const int idx = CustomVar::w_idxPlayer;
    if (idx < 0 || idx > 3 || CustomVar::w_doneListen[idx]) return;
    // Set before sending so that later polls do not report again; updatePlayers clears it when the
    // seat is freed. The seat travels in the message code: seat 2 sends the base code plus 2.
    CustomVar::w_doneListen[idx] = true;
    after(0.7f, [] {
        // The seat is read when the report leaves: it may have moved in the meantime.
        const int seat = CustomVar::w_idxPlayer;
        if (seat >= 0 && seat <= 3)
            NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + seat, 1));
    });
}

// ---- buttons and touches ----

void SceneWaitingRoom::ButtonGoCallback(eng::Node*) {
    if (frozen || !CustomVar::w_isServer) return;
    bool ready = true;
    // Starts at 1 as seat 0 is the host itself. With 3 players, seats 1 and 2 must have reported.
    for (int s = 1; s < numPlayers && s < 4; ++s) ready = ready && CustomVar::w_doneListen[s];
    if (!ready) {
        GlobalVar::jniDisplayToast("Please wait until all players are ready to play", 0);
    } else {
        // Flags gathered in this room are dropped before the others hear of the start, so that a
        // report made in the match is not wiped out.
        for (int s = 0; s < 4; ++s) {
            CustomVar::w_doneListen[s] = s == 0;
            CustomVar::room.doneAt[s] = -1;  // the match waits for reports made in it
        }
        NearbyVar::jniSetRoomStarted(true);
        NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_START_GAME, 1));
        nextScene = 1;
        playClosing();
    }
    LumoAudio::playEffect("sfx/touch");
}

void SceneWaitingRoom::ButtonBackCallback(eng::Node*) {
    if (frozen) return;
    nextScene = 0;
    playClosing();
    // After the step: leaving stops every effect, and the click must still be heard.
    LumoAudio::playEffect("sfx/touch");
}

std::vector<focus::Target> SceneWaitingRoom::focusTargets() {
    std::vector<focus::Target> out;
    focus::addButtons(out, menu, buttonGo);
    return out;
}

bool SceneWaitingRoom::onTouchBegan(const eng::Touch& touch) {
    if (frozen) return false;
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    // Seats at or above the player count do not react, and the search ends at the first figure
    // hit, so one touch pokes one character at most.
    for (int s = 0; s < numPlayers && s < 4; ++s)
        if (pokeCharacter(characters[s], s, p)) break;
    return true;
}

void SceneWaitingRoom::afterClosing() {
    if (nextScene == 1) {
        CustomVar::w_isRoomStarted = true;
        // Exactly the seats below the room's count play, on every device: a seat freed before the
        // start may still carry its flag on a device that learnt it earlier, and the start can
        // arrive before this screen has shown a departure that came just ahead of it. A seat whose
        // device left after the start (its 508 came before this screen closed) stays out.
        const int players = std::clamp(CustomVar::w_jmlBermain, 0, 4);
        // Filled in before ScenePlayOn::scene() is called. With 3 players and seat 1 gone after
        // the start, the types become 1, 0, 1, 0.
        for (int s = 0; s < 4; ++s)
            CustomVar::w_typePlayer[s] = s < players && CustomVar::room.leftAt[s] < 0 ? 1 : 0;
        leaveTo(ScenePlayOn::scene(), 0.25f);
        return;
    }
    // Reached by Back, a timeout and a lost room alike; the wifi state and variables are reset
    // before the selection screen is created.
    NearbyVar::state = NearbyVar::STATE_IDLE;
    NearbyVar::jniResetWifiState();
    CustomVar::resetWifiVariable();
    leaveTo(DialogPlaySelects::scene(), 0.25f);
}
