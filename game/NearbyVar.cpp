#include "game/NearbyVar.h"

#include <utility>

#include "game/CustomVar.h"
#include "engine/Log.h"
#include "game/jni/Nearby.h"

namespace {

constexpr int kErrorServiceUpdateRequired = 2;

using Work = NearbyBridge::Work;
NearbyBridge& g_bridge = NearbyVar::bridge;

enum class Kind { Event, Departure, Message };

void post(std::function<void()> work, Kind kind = Kind::Event) {
    const bool message = kind == Kind::Message;
    std::lock_guard<std::mutex> lock(g_bridge.mutex);
    // A peer that goes on sending while the frame loop stands still must not grow the queue
    // without end; a departure or a connection result is never what gets lost.
    if (message && g_bridge.pendingMessages >= NearbyBridge::kMaxPendingMessages) {
        if (!g_bridge.overflowing) eng::log("NEARBY: callback queue full, dropping messages until it drains");
        g_bridge.overflowing = true;
        return;
    }
    g_bridge.pendingMessages += message ? 1 : 0;
    g_bridge.pending.push_back({std::move(work), kind != Kind::Event, message});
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
    post([sender, text] {
        eng::log("RECEIVE: %s | %s", text.c_str(), sender.c_str());
        CustomVar::checkDoubleMessages(text, sender);
    }, Kind::Message);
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
    // which may itself be waiting to queue the next callback.
    std::deque<Work> batch;
    {
        std::lock_guard<std::mutex> lock(g_bridge.mutex);
        batch.swap(g_bridge.pending);
        g_bridge.pendingMessages = 0;
        g_bridge.overflowing = false;
    }
    int applied = 0;
    while (!batch.empty()) {
        if (batch.front().roomTraffic && masterSeatPending()) {
            // Keep the rest, in order, ahead of anything queued meanwhile.
            std::lock_guard<std::mutex> lock(g_bridge.mutex);
            while (!batch.empty()) {
                g_bridge.pendingMessages += batch.back().message ? 1 : 0;
                g_bridge.pending.push_front(std::move(batch.back()));
                batch.pop_back();
            }
            break;
        }
        Work work = std::move(batch.front());
        batch.pop_front();
        work.fn();
        ++applied;
    }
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
