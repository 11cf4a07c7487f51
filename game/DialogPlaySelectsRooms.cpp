// The join and create views' room steps: discovery and the room list, joining a room and fetching
// its seats, and creating a room. Every wait is a chain of tagged steps on the dialog layer that
// polls the service state and the session state.
#include <cmath>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Utf8.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"
#include "game/kit/TextFit.h"

namespace act = eng::act;
using eng::Vec2;

namespace {

constexpr int kLobbyStepTag = 4242;
// The tag of listArea holds the drag state: kIdle between touches, kDragging while a touch that
// began on the list is still being followed.
constexpr int kIdle = 1, kDragging = 99;
constexpr int kViewJoin = 1;
// Row colour is the only record of the selection. selectRow paints the chosen row white, and
// selectedRow searches for that white again.
const eng::Color3B kRowColour = {101, 42, 28};
const eng::Color4B kRowText = {101, 42, 28, 255};
const eng::Color3B kWhite = {255, 255, 255};
// The count and seat replies: the join gives up after this many seconds without an answer.
constexpr int kReplyWaitSeconds = 10;

// Gives null when the row has no child named "room" or that child is not a label, so callers test
// the result.
eng::Label* rowLabel(eng::Sprite* row) { return dynamic_cast<eng::Label*>(row->getChildByName("room")); }

bool isWhite(eng::Color3B c) { return c.r == 255 && c.g == 255 && c.b == 255; }

void setMenu(eng::Menu* menu, bool on) {
    if (menu) menu->setEnabled(on);
}

}  // namespace

// ---- the loop machinery ----

void DialogPlaySelects::lobbyStep(float seconds, std::function<void()> fn) {
    auto step = act::sequence(act::delay(seconds), act::call(std::move(fn)));
    step->setTag(kLobbyStepTag);
    runAction(std::move(step));
}

// The return value tells cancelLobbyStep whether a loop was really running, which decides if there
// is a cover and a service state to undo.
bool DialogPlaySelects::dropLobbyStep() {
    if (!getActionByTag(kLobbyStepTag)) return false;
    stopAllActionsByTag(kLobbyStepTag);
    return true;
}

void DialogPlaySelects::cancelLobbyStep() {
    searching = false;
    if (!dropLobbyStep()) return;
    unfreeze();
    CustomVar::removeLoadingLayer(this);
    NearbyVar::state = NearbyVar::STATE_IDLE;
}

// pollLimit is in seconds. With a limit of 5 and an interval of 0.1 this gives 50 polls. The loops
// count with ++pollCount, so the 50th poll without success is the one that gives up, about five
// seconds after the start.
int DialogPlaySelects::pollBudget() const {
    // The single-precision quotient can fall a hair below the whole number it stands for.
    return static_cast<int>(std::floor(pollLimit / pollInterval + 0.001f));
}

// ---- discovery ----

void DialogPlaySelects::tryFindRoom() {
    CustomVar::addLoadingLayer(this);
    setMenu(menu, false);
    // The vector holds plain pointers, so the rows must leave the scene before the vector is
    // cleared. Panels, ids and scannedRooms are reset together because one index stands for the
    // same room in both vectors.
    for (eng::Sprite* row : roomPanels) row->removeFromParent();
    roomPanels.clear();
    roomIds.clear();
    scannedRooms = 0;
    searching = true;
    // Set before the service is started, so that the first poll does not take a leftover
    // STATE_IDLE for a failed start.
    NearbyVar::state = NearbyVar::STATE_STARTING_FIND_ROOM;
    NearbyVar::jniStartRoomDiscovery();
    onfreeze();
    pollCount = 0;
    pollLimit = 5;
    lobbyStep(pollInterval, [this] { listenTryFindRoom(); });
}

// Ends the covered phase of a discovery run, whether it succeeded or failed. A null toast means
// there is something to list and nothing to report. It does not cancel a pending step, so findRoom
// can go on polling after the cover is gone.
void DialogPlaySelects::endDiscovery(const char* toast) {
    searching = false;
    CustomVar::removeLoadingLayer(this);
    setMenu(menu, true);
    if (toast) GlobalVar::jniDisplayToast(toast, 0);
    unfreeze();
}

// First phase: waits for the service to report that discovery runs. The state is tested before the
// count, so a start seen on the last poll still succeeds.
void DialogPlaySelects::listenTryFindRoom() {
    if (NearbyVar::state == NearbyVar::STATE_STARTED_FIND_ROOM) {
        // The listing phase gets a budget of its own and does not inherit the polls spent on
        // starting.
        pollCount = 0;
        pollLimit = 5;
        lobbyStep(pollInterval, [this] { findRoom(); });
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        endDiscovery("Cannot find room. Make sure your wifi has multicast enabled or try another wifi");
        return;
    }
    if (++pollCount >= pollBudget()) {
        endDiscovery("Connection error. Reconnect your wifi or try another one");
        NearbyVar::jniStopRoomDiscovery();
        return;
    }
    lobbyStep(pollInterval, [this] { listenTryFindRoom(); });
}

// Second phase: adds the rooms that have appeared since the last poll. A plain refresh frees the
// dialog as soon as the service knows one room, while a search keeps the cover until a name
// matches. Either way polling continues in the background, so later rooms can still join the list.
void DialogPlaySelects::findRoom() {
    const int found = NearbyVar::jniGetRoomCount();
    eng::log("PanelRoom: %d | found: %d", static_cast<int>(roomPanels.size()), found);
    if (scannedRooms < found) {
        if (!searchMode) {
            endDiscovery(nullptr);
            eng::log("masuk");
        }
        // Each room of the service's list is examined once, so a room that did not match the
        // search is not looked at again, and a matching one is never listed twice.
        for (; scannedRooms < found; ++scannedRooms) {
            std::string id = NearbyVar::jniGetRoomIdByIndex(scannedRooms);
            std::string name = NearbyVar::jniGetRoomNameByIndex(scannedRooms);
            if (searchMode) {
                // A case-sensitive substring test: the search "ab" finds "Lab 1" but not "ABC".
                if (name.find(searchText) == std::string::npos) continue;
                // The first match thaws the dialog, so further matches in the same run skip this.
                if (frozen) endDiscovery(nullptr);
            }
            addNewPanelRoom(std::move(id), std::move(name));
        }
    }
    // When the budget runs out with rows listed, the cover is already down and the chain simply
    // stops. Only an empty list still needs endDiscovery and its toast.
    if (++pollCount >= pollBudget()) {
        if (roomIds.empty()) endDiscovery("No room found. Refresh or start creating one");
        return;
    }
    // Leaving the join view ends the chain here, because no further step is scheduled.
    if (LumoGUI::STATE == kViewJoin) lobbyStep(pollInterval, [this] { findRoom(); });
}

void DialogPlaySelects::addNewPanelRoom(std::string id, std::string name) {
    // The id goes in first, so the new row's index is the size less one, the same index its panel
    // gets at the end.
    roomIds.push_back(std::move(id));
    const int i = static_cast<int>(roomIds.size()) - 1;
    auto row = LumoRes::createSprite("DialogJoinRoom/PanelJoinList.png");
    if (!row) row = eng::Sprite::create();
    const Vec2 base = listPanel ? listPanel->getPosition() : GlobalVar::pinned({512, 420}, GlobalVar::kMiddle);
    // Coordinates are cut to whole numbers. Row 0 stands 95 above the panel's position and each
    // further row is one rowHeight lower: with a base y of 420 and a height of 50, the rows lie at
    // 515, 465 and 415.
    row->setPosition(static_cast<float>(static_cast<int>(base.x)),
                     static_cast<float>(static_cast<int>(base.y) + 95 - i * static_cast<int>(rowHeight)));
    row->setColor(kRowColour);
    // The label has a colour of its own (white on the brown row, brown on the white one).
    row->setCascadeColorEnabled(false);
    // Rows start flat and open one after another: row 0 after 0.25 seconds, row 3 after 0.55.
    // listTouchBegan refuses touches on the list while the first row is still animating.
    row->setScaleY(0);
    row->runAction(act::sequence(act::delay(i * 0.1f + 0.25f), act::ease(eng::EaseType::BackOut, act::scaleTo(0.25f, 1))));
    eng::Sprite* raw = listClip->addChild(std::move(row));
    auto label = eng::Label::createWithTTF(name, "fonts/comicbd.ttf", 25);
    label->setAlignment(eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    label->setTextColor({255, 255, 255, 255});
    label->setName("room");
    textfit::boxInPlate(static_cast<eng::Label*>(GlobalVar::addChildFromParent(std::move(label), raw)), raw, 0.9f);
    roomPanels.push_back(raw);
}

// ---- search and refresh ----

void DialogPlaySelects::callSearch(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    // Stops the old chain first, since two chains would share pollCount and pollLimit. This
    // happens before the text is checked, so an empty search also ends a running listing.
    cancelLobbyStep();
    searchField->detachWithIME();
    if (searchField->getString().empty()) {
        GlobalVar::jniDisplayToast("Require at least one character", 0);
        return;
    }
    searchMode = true;
    searchText = searchField->getString();
    tryFindRoom();
}

void DialogPlaySelects::callRefresh(eng::Node*) {
    if (LumoGUI::STATE == kViewJoin) LumoAudio::playEffect("sfx/touch");
    cancelLobbyStep();
    searchField->detachWithIME();
    searchMode = false;
    tryFindRoom();
}

// ---- the list: dragging, snapping back, selecting ----

bool DialogPlaySelects::listTouchBegan(Vec2 p) {
    if (!listArea->getBoundingBox().containsPoint(p)) return true;
    if (!roomPanels.empty()) {
        if (roomPanels.front()->getNumberOfRunningActions() > 0) return false;
        lastTouchY = p.y;
    }
    if (listArea->getTag() != kIdle) return false;
    listArea->setTag(kDragging);
    return true;
}

void DialogPlaySelects::listTouchMoved(Vec2 p) {
    // Only lists of more than six rows scroll; shorter ones stay where they are.
    if (listArea->getTag() == kDragging && roomPanels.size() > 6) {
        if (listArea->getBoundingBox().containsPoint(p)) {
            for (eng::Sprite* row : roomPanels) row->setPositionY(row->getPositionY() + p.y - lastTouchY);
        } else {
            // Leaving the area ends the drag at once. The idle tag keeps later moves from
            // scrolling and listTouchEnded from snapping a second time.
            listArea->setTag(kIdle);
            snapBack();
        }
    }
    lastTouchY = p.y;
}

void DialogPlaySelects::listTouchEnded(Vec2 p) {
    if (listArea->getTag() == kDragging && roomPanels.size() > 6) snapBack();
    const bool inList = listArea->getBoundingBox().containsPoint(p);
    for (size_t i = 0; inList && i < roomPanels.size(); ++i) {
        if (!roomPanels[i]->getBoundingBox().containsPoint(p)) continue;
        selectRow(static_cast<int>(i));
        break;
    }
    listArea->setTag(kIdle);
}

// Closes the gap a drag may leave at either end. With bottom 200 and top 500, a first row at 440
// moves all rows up by 22.5, to rest at 462.5. If the first row is at or above the top, a last row
// at 260 moves them down by 22.5, to 237.5. A list that reaches past both edges stays put.
void DialogPlaySelects::snapBack() {
    if (roomPanels.empty()) return;
    const float bottom = listArea->getPositionY();
    const float top = std::floor(bottom + listArea->getContentSize().height);
    const float first = roomPanels.front()->getPositionY(), last = roomPanels.back()->getPositionY();
    float by = 0;
    if (first < top) by = top - 0.75f * rowHeight - first;
    else if (last > bottom) by = bottom + 0.75f * rowHeight - last;
    else return;
    for (eng::Sprite* row : roomPanels) row->runAction(act::moveBy(0.2f, {0, by}));
}

void DialogPlaySelects::selectRow(int hit) {
    // Every row is reset first, so at most one is white at any time.
    for (eng::Sprite* row : roomPanels) {
        row->setScale(1);
        row->setColor(kRowColour);
        if (eng::Label* l = rowLabel(row)) l->setTextColor({255, 255, 255, 255});
    }
    eng::Sprite* row = roomPanels[static_cast<size_t>(hit)];
    row->setScale(0.9f);
    row->runAction(act::ease(eng::EaseType::BackOut, act::scaleTo(0.15f, 1.1f)));
    row->setColor(kWhite);
    if (eng::Label* l = rowLabel(row)) l->setTextColor(kRowText);
}

void DialogPlaySelects::addRowTargets(std::vector<focus::Target>& out) {
    if (!focus::isShown(listPanel)) return;
    for (size_t i = 0; i < roomPanels.size(); ++i) {
        const int row = static_cast<int>(i);
        auto t = focus::nodeTarget(roomPanels[i], [this, row] {
            // Checked when the target fires, not when it is built, because a refresh may have
            // emptied or shortened the list in between.
            if (frozen || LumoGUI::STATE != kViewJoin || row >= static_cast<int>(roomPanels.size())) return;
            if (selectedRow() == row) {
                callJoinRoom(nullptr);
                return;
            }
            LumoAudio::playEffect("sfx/touch");
            selectRow(row);
        });
        if (!t) continue;
        t->reveal = [this, row] { scrollIntoView(row); };
        out.push_back(std::move(*t));
    }
}

// Unlike snapBack, this shifts the rows at once, without an action. With bottom 200, top 500 and
// rowHeight 50, a row between 225 and 475 needs no shift; one at 490 moves the whole list down by
// 27.5.
void DialogPlaySelects::scrollIntoView(int row) {
    if (row < 0 || row >= static_cast<int>(roomPanels.size())) return;
    const float bottom = listArea->getPositionY(), top = bottom + listArea->getContentSize().height;
    const float y = roomPanels[static_cast<size_t>(row)]->getPositionY();
    float by = 0;
    if (y > top - 0.5f * rowHeight) by = top - 0.75f * rowHeight - y;
    else if (y < bottom + 0.5f * rowHeight) by = bottom + 0.75f * rowHeight - y;
    for (eng::Sprite* r : roomPanels) r->setPositionY(r->getPositionY() + by);
}

int DialogPlaySelects::selectedRow() const {
    for (size_t i = 0; i < roomPanels.size(); ++i)
        if (isWhite(roomPanels[i]->getColor())) return static_cast<int>(i);
    return -1;
}

// ---- joining ----

void DialogPlaySelects::callJoinRoom(eng::Node*) {
    // One join at a time: a second press while the first runs would start a second chain.
    if (frozen) return;
    searchField->detachWithIME();
    const int row = selectedRow();
    if (row < 0) {
        GlobalVar::jniDisplayToast("Select a room to Join", 0);
    } else {
        eng::Label* label = rowLabel(roomPanels[static_cast<size_t>(row)]);
        joinRoom(roomIds[static_cast<size_t>(row)], label ? label->getString() : std::string());
    }
    LumoAudio::playEffect("sfx/touch");
}

void DialogPlaySelects::joinRoom(std::string id, std::string name) {
    // The listing loop may still be polling; it would share the join's poll count.
    dropLobbyStep();
    searching = false;
    CustomVar::addLoadingLayer(this);
    onfreeze();
    pollCount = 0;
    pollLimit = 10;
    // Stored before the next statement moves the name away.
    CustomVar::w_roomName = name;
    NearbyVar::jniJoinRoom(std::move(id), std::move(name));
    lobbyStep(pollInterval, [this] { listenJoinRoom(); });
}

void DialogPlaySelects::listenJoinRoom() {
    if (NearbyVar::state == NearbyVar::STATE_JOINED_ROOM) {
        NearbyVar::jniSendMessage(
            CustomVar::getIntStringMessage(CustomVar::CODE_NEW_PLAYER, 1, CustomVar::getGPlayUsername()));
        // Leaves settleDelay seconds between announcing the player and asking for the player
        // count.
        lobbyStep(settleDelay, [this] { getJmlPlayer(); });
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        CustomVar::removeLoadingLayer(this);
        unfreeze();
        GlobalVar::jniDisplayToast("Failed to join room. Room might be disbanded or has started already", 0);
        return;
    }
    if (++pollCount >= pollBudget()) {
        CustomVar::removeLoadingLayer(this);
        GlobalVar::jniDisplayToast("Cannot join room. Re-join or try another room", 0);
        unfreeze();
        return;
    }
    lobbyStep(pollInterval, [this] { listenJoinRoom(); });
}

void DialogPlaySelects::giveUpJoin(const char* toast) {
    // Connected but the room does not answer: leave it, so that it keeps no half-joined player.
    CustomVar::removeLoadingLayer(this);
    NearbyVar::state = NearbyVar::STATE_IDLE;
    NearbyVar::jniResetWifiState();
    CustomVar::resetWifiVariable();
    GlobalVar::jniDisplayToast(toast, 0);
    unfreeze();
}

bool DialogPlaySelects::replyWaitEnded() {
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        giveUpJoin("Failed to join room. Room might be disbanded or has started already");
        return true;
    }
    if (++pollCount >= pollBudget()) {
        giveUpJoin("Cannot join room. Re-join or try another room");
        return true;
    }
    return false;
}

void DialogPlaySelects::getJmlPlayer() {
    NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_JML_PLAYER));
    pollCount = 0;
    pollLimit = kReplyWaitSeconds;
    lobbyStep(pollInterval, [this] { listenGetJmlPlayer(); });
}

void DialogPlaySelects::listenGetJmlPlayer() {
    // A count of zero means that no answer has come yet.
    if (CustomVar::w_jmlBermain > 0) {
        eng::log("get jml player: %d", CustomVar::w_jmlBermain);
        getDataPlayer(0);
        return;
    }
    if (replyWaitEnded()) return;
    lobbyStep(pollInterval, [this] { listenGetJmlPlayer(); });
}

// Asks for one seat at a time; each answer leads back here with the next seat. With three players
// it requests seats 0, 1 and 2, then seat 3 meets the end condition and the scene closes. Four
// seats are the maximum.
void DialogPlaySelects::getDataPlayer(int seat) {
    if (seat >= CustomVar::w_jmlBermain || seat > 3) {
        eng::log("done retrieve data");
        nextScene = 1;
        playClosing();
        return;
    }
    NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_DATA_PLAYER + seat));
    pollCount = 0;
    pollLimit = kReplyWaitSeconds;
    lobbyStep(pollInterval, [this, seat] { listenGetDataPlayer(seat); });
}

void DialogPlaySelects::listenGetDataPlayer(int seat) {
    // The range tests come first, so w_typePlayer is not read beyond seat 3. A type of 1 counts as
    // the answer for this seat. If the player count has dropped to the seat or below, the seat is
    // passed on unchanged and getDataPlayer finishes.
    if (seat >= CustomVar::w_jmlBermain || seat > 3 || CustomVar::w_typePlayer[seat] == 1) {
        getDataPlayer(seat >= CustomVar::w_jmlBermain ? seat : seat + 1);
        return;
    }
    if (replyWaitEnded()) return;
    lobbyStep(pollInterval, [this, seat] { listenGetDataPlayer(seat); });
}

// ---- creating ----

void DialogPlaySelects::callCreateRoom(eng::Node*) {
    if (frozen) return;
    roomNameField->detachWithIME();
    const std::string name = roomNameField->getString();
    // Counts characters, not bytes, so four accented letters are enough.
    if (eng::utf8Length(name) < 4) {
        GlobalVar::jniDisplayToast("Require at least four characters", 0);
    } else if (NearbyVar::jniIsConnectedToWifi()) {
        onfreeze();
        NearbyVar::jniResetServerState();
        CustomVar::w_roomName = name;
        createRoom(name);
    } else {
        GlobalVar::jniDisplayToast("Connect to wifi to start creating room", 0);
        closeRoomView();
    }
    LumoAudio::playEffect("sfx/touch");
}

void DialogPlaySelects::createRoom(std::string name) {
    // As in tryFindRoom, the state is set before the request, so that a leftover STATE_IDLE is not
    // read as a refusal.
    NearbyVar::state = NearbyVar::STATE_CREATING_ROOM;
    CustomVar::addLoadingLayer(this);
    NearbyVar::jniCreateRoom(std::move(name));
    onfreeze();
    pollCount = 0;
    pollLimit = 5;
    lobbyStep(pollInterval, [this] { listenCreateRoom(); });
}

void DialogPlaySelects::listenCreateRoom() {
    if (NearbyVar::state == NearbyVar::STATE_CREATED_ROOM) {
        // The host needs no seat requests: it takes seat 0 itself and starts with a count of one.
        CustomVar::w_isServer = true;
        CustomVar::w_jmlBermain = 1;
        CustomVar::w_playerID[0] = "SERVER";
        CustomVar::w_playerName[0] = CustomVar::getGPlayUsername();
        NearbyVar::jniSetRoomStarted(false);
        nextScene = 1;
        playClosing();
        return;
    }
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        CustomVar::removeLoadingLayer(this);
        unfreeze();
        GlobalVar::jniDisplayToast("Create room failed. Make sure that your wifi has multicast enabled or try another wifi",
                                   0);
        return;
    }
    if (++pollCount < pollBudget()) {
        lobbyStep(pollInterval, [this] { listenCreateRoom(); });
        return;
    }
    CustomVar::removeLoadingLayer(this);
    GlobalVar::jniDisplayToast("Connection error. Reconnect your wifi or try another one", 0);
    NearbyVar::jniResetServerState();
    NearbyVar::jniStopRoomDiscovery();
    unfreeze();
}
