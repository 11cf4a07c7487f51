#pragma once
// Our own local-network service for desktop builds: rooms are advertised and found over UDP,
// the room master accepts TCP connections from the devices that join, and message texts travel
// on TCP, kept alive both ways so that a peer that vanishes without a word counts as having
// left. It keeps the delivery rules of the game's service: a client's sendMessage goes to the
// master, the master's to every client; a targeted message to one device; a relay to every
// client but its origin; texts from one sender arrive in order.
//
// One thread per service does all socket work and calls the listener from there, never with
// an internal lock held. The public calls may come from any thread: actions are queued for the
// service thread in call order, queries read a snapshot under the lock.
#include <cstdint>
#include <memory>
#include <string>

#include "net/LanListener.h"

namespace lan {

struct LanConfig {
    std::string discoveryAddress = "255.255.255.255";  // where rooms are advertised
    uint16_t discoveryPort = 47839;
    /// One machine only: TCP on 127.0.0.1, and loopback counts as a usable network.
    bool localPlay = false;
    int advertiseIntervalMs = 250;
    int joinTimeoutMs = 5000;     // connect and welcome
    int discoverTimeoutMs = 60000;  // a search stops by itself after this long
    /// A device in a room sends a keepalive after this long without sending anything...
    int keepaliveIntervalMs = 1000;
    /// ...and takes a peer it has heard nothing from (keepalives included) for this long as gone:
    /// a pulled cable or a sleeping laptop sends no FIN.
    int silenceLimitMs = 6000;
    /// A frame begun must be complete within this long.
    int frameDeadlineMs = 5000;
    /// A client's fair share of the master, in bytes a second (frames counted with their
    /// headers), in bursts of up to four seconds' worth; a client's connection to its master has
    /// eight shares, as the master passes on what every device says. A peer ahead of its share
    /// is read no faster: the rest waits in the kernel and slows the sender down. 0: no limit.
    int peerShareBytesPerSec = 2048;
    /// A peer that stays ahead of its share for this long is flooding: it is dropped.
    int floodLimitMs = 5000;
};

/// The defaults, changed by TABULA_LAN_PORT (discovery port), TABULA_LAN_BROADCAST (discovery
/// address; a 127.x address means local play) and TABULA_LAN_LOCAL=1 (local play, with
/// 127.255.255.255 unless an address is given). Bad values are logged and ignored.
LanConfig lanConfigFromEnvironment();

class LanService {
public:
    /// Starts the service thread. The listener must outlive the service.
    LanService(const LanConfig& config, LanListener& listener);
    /// Stops the thread and closes every socket, without further callbacks.
    ~LanService();
    LanService(const LanService&) = delete;
    LanService& operator=(const LanService&) = delete;

    /// Unique per service in this process: random 64-bit hex, process id and a counter.
    const std::string& endpointId() const;

    void connect();  // reports onServiceStarted
    void disconnect();
    bool isConnectedToWifi() const;
    void resetWifiState();
    int getDiscoverTimeout() const;
    void setDiscoverTimeout(int timeoutMs);
    void resetServerState();
    void createRoom(const std::string& name);
    bool isServer() const;
    bool isRoomStarted() const;
    void setRoomStarted(bool started);
    void startRoomDiscovery();
    bool isDiscoveringRoom() const;
    void stopRoomDiscovery();
    int getRoomCount() const;
    std::string getRoomIdByIndex(int index) const;
    std::string getRoomNameByIndex(int index) const;
    void resetClientState();
    void joinRoom(const std::string& roomId, const std::string& roomName);
    bool isConnectedToRoom() const;
    void sendMessage(const std::string& message);
    void sendMessageWithTarget(const std::string& message, const std::string& target);
    void relayMessage(const std::string& message, const std::string& origin);

    /// Test hook: the TCP port of the room this device holds, 0 when none.
    uint16_t roomPort() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lan
