// The online match's set-up from the room's session state, its opening and the way out.
#include "game/ScenePlayOn.h"

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/kit/LumoRes.h"
#include "game/kit/TextFit.h"

namespace {
constexpr float kRoomWidth = 190;  // inside the 212-wide room panel
}  // namespace

std::unique_ptr<eng::Scene> ScenePlayOn::scene() { return wrap(create()); }

std::unique_ptr<ScenePlayOn> ScenePlayOn::create() { return createInitialised<ScenePlayOn>(); }

void ScenePlayOn::readSetUp() {
    rules::SeatTypes types{};
    // Only people play online; anything but 1 is an empty seat.
    for (int s = 0; s < 4; ++s) types[s] = CustomVar::w_typePlayer[s] == 1 ? rules::kHuman : rules::kNobody;
    match = rules::newMatch(types);
    // The room's step counts only from 1 to 6; a 0 or a 7 falls back to 1, so shownFace below
    // starts on a real die face.
    match.step = (CustomVar::w_step >= 1 && CustomVar::w_step <= 6) ? CustomVar::w_step : 1;
    // Taken over only for a seat in play; otherwise the starting seat that newMatch set stays.
    if (rules::isInPlay(match, CustomVar::w_currentPlayer)) match.currentPlayer = CustomVar::w_currentPlayer;
    for (int s = 0; s < 4; ++s) match.seatTypes[s] = match.seatTypes[s];
    shownFace = match.step;
}

std::string ScenePlayOn::seatName(int s) const {
    // Each device calls its own seat "Your", so the text differs between devices while the seat
    // number stays the same.
    return s == CustomVar::w_idxPlayer ? "Your" : CustomVar::w_playerName[s];
}

void ScenePlayOn::buildPanelExtras() {
    const eng::Vec2 at = shifted({905, 751});
    if (auto panel = LumoRes::createSprite("ScenePlay/PanelRoom.png")) {
        panel->setPosition(at);
        addChild(std::move(panel), 0);
    }
    auto label = eng::Label::createWithTTF("Room: " + CustomVar::w_roomName, "fonts/House Holiday TTF Sans.ttf", 25);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setAlignment(eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    label->setPosition(at);
    roomLabel = addChild(std::move(label), 0);
    textfit::boxIn(roomLabel, kRoomWidth);
}

bool ScenePlayOn::isMyTurn() const { return currentPlayer() == CustomVar::w_idxPlayer; }

bool ScenePlayOn::mayAct() const { return rules::isInPlay(match, currentPlayer()) && isMyTurn(); }

// The handshake comes before the first poll because it sets the die state that listenRoomState
// compares with the room's. That poll then schedules itself again until the match is over or the
// scene is being left.
void ScenePlayOn::afterOpening() {
    unfreeze();
    startHandshake();
    listenRoomState();
}

void ScenePlayOn::setRollVisible(bool on) {
    if (rollButton->isVisible() != on) rollButton->setVisible(on);
}

// leaving goes up first, so polling steps still waiting on a timer return at once and do not act
// on the session state cleared below.
void ScenePlayOn::afterClosing() {
    leaving = true;
    if (NearbyVar::isServiceAvailable()) NearbyVar::jniResetWifiState();
    CustomVar::resetWifiVariable();
    nextScene = 0;  // an online match is never restarted
    ScenePlayOff::afterClosing();
}
