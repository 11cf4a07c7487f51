#pragma once
// The events of a local-network service: the nine callbacks of the game's Java service, which
// our LAN service reports in the same form. The game's bridge receives them through this
// interface whichever service runs (game/jni/Nearby.h).
#include <string>

namespace lan {

/// What the service reports, the same nine events as the game's Java service; and the one
/// question our LAN service asks, as it numbers the seats itself.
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
    /// Master: the departed client's seat (1 to 3 in the order in which the clients announced
    /// themselves, gaps closed until the room is started; -1 for a client that never did).
    /// Client: the room is gone (seat 0).
    virtual void onDisconnected(int seat) = 0;
    virtual void nativeLog(const std::string& line) = 0;
    /// Room master, asked before a text from a client without a seat is reported: whether the
    /// text gives its sender a seat (the room's new-player message), so that a service that
    /// numbers seats numbers them as the room does. Asked on the service's thread with its lock
    /// held: it reads nothing but the text and must not call the service.
    virtual bool announcesPlayer(const std::string& text) = 0;
};

}  // namespace lan
