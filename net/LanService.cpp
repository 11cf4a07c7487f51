/*
 * Runs a room over the local network, as its master or as a client, on one service thread. Public
 * calls mostly queue a command and return; the thread runs the commands in order, serves timers
 * and sockets with poll, and gathers listener events. The mutex guards the shared state: the
 * thread holds it while it works and lets go only to fire the gathered events and to wait in poll.
 * Queries take the same mutex and read the state directly, so they show a command's effect only
 * once the thread has run it. Connections pass from accepted or connecting to welcomed to dead,
 * and dead ones are removed between passes.
 */
#include "net/LanService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "net/LanDiscovery.h"
#include "net/LanFrame.h"
#include "net/LanSocket.h"

namespace lan {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr int kMaxClients = 3;                // four seats, the master holds one
constexpr size_t kMaxPendingOut = 1u << 20;   // a peer that reads nothing is dropped
constexpr int kHelloTimeoutMs = 5000;
constexpr int kMaxWaitingForHello = 8;        // past this the oldest connection without a hello goes
constexpr int kReadsPerRound = 16;            // a flooding peer cannot starve the others
// The longest single wait in poll. Without a wake-up pipe it also bounds how long a posted command
// lies unnoticed.
constexpr int kMaxWaitMs = 500;
constexpr int kAcceptBackoffMs = 250;         // after accept failed for want of descriptors or memory
constexpr double kBurstSeconds = 4;           // a share's allowance holds this many seconds' worth
constexpr int kMasterShares = 8;              // the master passes on what every device says

// Accept errors that belong to one pending connection: the next may do.
bool acceptMayRetry(int err) {
    switch (err) {
        case EINTR: case ECONNABORTED: case EPROTO: case ENETDOWN: case ENOPROTOOPT: case EHOSTDOWN:
        case ENONET: case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH:
            return true;
    }
    return false;
}

// 16 hex digits, the process id and a counter, joined by '-': at most 38 characters, all of them
// allowed by isValidEndpointId. The counter tells apart two services of one process.
std::string makeEndpointId() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const uint64_t r = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%016llx-%d-%d", static_cast<unsigned long long>(r), static_cast<int>(getpid()),
                  ++counter);
    return buf;
}

std::string deviceName() {
    // The last byte is never offered to gethostname, so the text stays terminated even if a long
    // name is cut.
    char host[65] = {};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "desktop";
    return host;
}

// True when an IPv4 interface is up. A loopback interface counts only if loopbackCounts is set;
// another one must also be running.
bool hasUsableNetwork(bool loopbackCounts) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
        const bool loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        found = loopback ? loopbackCounts : (it->ifa_flags & IFF_RUNNING) != 0;
    }
    freeifaddrs(list);
    return found;
}

// One TCP connection, used on both sides: a master holds one for each client, a client holds one
// to its master. A dead Conn has its socket closed but the object stays until sweep, because code
// further up the call chain may still hold a reference to it.
struct Conn {
    int fd = -1;
    bool connecting = false;      // our own connect still in progress
    bool welcomed = false;        // in the room
    bool closeAfterFlush = false; // refused: send the refusal, then close without a callback
    bool dead = false;
    std::string peerId;
    std::string peerName;
    FrameReader reader;
    std::string out;
    Clock::time_point deadline;   // for the hello or the welcome
    Clock::time_point lastHeard;  // last bytes received
    Clock::time_point lastSent;   // last frame queued
    // Fair share: the bytes it may still send now, refilled at `rate` a second (0: no limit).
    double rate = 0;
    double allowance = 0;
    Clock::time_point refilledAt;
    bool ahead = false;           // out of allowance with more to read: read once it has grown
    Clock::time_point aheadSince;
    bool floodLogged = false;
    bool partialFrame = false;    // an incomplete frame waits for its end
    Clock::time_point frameBegun;

    // Strictly positive, so a peer whose allowance is exactly 0 waits. With rate 0 there is no
    // limit.
    bool mayRead() const { return rate <= 0 || allowance > 0; }
    void setShare(double bytesPerSecond, Clock::time_point now) {
        rate = bytesPerSecond;
        allowance = rate * kBurstSeconds;
        refilledAt = now;
    }
    void refill(Clock::time_point now) {
        if (rate <= 0) return;
        // The allowance may be negative after a large frame and must climb back first: at a rate
        // of 1000, -500 becomes -300 after 0.2 s. The cap stops a long quiet spell from saving up
        // more than the burst.
        allowance = std::min(rate * kBurstSeconds, allowance + rate * std::chrono::duration<double>(now - refilledAt).count());
        refilledAt = now;
    }
    /// When the allowance is positive again.
    Clock::time_point refilledBy() const {
        // Aims at an allowance of 1, since 0 does not allow reading: -499 at a rate of 1000 gives
        // (1 + 499) / 1000 = 0.5 s after refilledAt. Needs a rate above 0, which holds for a
        // connection that is ahead.
        return refilledAt + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((1 - allowance) / rate));
    }
};

// A room heard during discovery. The address is the datagram's sender, not something the
// advertisement states.
struct FoundRoom {
    std::string id;
    std::string name;
    std::string address;
    uint16_t port = 0;
};

}  // namespace

// Starts from the defaults of LanConfig and applies three variables. The broadcast address is read
// after the local switch, so it replaces the loopback broadcast set there. A value that does not
// parse is logged and leaves the earlier setting in place.
LanConfig lanConfigFromEnvironment() {
    LanConfig c;
    const char* local = std::getenv("TABULA_LAN_LOCAL");
    if (local && std::strcmp(local, "1") == 0) {
        c.localPlay = true;
        c.discoveryAddress = "127.255.255.255";
    }
    if (const char* addr = std::getenv("TABULA_LAN_BROADCAST"); addr && *addr) {
        in_addr parsed{};
        if (inet_pton(AF_INET, addr, &parsed) == 1) {
            c.discoveryAddress = addr;
            // Compares the top byte in host order: an address in the loopback block means play on
            // this machine alone.
            if ((ntohl(parsed.s_addr) >> 24) == 127) c.localPlay = true;
        } else {
            eng::log("LAN: ignoring TABULA_LAN_BROADCAST=%s", addr);
        }
    }
    if (const char* port = std::getenv("TABULA_LAN_PORT"); port && *port) {
        char* end = nullptr;
        const long v = std::strtol(port, &end, 10);
        // end must reach the terminator, so "80a" is refused. A number too large for long comes
        // back as the largest long and fails the range test.
        if (end && *end == '\0' && v > 0 && v < 65536) {
            c.discoveryPort = static_cast<uint16_t>(v);
        } else {
            eng::log("LAN: ignoring TABULA_LAN_PORT=%s", port);
        }
    }
    return c;
}

// The state and the work of the service. Apart from post, wake and run, which see to the lock
// themselves, the methods expect m to be held, or the thread to have ended as in the destructor.
// The listener is held by reference and must outlive the service.
struct LanService::Impl {
    Impl(const LanConfig& c, LanListener& l) : config(c), listener(l), id(makeEndpointId()) {
        discoverTimeoutMs = c.discoverTimeoutMs;
    }

    const LanConfig config;
    LanListener& listener;
    const std::string id;

    mutable std::mutex m;
    std::deque<std::function<void()>> commands;  // run on the service thread, in call order
    std::vector<std::function<void()>> events;   // gathered under the lock, fired without it
    bool stop = false;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread thread;
    // The adjustable value, guarded by m; config keeps the original to fall back on.
    int discoverTimeoutMs = 0;

    // Room master.
    int listenFd = -1;
    int adFd = -1;
    bool adFailLogged = false;
    std::string roomName;
    bool roomStarted = false;
    Clock::time_point nextAd;
    // In order of acceptance, oldest first, including connections that have not said hello.
    // capWaitingForHello relies on this order, and sweep keeps it.
    std::vector<std::unique_ptr<Conn>> clients;
    std::vector<std::string> seats;  // seat i + 1, by first message; "" = left after the start

    Clock::time_point acceptPausedUntil;
    bool acceptFailLogged = false;
    bool waitingCapLogged = false;

    // Client.
    std::unique_ptr<Conn> master;
    // Empty until the master's Welcome names it; then the sender given with its messages and the
    // target that sendWithTarget accepts.
    std::string masterId;

    // Discovery.
    int discoveryFd = -1;
    Clock::time_point discoveryEnd;
    // Outlives the search itself, so a room can still be joined after discovery has timed out.
    // Cleared by a new search or a reset.
    std::vector<FoundRoom> rooms;

    // Queues the command and returns before it has run: isServer() right after createRoom() may
    // still be false. The lock is released before the wake-up so that the thread does not wake
    // only to wait for it.
    void post(std::function<void()> command) {
        {
            std::lock_guard<std::mutex> lock(m);
            commands.push_back(std::move(command));
        }
        wake();
    }

    void wake() {
        const char b = 1;
        if (write(wakeWrite, &b, 1) < 0) {
            // Full pipe: the thread is already due to wake up.
        }
    }

    // Only stores the event; run fires it later without the lock. By then the connection may be
    // destroyed, so events capture copies of ids and texts, not references to a Conn.
    void emit(std::function<void()> event) { events.push_back(std::move(event)); }

    // --- connections ---

    void queueFrame(Conn& c, FrameType type, const std::string& payload) {
        if (c.dead) return;
        c.out += encodeFrame(type, payload);
        c.lastSent = Clock::now();
        // Measured with the new frame added and before the flush, so it counts what earlier
        // flushes could not hand to the kernel plus this one frame.
        if (c.out.size() > kMaxPendingOut) {
            eng::log("LAN: peer %s reads nothing, dropping it", c.peerId.c_str());
            lose(c);
            return;
        }
        flush(c);
    }

    // Sends until the buffer is empty or the kernel takes no more; the rest goes when poll reports
    // the socket writable, which run asks for while out is not empty. Nothing is sent while
    // connecting.
    void flush(Conn& c) {
        while (!c.dead && !c.connecting && !c.out.empty()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
            // could end the process.
            const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (n > 0) {
                c.out.erase(0, static_cast<size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            } else {
                lose(c);
                return;
            }
        }
        // A refused connection ends here, once its refusal has been handed over in full.
        if (!c.dead && c.closeAfterFlush && c.out.empty()) closeQuietly(c);
    }

    // Closes without an event, for ends that the listener has no need to hear of. The Conn itself
    // is left for sweep or for the caller to destroy.
    void closeQuietly(Conn& c) {
        closeSocket(c.fd);
        c.dead = true;
    }

    // The peer is gone (end of stream, error, or a broken stream): one callback, once.
    void lose(Conn& c) {
        // The first loss marks the connection dead, so a second one found in the same pass reports
        // nothing.
        if (c.dead) return;
        closeQuietly(c);
        if (&c == master.get()) {
            // Decides what the loss means to a client: after the Welcome the room is gone, before
            // it the join has failed.
            const bool wasIn = c.welcomed;
            if (wasIn) {
                emit([this] { listener.onDisconnected(0); });
            } else {
                emit([this] { listener.onConnectingResult(false); });
            }
            return;
        }
        // The listener was never told of a client that was not welcomed, so its end is not
        // reported either.
        if (!c.welcomed || c.closeAfterFlush) return;
        int seat = -1;
        const auto it = std::find(seats.begin(), seats.end(), c.peerId);
        if (it != seats.end()) {
            seat = static_cast<int>(it - seats.begin()) + 1;
            // With seats A, B, C, the loss of B reports seat 2 either way. Before the start the
            // list becomes A, C and C moves to seat 2; afterwards it is A, "", C and C stays seat
            // 3. The empty entry matches no later client, as an empty id is not valid.
            if (roomStarted) {
                *it = std::string();  // seats stay where they are once the match runs
            } else {
                seats.erase(it);      // the seats behind move down, as the room does
            }
        }
        emit([this, seat] { listener.onDisconnected(seat); });
    }

    // Reads and handles what the peer sent, as far as its share allows. What it sends beyond
    // that stays in the kernel, which slows the sender down: no queue of ours grows, and the
    // other peers are read as before.
    void readFrom(Conn& c, Clock::time_point now) {
        // Frames may be left in the reader from when the allowance ran out. They are handled
        // before any recv, since the peer may send nothing more that would bring us back to them.
        c.refill(now);
        handleFrames(c);
        char buf[8192];
        // At most 16 reads of 8192 bytes, 128 KiB, in one call. Poll reports the socket again if
        // more is waiting.
        for (int round = 0; round < kReadsPerRound && !c.dead && c.mayRead(); ++round) {
            const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                c.ahead = false;  // everything it sent is read: it is within its share
                break;
            }
            // End of stream or an error. handleFrames stops early only when the allowance is spent
            // or the connection is dead, and neither leads to recv, so by now the whole frames
            // received have been handled and only an incomplete one can be left.
            if (n <= 0) {
                if (c.reader.midFrame()) eng::log("LAN: connection of %s broke mid-frame", c.peerId.c_str());
                lose(c);
                return;
            }
            c.lastHeard = now;
            // The result can be ignored: handleFrames tests failed() after taking out the good
            // frames.
            c.reader.append(buf, static_cast<size_t>(n));
            handleFrames(c);
        }
        if (c.dead) return;
        // Entered once per stretch: aheadSince keeps its first value through later partial reads
        // until the socket is found empty, so checkPeer measures the whole time the peer was
        // ahead.
        if (!c.mayRead() && !c.ahead) {
            c.ahead = true;
            c.aheadSince = now;
            if (!c.floodLogged) eng::log("LAN: %s sends faster than its share, reading it slower", c.peerId.c_str());
            c.floodLogged = true;
        }
        // Once every whole frame is handled, what is left is the start of one: it has a deadline.
        const bool partial = !c.ahead && c.reader.midFrame();
        if (partial && !c.partialFrame) c.frameBegun = now;
        c.partialFrame = partial;
    }

    void handleFrames(Conn& c) {
        // Tested before each frame, not against its size, so the last one may take the allowance
        // below zero: 1 left and a frame of 5 + 4096 bytes gives -4100, which refill must make
        // good before the next.
        while (!c.dead && c.mayRead()) {
            std::optional<Frame> f = c.reader.next();
            if (!f) break;
            if (c.rate > 0) c.allowance -= static_cast<double>(kFrameHeader + f->payload.size());
            if (&c == master.get()) {
                onFrameFromMaster(c, *f);
            } else {
                onFrameFromClient(c, *f);
            }
        }
        // Tested after the loop because next() can return a good frame and mark the reader failed
        // in the same call; frames ahead of the broken one still count.
        if (!c.dead && c.reader.failed()) {
            eng::log("LAN: oversized or unknown frame from %s, dropping it", c.peerId.c_str());
            lose(c);
        }
    }

    // Membership as used for the client limit, for sending and for keepalives: welcomed, alive and
    // not on its way out.
    bool inRoom(const Conn& c) const { return !c.dead && c.welcomed && !c.closeAfterFlush; }

    int welcomedClients() const {
        int n = 0;
        for (const auto& c : clients) n += inRoom(*c) ? 1 : 0;
        return n;
    }

    bool idInUse(const std::string& peer) const {
        if (peer == id || peer == "SERVER") return true;  // "SERVER" names the master's own seat
        for (const auto& c : clients) {
            // Connections without a welcome are passed over, as their peerId is still an address.
            // A dead one no longer blocks its id, even before sweep removes it.
            if (!c->dead && c->welcomed && c->peerId == peer) return true;
        }
        return false;
    }

    void onFrameFromClient(Conn& c, const Frame& f) {
        if (!c.welcomed) {
            // Anything but a hello comes from a peer that does not speak this protocol, so it gets
            // no refusal.
            if (f.type != FrameType::Hello) return closeQuietly(c);
            const size_t nl = f.payload.find('\n');
            // Without a newline nl is npos and the whole payload is the id, with an empty name.
            // The name is cut to 64 bytes.
            const std::string peer = f.payload.substr(0, nl);
            const std::string name = nl == std::string::npos ? std::string() : f.payload.substr(nl + 1, 64);
            // Counts welcomed clients, whether or not they have a seat yet.
            const bool full = roomStarted || welcomedClients() >= kMaxClients;
            if (full || !isValidEndpointId(peer) || idInUse(peer)) {
                eng::log("LAN: refused %s (%s)", peer.substr(0, kMaxEndpointId).c_str(),
                         full ? "room started or full" : "bad id");
                // Must be set before queueFrame: the flush inside it closes the connection as soon
                // as the refusal is out, and nothing else would until the hello time-out.
                c.closeAfterFlush = true;
                queueFrame(c, FrameType::Refuse, std::string());
                return;
            }
            c.welcomed = true;
            c.peerId = peer;
            c.peerName = name;
            queueFrame(c, FrameType::Welcome, id);
            emit([this, peer, name] { listener.onAcceptingClient(peer, name); });
            return;
        }
        // Needs no handling: readFrom has already noted the time in lastHeard, which is all a
        // keepalive is for.
        if (f.type == FrameType::Keepalive) return;
        if (f.type != FrameType::Message) {
            eng::log("LAN: unexpected frame from %s, dropping it", c.peerId.c_str());
            return lose(c);
        }
        // A seat comes with the new-player message only, as in the room: a connection that never
        // announces itself leaves no gap when it goes.
        if (std::find(seats.begin(), seats.end(), c.peerId) == seats.end() && listener.announcesPlayer(f.payload))
            seats.push_back(c.peerId);
        // A copy, because the connection may be gone before the event fires.
        const std::string sender = c.peerId;
        emit([this, sender, text = f.payload] { listener.onMessageReceived(sender, text); });
    }

    void onFrameFromMaster(Conn& c, const Frame& f) {
        if (!c.welcomed) {
            // The first frame must be a Welcome carrying a usable id. It completes the join and
            // gives the master its name here.
            if (f.type == FrameType::Welcome && isValidEndpointId(f.payload)) {
                c.welcomed = true;
                masterId = f.payload;
                c.peerId = f.payload;
                emit([this] { listener.onConnectingResult(true); });
            } else {
                lose(c);  // refused, or not a room of ours: the join failed
            }
            return;
        }
        if (f.type == FrameType::Keepalive) return;
        if (f.type != FrameType::Message) {
            eng::log("LAN: unexpected frame from the room master, leaving");
            return lose(c);
        }
        emit([this, sender = masterId, text = f.payload] { listener.onMessageReceived(sender, text); });
    }

    // --- actions, on the service thread ---

    void closeRoom() {
        // No disconnect events, as the closing is our own wish. Commands run at the top of a pass,
        // when no code holds a reference to a Conn, so the clients can be destroyed at once
        // instead of waiting for sweep.
        for (auto& c : clients) closeQuietly(*c);
        clients.clear();
        seats.clear();
        closeSocket(listenFd);
        closeSocket(adFd);
        roomStarted = false;
        roomName.clear();
    }

    void leaveRoom() {
        if (master) closeQuietly(*master);
        master.reset();
        masterId.clear();
    }

    void stopDiscovery() { closeSocket(discoveryFd); }

    void createRoom(const std::string& name) {
        // A room needs both the listener and the advertising socket; if one fails, the second
        // closeRoom releases the other. The result is reported in either case.
        closeRoom();
        listenFd = openTcpListener(config.localPlay ? "127.0.0.1" : "0.0.0.0");
        adFd = openAdvertiser();
        const bool ok = listenFd >= 0 && adFd >= 0;
        if (!ok) {
            closeRoom();
        } else {
            roomName = name;
            // Due at once: the timers of the same pass send the first advertisement.
            nextAd = Clock::now();
            adFailLogged = false;
        }
        emit([this, ok] { listener.onStartRoomResult(ok); });
    }

    void startDiscovery() {
        stopDiscovery();
        rooms.clear();
        discoveryFd = openDiscoveryReceiver(config.discoveryPort);
        const bool ok = discoveryFd >= 0;
        discoveryEnd = Clock::now() + Ms(discoverTimeoutMs);
        emit([this, ok] { listener.onStartDiscoveryResult(ok); });
    }

    // Joins a room found by discovery. An unknown id and a connect that cannot start give the same
    // false result. Otherwise the outcome comes later, true from the Welcome or false from lose,
    // unless the attempt is abandoned first.
    void joinRoom(const std::string& roomId) {
        leaveRoom();
        const auto it = std::find_if(rooms.begin(), rooms.end(), [&](const FoundRoom& r) { return r.id == roomId; });
        const int fd = it == rooms.end() ? -1 : startTcpConnect(it->address, it->port);
        if (fd < 0) {
            eng::log("LAN: cannot join room %s", roomId.c_str());
            emit([this] { listener.onConnectingResult(false); });
            return;
        }
        master = std::make_unique<Conn>();
        master->fd = fd;
        master->connecting = true;
        // One deadline for both the TCP connect and the wait for the Welcome; it is not renewed
        // when the connect succeeds.
        master->deadline = Clock::now() + Ms(config.joinTimeoutMs);
        master->lastHeard = master->lastSent = Clock::now();
        master->setShare(static_cast<double>(config.peerShareBytesPerSec) * kMasterShares, Clock::now());
    }

    bool fits(const std::string& message) const {
        // The receiving FrameReader breaks the connection on a longer payload, so the message is
        // dropped here instead. Exactly kMaxFramePayload bytes still pass.
        if (message.size() <= kMaxFramePayload) return true;
        eng::log("LAN: not sending a message of %zu bytes", message.size());
        return false;
    }

    // With only set, just that client gets the message; with except set, all but that one; null
    // switches a filter off. queueFrame may lose a client on the way, but that only marks it dead,
    // so the loop over clients stays valid.
    void sendToClients(const std::string& message, const std::string* only, const std::string* except) {
        for (auto& c : clients) {
            if (!inRoom(*c)) continue;
            if (only && c->peerId != *only) continue;
            if (except && c->peerId == *except) continue;
            queueFrame(*c, FrameType::Message, message);
        }
    }

    void sendMessage(const std::string& message) {
        if (!fits(message)) return;
        // As a client the message goes to the master; as a master, to the clients in the room.
        // With neither, for example while a join is still waiting for its Welcome, it is dropped.
        if (master && master->welcomed) {
            queueFrame(*master, FrameType::Message, message);
        } else if (listenFd >= 0) {
            sendToClients(message, nullptr, nullptr);
        }
    }

    void sendWithTarget(const std::string& message, const std::string& target) {
        if (!fits(message)) return;
        // A client can reach only its master, so another target sends nothing from here. A
        // master's target that is not in the room matches no client.
        if (master && master->welcomed && target == masterId) {
            queueFrame(*master, FrameType::Message, message);
        } else if (listenFd >= 0) {
            sendToClients(message, &target, nullptr);
        }
    }

    void relay(const std::string& message, const std::string& origin) {
        // The master passes a client's message on to the others; origin is left out so that it
        // does not get its own words back.
        if (fits(message) && listenFd >= 0) sendToClients(message, nullptr, &origin);
    }

    // --- the loop ---

    void onTimers(Clock::time_point now) {
        // Advertising ends when the match starts, since a started room refuses newcomers.
        if (listenFd >= 0 && adFd >= 0 && !roomStarted && now >= nextAd) {
            const std::string ad = encodeRoomAd({id, localPort(listenFd), roomName});
            if (!sendDatagram(adFd, config.discoveryAddress, config.discoveryPort, ad) && !adFailLogged) {
                eng::log("LAN: cannot advertise on %s:%u: %s", config.discoveryAddress.c_str(),
                         static_cast<unsigned>(config.discoveryPort), std::strerror(errno));
                adFailLogged = true;
            }
            // Counted from now, not from the missed time, so a late pass sends one advertisement
            // and not a burst. A failed send waits the full interval too.
            nextAd = now + Ms(config.advertiseIntervalMs);
        }
        if (discoveryFd >= 0 && now >= discoveryEnd) stopDiscovery();
        if (master && !master->welcomed && !master->dead && now >= master->deadline) {
            eng::log("LAN: no answer from the room");
            lose(*master);
        }
        for (auto& c : clients) {
            // Also ends a refused connection whose refusal could not be sent out in time. The
            // listener never heard of either kind, so no event is due.
            if (!c->dead && !c->welcomed && now >= c->deadline) closeQuietly(*c);
        }
        if (master) checkPeer(*master, now);
        for (auto& c : clients) checkPeer(*c, now);
    }

    // A peer in the room hears from us at least every keepalive interval; one that we have not
    // heard from for the silence limit is gone, as if it had closed the connection. So is one
    // that leaves a frame unfinished past its deadline, or stays ahead of its share too long.
    void checkPeer(Conn& c, Clock::time_point now) {
        // Connections still joining have their own deadlines in onTimers.
        if (!inRoom(c)) return;
        if (c.ahead) {
            // A held-back peer may have sent plenty that lies unread, so it must not be taken for
            // silent; the flood limit applies to it instead.
            c.lastHeard = now;  // we are the ones not listening
            if (now - c.aheadSince >= Ms(config.floodLimitMs)) {
                eng::log("LAN: %s kept flooding for %d ms, dropping it", c.peerId.c_str(), config.floodLimitMs);
                return lose(c);
            }
        }
        if (c.partialFrame && now - c.frameBegun >= Ms(config.frameDeadlineMs)) {
            eng::log("LAN: %s left a frame unfinished for %d ms, dropping it", c.peerId.c_str(), config.frameDeadlineMs);
            lose(c);
        } else if (now - c.lastHeard >= Ms(config.silenceLimitMs)) {
            eng::log("LAN: nothing heard from %s for %d ms, taking it as gone", c.peerId.c_str(), config.silenceLimitMs);
            lose(c);
        } else if (now - c.lastSent >= Ms(config.keepaliveIntervalMs)) {
            queueFrame(c, FrameType::Keepalive, std::string());
        }
    }

    // How long poll may sleep: until the earliest time at which onTimers, checkPeer, readHeldBack
    // or a paused accept has work. A new timer needs its entry here as well, or it can run up to
    // kMaxWaitMs late.
    int waitMs(Clock::time_point now) const {
        Clock::time_point next = now + Ms(kMaxWaitMs);
        if (listenFd >= 0 && !roomStarted) next = std::min(next, nextAd);
        if (discoveryFd >= 0) next = std::min(next, discoveryEnd);
        if (master && !master->welcomed) next = std::min(next, master->deadline);
        if (listenFd >= 0 && acceptPausedUntil > now) next = std::min(next, acceptPausedUntil);
        auto keepAliveDue = [&](const Conn& c) {
            if (!inRoom(c)) return;
            next = std::min({next, c.lastSent + Ms(config.keepaliveIntervalMs), c.lastHeard + Ms(config.silenceLimitMs)});
            if (c.ahead) next = std::min({next, c.refilledBy(), c.aheadSince + Ms(config.floodLimitMs)});
            if (c.partialFrame) next = std::min(next, c.frameBegun + Ms(config.frameDeadlineMs));
        };
        if (master) keepAliveDue(*master);
        for (const auto& c : clients) {
            if (!c->welcomed) next = std::min(next, c->deadline);
            keepAliveDue(*c);
        }
        const auto ms = std::chrono::duration_cast<Ms>(next - now).count();
        // Rounded up, since the cast cuts fractions: with 0.4 ms left it gives 0, and polling for
        // 0 ms would spin until the time is reached. One extra millisecond wakes just after it.
        return ms < 0 ? 0 : static_cast<int>(ms) + 1;
    }

    void receiveAds() {
        char buf[1500];
        // A bounded number per pass, so a stream of datagrams cannot keep the thread here with the
        // lock held. The longest valid advertisement is 13 + 1 + 64 + 1 + 5 + 1 + 200 = 285 bytes,
        // well within the buffer.
        for (int round = 0; round < 32; ++round) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = recvfrom(discoveryFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) return;
            const std::optional<RoomAd> ad = decodeRoomAd(std::string_view(buf, static_cast<size_t>(n)));
            // Our own broadcast can come back to this machine; the service's own room is not
            // offered for joining.
            if (!ad || ad->roomId == id) continue;
            const bool known = std::any_of(rooms.begin(), rooms.end(), [&](const FoundRoom& r) { return r.id == ad->roomId; });
            if (!known) rooms.push_back({ad->roomId, ad->name, addressText(from.sin_addr.s_addr), ad->tcpPort});
        }
    }

    void acceptClients(Clock::time_point now) {
        for (int round = 0; round < 8; ++round) {
            std::string peerAddress;
            const int fd = acceptTcp(listenFd, peerAddress);
            if (fd < 0) {
                // Saved before another call can overwrite it.
                const int err = errno;
                if (err == EAGAIN || err == EWOULDBLOCK) return;
                if (acceptMayRetry(err)) continue;
                // Out of descriptors or memory: the connection stays queued and the socket readable,
                // so trying again at once would only spin.
                if (!acceptFailLogged) {
                    eng::log("LAN: cannot accept a connection (%s), trying again every %d ms", std::strerror(err),
                             kAcceptBackoffMs);
                }
                acceptFailLogged = true;
                // run leaves the listening socket out of poll until then, and waitMs wakes it in
                // time to try again.
                acceptPausedUntil = now + Ms(kAcceptBackoffMs);
                return;
            }
            acceptFailLogged = false;
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->peerId = peerAddress;  // until its hello names it
            c->deadline = now + Ms(kHelloTimeoutMs);
            c->lastHeard = c->lastSent = now;
            // The share applies from the first byte, before the peer has named itself.
            c->setShare(config.peerShareBytesPerSec, now);
            clients.push_back(std::move(c));
            // Called after each accept, so the count passes the limit by at most one and closing a
            // single connection is enough: the ninth waiting one costs the oldest its place.
            capWaitingForHello();
        }
    }

    // Each connection without a hello holds a descriptor for up to the hello time-out; past the
    // cap the oldest of them goes at once.
    void capWaitingForHello() {
        int waiting = 0;
        for (const auto& c : clients) waiting += (!c->dead && !c->welcomed) ? 1 : 0;
        if (waiting <= kMaxWaitingForHello) {
            waitingCapLogged = false;
            return;
        }
        for (auto& c : clients) {
            if (c->dead || c->welcomed) continue;
            if (!waitingCapLogged) {
                eng::log("LAN: more than %d connections without a hello, closing the oldest", kMaxWaitingForHello);
            }
            waitingCapLogged = true;
            closeQuietly(*c);
            return;
        }
    }

    void onConnected(Conn& c) {
        // Poll reports a connecting socket when the attempt is over, whether it succeeded or
        // failed; only the error tells which.
        const int err = connectError(c.fd);
        if (err != 0) {
            eng::log("LAN: cannot reach the room: %s", std::strerror(err));
            lose(c);
            return;
        }
        // Must be cleared before the hello is queued, because flush sends nothing while it is set.
        c.connecting = false;
        queueFrame(c, FrameType::Hello, id + "\n" + deviceName());
    }

    void onConnEvents(Conn& c, short revents, Clock::time_point now) {
        // capWaitingForHello may have closed this connection earlier in the same pass, since the
        // listening socket is served before the connections.
        if (c.dead) return;
        if (c.connecting) {
            if (revents & (POLLOUT | POLLERR | POLLHUP)) onConnected(c);
            return;
        }
        // A hang-up or an error is read too: recv first delivers what is left and then reports the
        // end, which goes through lose.
        if ((revents & (POLLIN | POLLHUP | POLLERR)) && !c.ahead) readFrom(c, now);
        if (!c.dead && (revents & POLLOUT)) flush(c);
    }

    // Peers held back for being ahead of their share are read again once it has grown back.
    void readHeldBack(Clock::time_point now) {
        // These peers are not polled for input, so this call, made on each pass, is what gets them
        // read again; waitMs wakes the loop when the allowance is back.
        auto resume = [&](Conn& c) {
            if (c.dead || !c.ahead) return;
            c.refill(now);
            if (c.mayRead()) readFrom(c, now);
        };
        if (master) resume(*master);
        for (auto& c : clients) resume(*c);
    }

    // Destroys the dead connections, at a point in the pass where no reference to one is in use.
    void sweep() {
        clients.erase(std::remove_if(clients.begin(), clients.end(), [](const auto& c) { return c->dead; }), clients.end());
        if (master && master->dead) master.reset();
    }

    // One pass: run the commands, read held-back peers, serve the timers, remove the dead, build
    // the poll set, fire events and wait without the lock, then serve the sockets. Events raised
    // by the sockets are fired in the next pass, before its wait.
    void run() {
        std::vector<pollfd> fds;
        std::vector<Conn*> owners;  // per pollfd: its connection, or null for the other sockets
        std::unique_lock<std::mutex> lock(m);
        // Read at the top of a pass only, so commands still queued when the destructor sets it are
        // not run.
        while (!stop) {
            while (!commands.empty()) {
                std::function<void()> command = std::move(commands.front());
                commands.pop_front();
                command();
            }
            const Clock::time_point now = Clock::now();
            readHeldBack(now);
            onTimers(now);
            // Comes before the poll set is built, so that no closed descriptor gets into it.
            sweep();

            fds.clear();
            owners.clear();
            auto add = [&](int fd, short events, Conn* owner) {
                fds.push_back({fd, events, 0});
                owners.push_back(owner);
            };
            add(wakeRead, POLLIN, nullptr);
            // While accepting is paused the socket stays readable, and polling it would end each
            // wait at once.
            if (listenFd >= 0 && now >= acceptPausedUntil) add(listenFd, POLLIN, nullptr);
            if (discoveryFd >= 0) add(discoveryFd, POLLIN, nullptr);
            auto addConn = [&](Conn& c) {
                // A peer that is ahead is polled without POLLIN, or its unread bytes would end
                // each wait at once. Output is still sent to it.
                short ev = c.connecting ? POLLOUT : c.ahead ? 0 : POLLIN;
                if (!c.out.empty()) ev |= POLLOUT;
                add(c.fd, ev, &c);
            };
            if (master) addConn(*master);
            for (auto& c : clients) addConn(*c);
            const int timeout = waitMs(now);

            std::vector<std::function<void()>> ready;
            // Swapped out under the lock, so that callbacks can call the service, whose methods
            // take the lock, without a deadlock.
            ready.swap(events);
            lock.unlock();
            for (auto& event : ready) event();
            ready.clear();
            // A command posted since the unlock is not missed: its byte stays in the pipe and ends
            // the wait at once.
            const int n = poll(fds.data(), fds.size(), timeout);
            lock.lock();
            // A time-out or an interrupted wait: the next pass serves the timers.
            if (n <= 0) continue;
            const Clock::time_point woke = Clock::now();

            // The pointers in owners are still valid. While the lock was free other threads could
            // only add commands, set stop or change the discovery time-out, and accepting below
            // moves the unique_ptrs in clients, not the Conns.
            for (size_t i = 0; i < fds.size(); ++i) {
                const short rev = fds[i].revents;
                if (rev == 0) continue;
                if (owners[i]) {
                    onConnEvents(*owners[i], rev, woke);
                } else if (fds[i].fd == wakeRead) {
                    char drain[64];
                    // Reads until the non-blocking pipe is empty; many wake-ups become one pass,
                    // which runs all the commands queued by then.
                    while (read(wakeRead, drain, sizeof drain) > 0) {
                    }
                } else if (fds[i].fd == listenFd) {
                    acceptClients(woke);
                } else if (fds[i].fd == discoveryFd) {
                    receiveAds();
                }
            }
        }
        events.clear();  // stopping: no callbacks after the destructor has begun
    }
};

LanService::LanService(const LanConfig& config, LanListener& listener) : impl_(std::make_unique<Impl>(config, listener)) {
    int fds[2];
    // Both ends are non-blocking: a full pipe must not stall a caller of post, and draining must
    // end when the pipe is empty. If this fails the ends stay -1, which poll skips, and commands
    // wait for the next time-out.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        impl_->wakeRead = fds[0];
        impl_->wakeWrite = fds[1];
    } else {
        eng::log("LAN: no wake-up pipe: %s", std::strerror(errno));
    }
    // Started last, since run uses the pipe from its first pass.
    impl_->thread = std::thread([this] { impl_->run(); });
}

// Stops the thread, then closes the sockets. Must not run inside a listener callback, as join
// would then wait for its own thread.
LanService::~LanService() {
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        impl_->stop = true;
    }
    impl_->wake();
    // Callbacks already being fired run to their end first, so the listener must stay valid until
    // here. After the join no other thread uses the state and the lock is not needed.
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->closeRoom();
    impl_->leaveRoom();
    impl_->stopDiscovery();
    closeSocket(impl_->wakeRead);
    closeSocket(impl_->wakeWrite);
}

const std::string& LanService::endpointId() const { return impl_->id; }

void LanService::connect() {
    // There is nothing to connect to; the event is only sent through the queue, so the caller gets
    // it on the service thread and not inside this call.
    impl_->post([this] { impl_->emit([this] { impl_->listener.onServiceStarted(); }); });
}

// Leaves rooms and searches but keeps the thread running, so the service can be used again.
void LanService::disconnect() { resetWifiState(); }

// Takes no lock, as config never changes.
bool LanService::isConnectedToWifi() const { return hasUsableNetwork(impl_->config.localPlay); }

void LanService::resetWifiState() {
    impl_->post([this] {
        impl_->closeRoom();
        impl_->leaveRoom();
        impl_->stopDiscovery();
        impl_->rooms.clear();
    });
}

int LanService::getDiscoverTimeout() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->discoverTimeoutMs;
}

void LanService::setDiscoverTimeout(int timeoutMs) {
    std::lock_guard<std::mutex> lock(impl_->m);
    // Zero or less restores the configured value. startDiscovery reads it when its command runs,
    // so a search already under way keeps its end.
    impl_->discoverTimeoutMs = timeoutMs > 0 ? timeoutMs : impl_->config.discoverTimeoutMs;
}

void LanService::resetServerState() {
    impl_->post([this] { impl_->closeRoom(); });
}

void LanService::createRoom(const std::string& name) {
    impl_->post([this, name] { impl_->createRoom(name); });
}

bool LanService::isServer() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->listenFd >= 0;
}

bool LanService::isRoomStarted() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->roomStarted;
}

void LanService::setRoomStarted(bool started) {
    // The room is looked for when the command runs, so a call right after createRoom works, and
    // without a room the flag stays false. Once set, it stops advertising, refuses newcomers and
    // freezes the seats.
    impl_->post([this, started] { impl_->roomStarted = started && impl_->listenFd >= 0; });
}

void LanService::startRoomDiscovery() {
    impl_->post([this] { impl_->startDiscovery(); });
}

bool LanService::isDiscoveringRoom() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->discoveryFd >= 0;
}

void LanService::stopRoomDiscovery() {
    impl_->post([this] { impl_->stopDiscovery(); });
}

int LanService::getRoomCount() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return static_cast<int>(impl_->rooms.size());
}

std::string LanService::getRoomIdByIndex(int index) const {
    std::lock_guard<std::mutex> lock(impl_->m);
    // The list may have been cleared since the caller asked for the count, so a stale index gives
    // an empty string.
    if (index < 0 || index >= static_cast<int>(impl_->rooms.size())) return {};
    return impl_->rooms[static_cast<size_t>(index)].id;
}

std::string LanService::getRoomNameByIndex(int index) const {
    std::lock_guard<std::mutex> lock(impl_->m);
    if (index < 0 || index >= static_cast<int>(impl_->rooms.size())) return {};
    return impl_->rooms[static_cast<size_t>(index)].name;
}

void LanService::resetClientState() {
    impl_->post([this] { impl_->leaveRoom(); });
}

void LanService::joinRoom(const std::string& roomId, const std::string& /*roomName*/) {
    // The id alone finds the room in the discovery list; the name is not used.
    impl_->post([this, roomId] { impl_->joinRoom(roomId); });
}

bool LanService::isConnectedToRoom() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    // A lost master remains until the next sweep, hence the test of dead.
    return impl_->master && impl_->master->welcomed && !impl_->master->dead;
}

void LanService::sendMessage(const std::string& message) {
    impl_->post([this, message] { impl_->sendMessage(message); });
}

void LanService::sendMessageWithTarget(const std::string& message, const std::string& target) {
    impl_->post([this, message, target] { impl_->sendWithTarget(message, target); });
}

void LanService::relayMessage(const std::string& message, const std::string& origin) {
    impl_->post([this, message, origin] { impl_->relay(message, origin); });
}

uint16_t LanService::roomPort() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->listenFd >= 0 ? localPort(impl_->listenFd) : 0;
}

}  // namespace lan
