#pragma once
// Helpers of the LAN service tests: loopback settings with system-chosen ports, a listener that
// records events and lets the test wait for them, and a raw TCP peer for hostile input.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

/// A bare TCP client speaking the frame format by hand.
class RawPeer {
public:
    explicit RawPeer(uint16_t port);
    ~RawPeer();
    bool connected() const { return fd_ >= 0; }
    void sendBytes(const std::string& bytes);
    void sendFrame(lan::FrameType type, const std::string& payload);
    /// The next frame from the master, or nothing on timeout or close.
    std::optional<lan::Frame> readFrame();
    /// True once the master has closed the connection.
    bool waitClosed();
    void close();

private:
    int fd_ = -1;
    lan::FrameReader reader_;
};

}  // namespace lantest
