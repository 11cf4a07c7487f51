/*
 * Gives the LAN tests their three tools: a configuration confined to loopback, a recorder of
 * service events, and a raw TCP peer that speaks the frame format by hand. Services push events
 * from their side while the test thread waits on them, so the recorder's list is guarded by a
 * mutex. The raw peer runs entirely on its caller's thread, and its keepalives are sent only while
 * one of its reading or waiting calls is running. Waits are bounded by a deadline, so a failing
 * test ends rather than hangs.
 */
#include "tests/lan/LanTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace lantest {

// The address is bound with port 0, which makes the system pick an unused port; getsockname then
// tells which one. The socket is closed again so that the services can bind the port themselves.
uint16_t freeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

lan::LanConfig loopbackConfig() {
    lan::LanConfig c;
    // The broadcast address of the loopback network: one datagram reaches several receivers on
    // this machine and does not leave it.
    c.discoveryAddress = "127.255.255.255";
    c.discoveryPort = freeUdpPort();
    c.localPlay = true;
    c.advertiseIntervalMs = 50;
    return c;
}

// The condition is tested before the clock, so it runs at least once, and one that already holds
// returns without sleeping.
bool eventually(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Recorder::push(std::string e) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(e));
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a mutex
    // that is still held.
    cv_.notify_all();
}

// Counts over everything recorded so far, so an event that came before the call satisfies it too.
// To wait for a repeat, pass the total: 2 for a second "dc 1".
bool Recorder::waitFor(const std::string& event, int times) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, kTimeout, [&] {
        return std::count(events_.begin(), events_.end(), event) >= times;
    });
}

int Recorder::count(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

std::vector<std::string> Recorder::starting(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const std::string& e : events_) {
        // Searching backwards from position 0 can match only at the very start, so "dc" finds "dc
        // 1" but not a message that contains dc.
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

std::optional<lan::RoomAd> findRoom(uint16_t discoveryPort, const std::string& name) {
    const int fd = lan::openDiscoveryReceiver(discoveryPort);
    if (fd < 0) return std::nullopt;
    std::optional<lan::RoomAd> found;
    eventually([&] {
        char buf[1500];
        ssize_t n;
        // Takes all waiting datagrams in one round, skipping those that don't decode or name
        // another room; eventually() then pauses before the next round.
        while (!found && (n = recv(fd, buf, sizeof buf, 0)) > 0) {
            auto ad = lan::decodeRoomAd(std::string_view(buf, static_cast<size_t>(n)));
            if (ad && ad->name == name) found = ad;
        }
        return found.has_value();
    });
    ::close(fd);
    return found;
}

// The peer owns the descriptor from here on and closes it when destroyed.
RawPeer RawPeer::adopt(int fd) {
    RawPeer p;
    p.fd_ = fd;
    return p;
}

RawPeer::RawPeer(RawPeer&& other) noexcept
    : fd_(other.fd_), reader_(std::move(other.reader_)), keepalive_(other.keepalive_), lastSent_(other.lastSent_),
      keepalivesHeard_(other.keepalivesHeard_) {
    // Without this, both objects would close the same descriptor, and the second close could hit
    // one opened since.
    other.fd_ = -1;
}

RawPeer::RawPeer(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After a failed connect the descriptor is -1: sends do nothing and reads return empty at
    // once.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) close();
}

RawPeer::~RawPeer() { close(); }

void RawPeer::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void RawPeer::sendBytes(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the whole test process.
    if (fd_ >= 0) send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Any bytes sent put off the next keepalive, not just keepalives.
    lastSent_ = std::chrono::steady_clock::now();
}

void RawPeer::sendFrame(lan::FrameType type, const std::string& payload) { sendBytes(lan::encodeFrame(type, payload)); }

size_t RawPeer::flood(const std::string& chunk, std::chrono::milliseconds forAtMost, size_t limit,
                      const std::atomic<bool>& stop) {
    const auto end = std::chrono::steady_clock::now() + forAtMost;
    size_t sent = 0;
    size_t at = 0;
    while (fd_ >= 0 && sent < limit && !stop.load() && std::chrono::steady_clock::now() < end) {
        const ssize_t n = send(fd_, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            // A partial send continues where it stopped, so the frames in the chunk stay intact:
            // with a chunk of 10, 8 bytes sent and then 2 bring the position back to 0.
            at = (at + static_cast<size_t>(n)) % chunk.size();
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{fd_, POLLOUT, 0};
            // The send buffer is full. Waiting at most 50 ms lets the loop look at the stop flag
            // and the deadline regularly.
            poll(&p, 1, 50);
        } else {
            break;
        }
    }
    return sent;
}

bool RawPeer::join(const std::string& id) {
    sendFrame(lan::FrameType::Hello, id + "\nraw");
    const auto f = readFrame();
    return f && f->type == lan::FrameType::Welcome;
}

void RawPeer::keepUp() {
    if (keepalive_.count() > 0 && std::chrono::steady_clock::now() - lastSent_ >= keepalive_) {
        sendFrame(lan::FrameType::Keepalive, "");
    }
}

std::optional<lan::Frame> RawPeer::readFrame(std::chrono::milliseconds timeout) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + timeout;
    while (fd_ >= 0) {
        // Frames already buffered come first, because one recv can bring several and poll would
        // not signal for those again.
        if (auto f = reader_.next()) {
            if (f->type == lan::FrameType::Keepalive) ++keepalivesHeard_;
            return f;
        }
        keepUp();
        const auto left = duration_cast<milliseconds>(end - steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        // With keepalives on, the wait is never longer than one period, so keepUp gets its turn
        // during a long timeout.
        const int wait = keepalive_.count() > 0 ? static_cast<int>(std::min(left, keepalive_).count()) : static_cast<int>(left.count());
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, wait) < 0) return std::nullopt;
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        const ssize_t n = recv(fd_, buf, sizeof buf, 0);
        // A closed connection and a timeout both give an empty result; waitClosed is the call that
        // tells them apart.
        if (n <= 0) return std::nullopt;
        reader_.append(buf, static_cast<size_t>(n));
    }
    return std::nullopt;
}

std::optional<std::string> RawPeer::readMessage(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The remaining time is worked out anew for each frame, so a stream of keepalives cannot
        // stretch the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        const auto f = readFrame(left);
        if (!f) return std::nullopt;
        if (f->type == lan::FrameType::Message) return f->payload;
    }
}

bool RawPeer::waitClosed(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (fd_ >= 0) {
        keepUp();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 100))) < 0) return false;
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        const ssize_t n = recv(fd_, buf, sizeof buf, 0);
        // Data that still arrives is thrown away; only the end of the stream or an error such as a
        // reset counts as closed.
        if (n <= 0) return true;
    }
    return true;
}

}  // namespace lantest
