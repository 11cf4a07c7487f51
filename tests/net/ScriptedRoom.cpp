/*
 * Plays a room by turns: an action runs as one device, its recorded sends become packets in wire_,
 * and each packet is handled as its receiver, whose own sends join the queue until it is empty.
 * The game's statics hold one device's session at a time, so code touching them has to run through
 * as() or after activate(). Guests must join before start(), which fills the seat types from the
 * player count.
 */
#include "tests/net/ScriptedRoom.h"

#include <algorithm>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "tests/net/FakeNearby.h"

ScriptedRoom::ScriptedRoom(const std::string& masterName) {
    // Drops calls recorded before this room existed; the first route() would otherwise send them
    // out as the master's.
    fake::take();
    devices_.push_back({"ep-master", {}, true});
    activate(0);
    CustomVar::resetWifiVariable();
    NearbyVar::state = NearbyVar::STATE_CREATED_ROOM;
    CustomVar::w_isServer = true;
    CustomVar::w_jmlBermain = 1;
    CustomVar::w_playerID[0] = "SERVER";
    CustomVar::w_playerName[0] = masterName;
    CustomVar::w_idxPlayer = 0;
}

void ScriptedRoom::activate(int device) {
    if (device == active_) return;
    // active_ is -1 only before the first activation, when there is no session to save. The active
    // device's stored copy is stale until this runs, which is why session() captures instead of
    // reading it.
    if (active_ >= 0) devices_[static_cast<size_t>(active_)].session = SessionState::capture();
    devices_[static_cast<size_t>(device)].session.restore();
    active_ = device;
}

SessionState ScriptedRoom::session(int device) {
    if (device == active_) return SessionState::capture();
    return devices_[static_cast<size_t>(device)].session;
}

void ScriptedRoom::route(int from) {
    const bool fromMaster = from == 0;
    for (const fake::Call& c : fake::take()) {
        for (size_t to = 0; to < devices_.size(); ++to) {
            const Device& d = devices_[to];
            const int t = static_cast<int>(to);
            if (t == from || !d.present) continue;
            bool deliver = false;
            // A guest reaches only the master: a targeted message must name the master's endpoint,
            // and a guest's relay goes nowhere.
            if (!fromMaster) {
                deliver = t == 0 && (c.name == "sendMessage" ||
                                     (c.name == "sendMessageWithTarget" && c.b == devices_[0].endpoint));
            } else if (c.name == "sendMessage") {
                deliver = true;
            } else if (c.name == "sendMessageWithTarget") {
                deliver = c.b == d.endpoint;
            } else if (c.name == "relayMessage") {
                // Here c.b names the device to skip: with guests A, B and C, a relay naming ep-A
                // goes to B and C.
                deliver = c.b != d.endpoint;
            }
            if (deliver) wire_.push_back({from, t, c.a});
        }
    }
}

void ScriptedRoom::deliver() {
    while (!wire_.empty()) {
        // Handling a packet appends its replies at the back, so packets queued earlier are still
        // handled first.
        const Packet p = wire_.front();
        wire_.pop_front();
        if (!devices_[static_cast<size_t>(p.to)].present) continue;
        trace_.push_back(p);
        activate(p.to);
        const std::string& sender = endpoint(p.from);
        // A guest is seated by its first message to the master, so seats follow first contact, not
        // device numbers.
        if (p.to == 0 && std::find(seats_.begin(), seats_.end(), sender) == seats_.end()) seats_.push_back(sender);
        NearbyVar::onMessageReceived(sender, p.text);
        NearbyVar::pumpCallbacks();
        route(p.to);
    }
}

void ScriptedRoom::as(int device, const std::function<void()>& action) {
    activate(device);
    action();
    route(device);
    deliver();
}

int ScriptedRoom::join(const std::string& name) {
    const int d = static_cast<int>(devices_.size());
    devices_.push_back({"ep-" + name, {}, true});
    as(d, [&] {
        CustomVar::resetWifiVariable();
        NearbyVar::state = NearbyVar::STATE_JOINED_ROOM;
        NearbyVar::jniSendMessage(CustomVar::getIntStringMessage(CustomVar::CODE_NEW_PLAYER, 1, name));
    });
    as(d, [] { NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_JML_PLAYER)); });
    // The bound is read afresh each round, because deliveries can change the device's session.
    // With 2 players it asks for seats 0 and 1.
    for (int s = 0; s < session(d).jmlBermain; ++s) {
        as(d, [s] { NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_DATA_PLAYER + s)); });
    }
    as(d, [] { NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_IDX)); });
    as(d, [] {
        // A negative index means no seat was given, and it would fall outside w_doneListen.
        if (CustomVar::w_idxPlayer < 0) return;
        CustomVar::w_doneListen[CustomVar::w_idxPlayer] = true;
        NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + CustomVar::w_idxPlayer, 1));
    });
    return d;
}

void ScriptedRoom::start() {
    as(0, [] {
        for (int s = 0; s < 4; ++s) CustomVar::w_doneListen[s] = s == 0;
        NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_START_GAME, 1));
    });
    started_ = true;
    for (size_t d = 0; d < devices_.size(); ++d) {
        if (!devices_[d].present) continue;
        as(static_cast<int>(d), [] {
            CustomVar::w_isRoomStarted = true;
            for (int s = 0; s < 4; ++s) CustomVar::w_typePlayer[s] = s < CustomVar::w_jmlBermain ? 1 : 0;
        });
    }
}

void ScriptedRoom::leave(int device) {
    // Cleared first, so packets to this device are dropped while the others react.
    devices_[static_cast<size_t>(device)].present = false;
    if (device == 0) {
        for (size_t d = 1; d < devices_.size(); ++d) {
            if (!devices_[d].present) continue;
            as(static_cast<int>(d), [] {
                NearbyVar::onDisconnected(0);
                NearbyVar::pumpCallbacks();
            });
        }
        return;
    }
    int seat = -1;
    const auto it = std::find(seats_.begin(), seats_.end(), endpoint(device));
    if (it != seats_.end()) {
        seat = static_cast<int>(it - seats_.begin()) + 1;
        // With A, B and C in seats 1 to 3, B leaving a started match only blanks its entry and C
        // stays 3. Before the start the entry is erased and C moves to 2.
        if (started_) {
            it->clear();
        } else {
            seats_.erase(it);
        }
    }
    const bool started = started_;
    as(0, [seat, started] {
        NearbyVar::onDisconnected(seat);
        NearbyVar::pumpCallbacks();
        if (started) CustomVar::announceDeparture(seat);  // as the match does, between two rolls
    });
}
