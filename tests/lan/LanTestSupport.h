#pragma once
// Helpers of the LAN service tests: loopback settings with system-chosen ports, a listener that
// records events and lets the test wait for them, and a raw TCP peer for hostile input.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/LanDiscovery.h"
#include "net/LanFrame.h"
#include "net/LanService.h"

namespace lantest {

constexpr auto kTimeout = std::chrono::seconds(10);

/// A UDP port that was free a moment ago, found by binding port 0 on loopback.
uint16_t freeUdpPort();
/// Loopback only: broadcast to 127.255.255.255 on a free port, TCP on 127.0.0.1.
lan::LanConfig loopbackConfig();

/// Polls until the condition holds or the generous timeout passes.
bool eventually(const std::function<bool()>& condition);

/// Listens on the discovery port until the room of that name is advertised.
std::optional<lan::RoomAd> findRoom(uint16_t discoveryPort, const std::string& name);

class Recorder final : public lan::LanListener {
public:
    void onServiceStarted() override { push("started"); }
    void onServiceFailed(int code) override { push("failed " + std::to_string(code)); }
    void onStartRoomResult(bool ok) override { push(std::string("room ") + (ok ? "1" : "0")); }
    void onStartDiscoveryResult(bool ok) override { push(std::string("discovery ") + (ok ? "1" : "0")); }
    void onConnectingResult(bool ok) override { push(std::string("connecting ") + (ok ? "1" : "0")); }
    void onAcceptingClient(const std::string& id, const std::string&) override { push("accept " + id); }
    void onMessageReceived(const std::string& sender, const std::string& text) override {
        push("msg " + sender + " " + text);
    }
    void onDisconnected(int seat) override { push("dc " + std::to_string(seat)); }
    void nativeLog(const std::string& line) override { push("log " + line); }
    bool announcesPlayer(const std::string& text) override { return text.rfind("10#", 0) == 0; }

    /// Waits until this event has been seen (counting from the start).
    bool waitFor(const std::string& event, int times = 1);
    int count(const std::string& event);
    /// The events seen so far that begin with prefix.
    std::vector<std::string> starting(const std::string& prefix);

private:
    void push(std::string e);
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> events_;
};

/// A bare TCP peer speaking the frame format by hand. It says nothing unless told to, keepalives
/// included: keepAliveEvery makes it send one while it waits, as the service does.
class RawPeer {
public:
    /// Connects to 127.0.0.1:port.
    explicit RawPeer(uint16_t port);
    /// Takes over a connected socket.
    static RawPeer adopt(int fd);
    RawPeer(RawPeer&& other) noexcept;
    RawPeer& operator=(RawPeer&&) = delete;
    ~RawPeer();
    bool connected() const { return fd_ >= 0; }
    void sendBytes(const std::string& bytes);
    void sendFrame(lan::FrameType type, const std::string& payload);
    void keepAliveEvery(std::chrono::milliseconds interval) { keepalive_ = interval; }
    /// Hello, then the master's welcome; false if it refused or said nothing.
    bool join(const std::string& id);
    /// The next frame, keepalives included, or nothing on timeout or close.
    std::optional<lan::Frame> readFrame(std::chrono::milliseconds timeout = kTimeout);
    /// The next message text, skipping keepalives; empty on timeout or close.
    std::optional<std::string> readMessage(std::chrono::milliseconds timeout = kTimeout);
    /// Sends the chunk over and over, as fast as the other side takes it, until it closes, `stop`
    /// is set, `limit` bytes are out or `forAtMost` has passed. Gives the bytes sent.
    size_t flood(const std::string& chunk, std::chrono::milliseconds forAtMost, size_t limit,
                 const std::atomic<bool>& stop);
    /// Keepalives received so far.
    int keepalivesHeard() const { return keepalivesHeard_; }
    /// True once the other side has closed the connection.
    bool waitClosed(std::chrono::milliseconds timeout = kTimeout);
    void close();

private:
    RawPeer() = default;
    void keepUp();
    int fd_ = -1;
    lan::FrameReader reader_;
    std::chrono::milliseconds keepalive_{0};
    std::chrono::steady_clock::time_point lastSent_ = std::chrono::steady_clock::now();
    int keepalivesHeard_ = 0;
};

}  // namespace lantest
