#pragma once
// The events of a local-network service: the nine callbacks of the game's Java service, which
// our LAN service reports in the same form. The game's bridge receives them through this
// interface whichever service runs (game/jni/Nearby.h).
#include <string>

namespace lan {

/// What the service reports; the same nine events as the game's Java service.
class LanListener {
public:
    virtual ~LanListener() = default;
    virtual void onServiceStarted() = 0;
    virtual void onServiceFailed(int errorCode) = 0;
    virtual void onStartRoomResult(bool ok) = 0;
    virtual void onStartDiscoveryResult(bool ok) = 0;
    virtual void onConnectingResult(bool ok) = 0;
    virtual void onAcceptingClient(const std::string& endpointId, const std::string& endpointName) = 0;
    virtual void onMessageReceived(const std::string& sender, const std::string& text) = 0;
    /// Master: the departed client's seat (1 to 3 in the order of the clients' first messages,
    /// gaps closed until the room is started; -1 for a client that never sent anything).
    /// Client: the room is gone (seat 0).
    virtual void onDisconnected(int seat) = 0;
    virtual void nativeLog(const std::string& line) = 0;
};

}  // namespace lan
