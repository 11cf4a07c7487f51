/*
 * Keeps one LAN service for the whole process and passes the nearby:: functions on to it. The
 * service is built on the first call that needs it, from the settings given to configure() or else
 * from the environment, and reports through nearby::events(). shutdown() destroys it but keeps the
 * settings, so a later call builds a new one from them. The mutex in the holder covers the
 * settings and the pointer, not the calls made on the service.
 */
#include <memory>
#include <mutex>
#include <optional>

#include "game/jni/Nearby.h"
#include "game/jni/desktop/NearbyDesktop.h"

namespace {

struct Holder {
    std::mutex mutex;
    // Empty until configure() is called, which is what selects the environment's settings.
    std::optional<lan::LanConfig> config;
    std::unique_ptr<lan::LanService> service;
};

Holder gHolder;

// The lock ends when this returns, while the caller goes on using the reference. shutdown() must
// therefore not overlap with a nearby:: call, or the reference would outlive its service.
lan::LanService& service() {
    Holder& h = gHolder;
    std::lock_guard<std::mutex> lock(h.mutex);
    // The service reports straight to the listener the game installed.
    if (!h.service)
        h.service = std::make_unique<lan::LanService>(h.config ? *h.config : lan::lanConfigFromEnvironment(),
                                                      nearby::events());
    return *h.service;
}

}  // namespace

namespace nearby::desktop {

void configure(const lan::LanConfig& config) {
    Holder& h = gHolder;
    std::lock_guard<std::mutex> lock(h.mutex);
    // Only stored: a service that already runs keeps the settings it was built with.
    h.config = config;
}

void shutdown() {
    std::unique_ptr<lan::LanService> old;
    {
        Holder& h = gHolder;
        std::lock_guard<std::mutex> lock(h.mutex);
        // Only the pointer is taken under the lock; the service is destroyed after it is released,
        // so the mutex is not held while the service stops. With no service, old stays null and
        // the reset does nothing.
        old = std::move(h.service);
    }
    old.reset();
}

}  // namespace nearby::desktop

namespace nearby {

// Like the functions below, this creates the service if there is none, so even a plain query such
// as isServer() can start one.
void connect() { service().connect(); }
void disconnect() { service().disconnect(); }
bool isConnectedToWifi() { return service().isConnectedToWifi(); }
void resetWifiState() { service().resetWifiState(); }
int getDiscoverTimeout() { return service().getDiscoverTimeout(); }
void setDiscoverTimeout(int timeout) { service().setDiscoverTimeout(timeout); }
void resetServerState() { service().resetServerState(); }
void createRoom(const std::string& name) { service().createRoom(name); }
bool isServer() { return service().isServer(); }
bool isRoomStarted() { return service().isRoomStarted(); }
void setRoomStarted(bool started) { service().setRoomStarted(started); }
void startRoomDiscovery() { service().startRoomDiscovery(); }
bool isDiscoveringRoom() { return service().isDiscoveringRoom(); }
void stopRoomDiscovery() { service().stopRoomDiscovery(); }
int getRoomCount() { return service().getRoomCount(); }
std::string getRoomIdByIndex(int index) { return service().getRoomIdByIndex(index); }
std::string getRoomNameByIndex(int index) { return service().getRoomNameByIndex(index); }
void resetClientState() { service().resetClientState(); }
void joinRoom(const std::string& roomId, const std::string& roomName) { service().joinRoom(roomId, roomName); }
bool isConnectedToRoom() { return service().isConnectedToRoom(); }
void sendMessage(const std::string& message) { service().sendMessage(message); }
void sendMessageWithTarget(const std::string& message, const std::string& target) {
    service().sendMessageWithTarget(message, target);
}
void relayMessage(const std::string& message, const std::string& origin) { service().relayMessage(message, origin); }

}  // namespace nearby
