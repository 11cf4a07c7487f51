#include "game/NearbyVar.h"

#include <iterator>
#include <utility>

#include "game/CustomVar.h"
#include "engine/Log.h"
#include "game/jni/Nearby.h"

namespace {

constexpr int kErrorServiceUpdateRequired = 2;

using Work = NearbyBridge::Work;
NearbyBridge& g_bridge = NearbyVar::bridge;

enum class Kind { Event, Departure, Message };

// A place for the callback's work at the end of the queue, or null when it is dropped; called
// with the bridge's mutex held.
Work* admitLocked(Kind kind) {
    const bool message = kind == Kind::Message;
    // A peer that goes on sending while the frame loop stands still must not grow the queue
    // without end; a departure or a connection result is never what gets lost.
    if (message && g_bridge.pendingMessages >= NearbyBridge::kMaxPendingMessages) {
        if (!g_bridge.overflowing) eng::log("NEARBY: callback queue full, dropping messages until it drains");
        g_bridge.overflowing = true;
        return nullptr;
    }
    g_bridge.pendingMessages += message ? 1 : 0;
    Work& work = g_bridge.pending.emplace_back();
    work.roomTraffic = kind != Kind::Event;
    work.message = message;
    return &work;
}

void post(std::function<void()> fn, Kind kind = Kind::Event) {
    std::lock_guard<std::mutex> lock(g_bridge.mutex);
    if (Work* work = admitLocked(kind)) work->fn = std::move(fn);
}

// The room exists but the lobby has not yet taken seat 0 (it does so on its next poll). A joiner's
// first messages can arrive in that window; applied now they would be refused or take seat 0.
bool masterSeatPending() {
    return NearbyVar::state == NearbyVar::STATE_CREATED_ROOM && !CustomVar::w_isServer;
}

// The platform's callbacks, handed to the bridge's own.
class ServiceListener final : public nearby::Listener {
public:
    void onServiceStarted() override { NearbyVar::onServiceStarted(); }
    void onServiceFailed(int errorCode) override { NearbyVar::onServiceFailed(errorCode); }
    void onStartRoomResult(bool ok) override { NearbyVar::onStartRoomResult(ok); }
    void onStartDiscoveryResult(bool ok) override { NearbyVar::onStartDiscoveryResult(ok); }
    void onConnectingResult(bool ok) override { NearbyVar::onConnectingResult(ok); }
    void onAcceptingClient(const std::string& id, const std::string& name) override {
        NearbyVar::onAcceptingClient(id, name);
    }
    void onMessageReceived(const std::string& sender, const std::string& text) override {
        NearbyVar::onMessageReceived(sender, text);
    }
    void onDisconnected(int seat) override { NearbyVar::onDisconnected(seat); }
    void nativeLog(const std::string& line) override { NearbyVar::nativeLog(line); }
    bool announcesPlayer(const std::string& text) override { return CustomVar::announcesPlayer(text); }
};

ServiceListener g_listener;

}  // namespace

void NearbyVar::registerListener() { nearby::setListener(&g_listener); }

void NearbyVar::jniConnect() { nearby::connect(); }
void NearbyVar::jniDisconnect() { nearby::disconnect(); }
bool NearbyVar::jniIsConnectedToWifi() { return nearby::isConnectedToWifi(); }
void NearbyVar::jniResetWifiState() { nearby::resetWifiState(); }
int NearbyVar::jniGetDiscoverTimeout() { return nearby::getDiscoverTimeout(); }
void NearbyVar::jniSetDiscoverTimeout(int timeout) { nearby::setDiscoverTimeout(timeout); }
void NearbyVar::jniResetServerState() { nearby::resetServerState(); }
void NearbyVar::jniCreateRoom(std::string name) { nearby::createRoom(name); }
bool NearbyVar::jniIsServer() { return nearby::isServer(); }
bool NearbyVar::jniIsRoomStarted() { return nearby::isRoomStarted(); }
void NearbyVar::jniSetRoomStarted(bool started) { nearby::setRoomStarted(started); }
void NearbyVar::jniStartRoomDiscovery() { nearby::startRoomDiscovery(); }
bool NearbyVar::jniIsDiscoveringRoom() { return nearby::isDiscoveringRoom(); }
void NearbyVar::jniStopRoomDiscovery() { nearby::stopRoomDiscovery(); }
int NearbyVar::jniGetRoomCount() { return nearby::getRoomCount(); }
std::string NearbyVar::jniGetRoomIdByIndex(int index) { return nearby::getRoomIdByIndex(index); }
std::string NearbyVar::jniGetRoomNameByIndex(int index) { return nearby::getRoomNameByIndex(index); }
void NearbyVar::jniResetClientState() { nearby::resetClientState(); }
void NearbyVar::jniJoinRoom(std::string roomId, std::string roomName) { nearby::joinRoom(roomId, roomName); }
bool NearbyVar::jniIsConnectedToRoom() { return nearby::isConnectedToRoom(); }
void NearbyVar::jniSendMessage(std::string message) { nearby::sendMessage(message); }
void NearbyVar::jniSendMessageWithTarget(std::string message, std::string target) {
    nearby::sendMessageWithTarget(message, target);
}
void NearbyVar::jniRelayMessage(std::string message, std::string origin) {
    nearby::relayMessage(message, origin);
}

bool NearbyVar::isServiceAvailable() { return !(serviceOutdated && !serviceStarted); }

void NearbyVar::onServiceStarted() {
    post([] { serviceStarted = true; });
}

void NearbyVar::onServiceFailed(int errorCode) {
    post([errorCode] {
        if (errorCode == kErrorServiceUpdateRequired) serviceOutdated = true;
    });
}

void NearbyVar::onStartRoomResult(bool ok) {
    post([ok] { state = ok ? STATE_CREATED_ROOM : STATE_IDLE; });
}

void NearbyVar::onStartDiscoveryResult(bool ok) {
    post([ok] { state = ok ? STATE_STARTED_FIND_ROOM : STATE_IDLE; });
}

void NearbyVar::onConnectingResult(bool ok) {
    post([ok] { state = ok ? STATE_JOINED_ROOM : STATE_IDLE; });
}

void NearbyVar::onAcceptingClient(const std::string& endpointId, const std::string& endpointName) {
    post([endpointId, endpointName] {
        eng::log("new player: %s | %s", endpointId.c_str(), endpointName.c_str());
    });
}

void NearbyVar::onMessageReceived(const std::string& sender, const std::string& text) {
    // The most frequent callback by far: held as its two texts, with no closure to allocate.
    std::lock_guard<std::mutex> lock(g_bridge.mutex);
    if (Work* work = admitLocked(Kind::Message)) work->sender = sender, work->text = text;
}

void NearbyVar::onDisconnected(int seat) {
    post([seat] {
        eng::log("DC: %d", seat);
        CustomVar::handleDisconnected(seat);
    }, Kind::Departure);
}

void NearbyVar::nativeLog(const std::string& line) {
    post([line] { eng::log("OS: %s", line.c_str()); });
}

int NearbyVar::pumpCallbacks() {
    // Take the batch queued so far, then run it unlocked: the work sends through the service,
    // which may itself be waiting to queue the next callback. The two queues trade places each
    // frame and keep their room, so a steady stream allocates nothing for them.
    static std::vector<Work> spare;
    std::vector<Work> batch;
    batch.swap(spare);
    {
        std::lock_guard<std::mutex> lock(g_bridge.mutex);
        batch.swap(g_bridge.pending);
        g_bridge.pendingMessages = 0;
        g_bridge.overflowing = false;
    }
    int applied = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
        Work& work = batch[i];
        if (work.roomTraffic && masterSeatPending()) {
            // Keep the rest, in order, ahead of anything queued meanwhile.
            std::lock_guard<std::mutex> lock(g_bridge.mutex);
            for (size_t k = i; k < batch.size(); ++k) g_bridge.pendingMessages += batch[k].message ? 1 : 0;
            g_bridge.pending.insert(g_bridge.pending.begin(), std::make_move_iterator(batch.begin() + ptrdiff_t(i)),
                                    std::make_move_iterator(batch.end()));
            break;
        }
        if (work.message) {
            eng::log("RECEIVE: %s | %s", work.text.c_str(), work.sender.c_str());
            CustomVar::checkDoubleMessages(work.text, work.sender);
        } else if (work.fn) {
            work.fn();
        }
        ++applied;
    }
    batch.clear();
    spare.swap(batch);
    return applied;
}

int NearbyVar::pendingCallbacks() {
    std::lock_guard<std::mutex> lock(g_bridge.mutex);
    return static_cast<int>(g_bridge.pending.size());
}

void NearbyBridge::reset() {
    state = NearbyVar::STATE_IDLE;
    serviceStarted = false;
    serviceOutdated = false;
    std::lock_guard<std::mutex> lock(mutex);
    pending.clear();
    pendingMessages = 0;
    overflowing = false;
}
