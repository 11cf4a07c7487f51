// A real room master (the game's bridge and message handler over the desktop service, in a
// process of its own) against peers that misbehave: peers that fall silent without a word, and
// a master that does. Loopback only; every wait is bounded.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/lan/LanTestSupport.h"
#include "tests/net/PeerProcess.h"

namespace {

using namespace lantest;
using lan::FrameType;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/// Reads messages until this one arrives (true), nothing more comes or the time is up.
bool hears(RawPeer& peer, const std::string& message, Ms within = Ms(kTimeout)) {
    const Clock::time_point end = Clock::now() + within;
    while (Clock::now() < end) {
        const auto m = peer.readMessage(std::chrono::duration_cast<Ms>(end - Clock::now()));
        if (!m) return false;
        if (*m == message) return true;
    }
    return false;
}

int countLines(const std::string& log, const std::string& part) {
    int n = 0;
    for (size_t at = 0; (at = log.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

/// User and system time of a process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat(std::istreambuf_iterator<char>(in), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string f;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14 || i == 15) ticks += std::stol(f);  // utime, stime
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The lowest descriptor number the process has free: a limit there leaves it none.
int lowestFreeDescriptor(pid_t pid) {
    std::vector<int> open;
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        open.push_back(std::stoi(e.path().filename().string()));
    }
    int fd = 0;
    while (std::find(open.begin(), open.end(), fd) != open.end()) ++fd;
    return fd;
}

class HostileRoom : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        room_ = "H" + std::to_string(getpid() % 100000) + test.substr(0, 8);
        log_ = std::filesystem::temp_directory_path() / ("hostile_room_" + std::to_string(getpid()) + "_" + test + ".log");
        std::filesystem::remove(log_);
        config_ = loopbackConfig();
        const std::vector<std::string> env = {"TABULA_LAN_LOCAL=1",
                                              "TABULA_LAN_PORT=" + std::to_string(config_.discoveryPort)};
        hosts_.push_back(peerproc::spawnPeer(LAN_PEER_PATH, {"host", room_, "Mira", log_.string()}, env));
        ASSERT_GT(host().pid, 0);
        ASSERT_TRUE(peerproc::waitForLine(host(), "READY", 20)) << host().text;
        const auto ad = findRoom(config_.discoveryPort, room_);
        ASSERT_TRUE(ad.has_value());
        ad_ = *ad;
    }
    void TearDown() override {
        if (!hosts_.empty() && host().pid > 0) kill(host().pid, SIGCONT);
        peerproc::collect(hosts_, 20);
        if (HasFailure()) std::printf("host log:\n%s\n", logText().c_str());
        std::filesystem::remove(log_);
    }

    std::string logText() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    peerproc::Peer& host() { return hosts_[0]; }
    uint16_t port() const { return ad_.tcpPort; }

    /// A raw client that joins and takes a seat with its new-player message; it keeps itself
    /// alive while it waits. Its seat is confirmed by the master's answer to 109.
    std::unique_ptr<RawPeer> seated(const std::string& id, int expectedSeat) {
        auto p = std::make_unique<RawPeer>(port());
        p->keepAliveEvery(Ms(500));
        if (!p->join(id)) return nullptr;
        p->sendFrame(FrameType::Message, "10#1#" + id + ";");
        p->sendFrame(FrameType::Message, "109#1;");
        return hears(*p, "209#" + std::to_string(expectedSeat) + ";") ? std::move(p) : nullptr;
    }

    /// Ends the host and gives its FINAL line.
    std::string finish() {
        kill(host().pid, SIGCONT);
        peerproc::collect(hosts_, 20);
        EXPECT_TRUE(WIFEXITED(host().status) && WEXITSTATUS(host().status) == 0) << host().text;
        return peerproc::line(host(), "FINAL");
    }

    std::string room_;
    std::filesystem::path log_;
    lan::LanConfig config_;
    lan::RoomAd ad_;
    std::vector<peerproc::Peer> hosts_;
};

// A client whose cable is pulled sends nothing more, not even a FIN: the master takes it as gone
// within ten seconds, frees its seat and tells the others.
TEST_F(HostileRoom, AClientThatFallsSilentIsGoneWithinTenSeconds) {
    auto ann = seated("ann-1", 1);
    ASSERT_TRUE(ann);
    auto bob = seated("bob-1", 2);
    ASSERT_TRUE(bob);
    EXPECT_EQ(ann->readMessage(), "10#1#bob-1;") << "the master relays the arrival";
    bob->keepAliveEvery(Ms(0));  // from here on not a byte
    const Clock::time_point quietFrom = Clock::now();
    const std::optional<std::string> heard = ann->readMessage(Ms(15000));
    const double detected = secondsSince(quietFrom);
    EXPECT_EQ(heard, "508#2;") << "after " << detected << " s";
    EXPECT_LT(detected, 10.0);
    std::printf("silent client taken as gone after %.1f s\n", detected);
    EXPECT_NE(finish().find("players=2 "), std::string::npos);
}

// A connection takes a seat with its new-player message only. One that never announces itself
// and then leaves changes no seat: the seated player keeps its seat and hears of no departure.
TEST_F(HostileRoom, APeerThatNeverAnnouncesItselfTakesNoSeat) {
    const struct {
        const char* name;
        std::string says;
        std::string answer;  // what the master answers it, "" for nothing
    } cases[] = {
        {"a count request", "100#1;", "200#1;"},
        {"a seat request", "109#1;", "209#-1;"},
        {"a new-player message without a name", "10#1;", ""},
        {"an unknown code", "777#1;", ""},
    };
    for (const auto& c : cases) {
        RawPeer ghost(port());
        ASSERT_TRUE(ghost.join(std::string("ghost-") + std::to_string(&c - cases))) << c.name;
        ghost.sendFrame(FrameType::Message, c.says);
        if (!c.answer.empty()) {
            EXPECT_EQ(ghost.readMessage(), c.answer) << c.name;
        }
        auto ann = seated("ann-" + std::to_string(&c - cases), 1);
        ASSERT_TRUE(ann) << c.name;
        ghost.close();
        ann->sendFrame(FrameType::Message, "109#1;");
        EXPECT_EQ(ann->readMessage(), "209#1;") << c.name << ": no departure, the seat stays";
        ann->close();  // the seated one leaves: seat 1 is free again for the next case
        ASSERT_TRUE(eventually([&] {
            RawPeer probe(port());
            probe.join("probe-" + std::to_string(&c - cases));
            probe.sendFrame(FrameType::Message, "100#1;");
            return probe.readMessage() == "200#1;";
        })) << c.name;
    }
    EXPECT_NE(finish().find("players=1 "), std::string::npos);
}

// The master passes on only what the sender may send: a ready message for another device's seat,
// or pause and resume from a connection without a seat, reach nobody.
TEST_F(HostileRoom, ForgedReadyPauseAndResumeAreNotRelayed) {
    auto ann = seated("ann-1", 1);
    ASSERT_TRUE(ann);
    auto bob = seated("bob-1", 2);
    ASSERT_TRUE(bob);
    ASSERT_EQ(ann->readMessage(), "10#1#bob-1;");
    RawPeer ghost(port());
    ghost.keepAliveEvery(Ms(500));
    ASSERT_TRUE(ghost.join("ghost-1"));
    const struct {
        const char* name;
        RawPeer* from;
        std::string says;
    } cases[] = {
        {"ready for another device's seat", bob.get(), "511#1;"},
        {"ready for the master's seat", bob.get(), "510#1;"},
        {"ready without a seat", &ghost, "512#1;"},
        {"pause without a seat", &ghost, "502#1;"},
        {"resume without a seat", &ghost, "503#1;"},
    };
    for (const auto& c : cases) {
        c.from->sendFrame(FrameType::Message, c.says + "100#1;");
        EXPECT_TRUE(hears(*c.from, "200#3;")) << c.name << ": handled";
        bob->sendFrame(FrameType::Message, "512#1;");
        EXPECT_EQ(ann->readMessage(), "512#1;") << c.name << ": the next thing heard is bob's own ready";
    }
}

// Text from a peer cannot forge lines of the master's log: newlines and terminal escapes in a
// device name or a message are written escaped inside the line that quotes them.
TEST_F(HostileRoom, TextFromPeersCannotForgeLogLines) {
    RawPeer p(port());
    p.sendFrame(FrameType::Hello, "forger-1\nDevice\nDC: 1\x1b[2J");
    ASSERT_EQ(p.readFrame()->type, FrameType::Welcome);
    p.sendFrame(FrameType::Message, "777#1\nDC: 2\r;");
    p.sendFrame(FrameType::Message, "100#1;");
    ASSERT_TRUE(hears(p, "200#1;"));
    finish();
    const std::string log = logText();
    EXPECT_NE(log.find("new player: forger-1 | Device\\nDC: 1\\x1b[2J\n"), std::string::npos) << log;
    EXPECT_NE(log.find("RECEIVE: 777#1\\nDC: 2\\r; | forger-1\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nDC: "), std::string::npos) << "no line of its own";
    for (char ch : log) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << static_cast<int>(ch);
}

// One peer floods the master as fast as it can. The honest client still gets every answer in
// time, the master reads the flood no faster than a fair share, logs it once, drops the peer
// when it keeps on, and frees its seat: the others hear of the departure.
TEST_F(HostileRoom, AFloodingPeerIsReadSlowerThenDroppedAndTheOthersLoseNothing) {
    auto ann = seated("ann-1", 1);
    ASSERT_TRUE(ann);
    std::string full;
    while (full.size() + 6 <= lan::kMaxFramePayload) full += "777#1;";
    const struct {
        const char* name;
        std::string frame;
    } cases[] = {
        {"a message a frame", lan::encodeFrame(FrameType::Message, "777#1;")},
        {"full frames of messages", lan::encodeFrame(FrameType::Message, full)},
        {"messages the master relays", lan::encodeFrame(FrameType::Message, "502#1;")},
    };
    for (const auto& c : cases) {
        const std::string id = "flood-" + std::to_string(&c - cases);
        auto flooder = seated(id, 2);
        ASSERT_TRUE(flooder) << c.name;
        std::string chunk;
        while (chunk.size() < 65536) chunk += c.frame;
        std::atomic<bool> stop{false};
        size_t sent = 0;
        const Clock::time_point start = Clock::now();
        std::thread flood([&] { sent = flooder->flood(chunk, Ms(20000), size_t{512} << 20, stop); });

        int answers = 0;
        double slowest = 0;
        for (int k = 0; k < 50; ++k) {
            const Clock::time_point asked = Clock::now();
            ann->sendFrame(FrameType::Message, "109#1;");
            if (hears(*ann, "209#1;", Ms(2000))) ++answers;
            slowest = std::max(slowest, secondsSince(asked));
            std::this_thread::sleep_for(Ms(20));
        }
        const bool departed = hears(*ann, "508#2;", Ms(15000));
        const double droppedAfter = secondsSince(start);
        stop = true;
        flood.join();
        EXPECT_EQ(answers, 50) << c.name;
        EXPECT_LT(slowest, 1.0) << c.name;
        EXPECT_TRUE(departed) << c.name << ": the flooder is dropped and its seat freed";
        EXPECT_TRUE(flooder->waitClosed(Ms(1000))) << c.name;
        std::printf("%s: %d of 50 answers (slowest %.2f s), flooder sent %zu bytes, dropped after %.1f s\n", c.name,
                    answers, slowest, sent, droppedAfter);
    }
    EXPECT_NE(finish().find("players=2 "), std::string::npos);
    const std::string log = logText();
    for (int i = 0; i < 3; ++i) {
        const std::string id = "flood-" + std::to_string(i);
        EXPECT_EQ(countLines(log, "LAN: " + id + " sends faster than its share"), 1) << id;
        EXPECT_LT(countLines(log, " | " + id + "\n"), 20000) << id << ": messages read from it";
    }
    EXPECT_EQ(countLines(log, "callback queue full"), 0);
    std::printf("log lines: %d\n", countLines(log, "\n"));
}

// Connections that never say hello hold only a few places: past the cap the oldest is closed at
// once, not when its hello is overdue, and a device that says hello still gets in.
TEST_F(HostileRoom, ConnectionsWaitingForTheirHelloAreCapped) {
    std::vector<std::unique_ptr<RawPeer>> mute;
    for (int i = 0; i < 24; ++i) mute.push_back(std::make_unique<RawPeer>(port()));
    const Clock::time_point opened = Clock::now();
    std::this_thread::sleep_for(Ms(1000));
    int closed = 0;
    for (auto& m : mute) closed += m->waitClosed(Ms(20)) ? 1 : 0;
    EXPECT_GE(closed, 16) << "after " << secondsSince(opened) << " s";
    EXPECT_TRUE(seated("ann-1", 1));
}

// A welcomed peer cannot hold its connection with a frame it never finishes, whether it then
// says nothing or sends one byte of it a second to look alive.
TEST_F(HostileRoom, AFrameLeftUnfinishedCostsThePeerItsPlace) {
    auto half = seated("half-1", 1);
    auto drip = seated("drip-1", 2);
    ASSERT_TRUE(half && drip);
    const std::string frame = lan::encodeFrame(FrameType::Message, std::string(200, '7'));
    half->keepAliveEvery(Ms(0));
    drip->keepAliveEvery(Ms(0));
    half->sendBytes(frame.substr(0, 20));
    drip->sendBytes(frame.substr(0, 20));
    const Clock::time_point start = Clock::now();
    double halfGone = 0;
    double dripGone = 0;
    for (size_t at = 20; at < frame.size() && secondsSince(start) < 20 && (halfGone == 0 || dripGone == 0); ++at) {
        drip->sendBytes(frame.substr(at, 1));
        if (halfGone == 0 && half->waitClosed(Ms(500))) halfGone = secondsSince(start);
        if (dripGone == 0 && drip->waitClosed(Ms(500))) dripGone = secondsSince(start);
    }
    EXPECT_GT(halfGone, 0) << "half a frame, then silence";
    EXPECT_LT(halfGone, 10);
    EXPECT_GT(dripGone, 0) << "a byte a second";
    EXPECT_LT(dripGone, 10);
    std::printf("half frame dropped after %.1f s, dripped frame after %.1f s\n", halfGone, dripGone);
}

// At the process's descriptor limit a waiting connection cannot be accepted: the master waits
// before it tries again instead of spinning a core, says so once, and takes the connection in
// once a descriptor is free.
TEST_F(HostileRoom, AcceptAtTheDescriptorLimitBacksOff) {
    auto ann = seated("ann-1", 1);
    ASSERT_TRUE(ann);
    rlimit before{};
    ASSERT_EQ(prlimit(host().pid, RLIMIT_NOFILE, nullptr, &before), 0);
    rlimit low = before;
    low.rlim_cur = static_cast<rlim_t>(lowestFreeDescriptor(host().pid));
    ASSERT_EQ(prlimit(host().pid, RLIMIT_NOFILE, &low, nullptr), 0);
    RawPeer late(port());  // the kernel completes it; the master cannot take it
    late.sendFrame(FrameType::Hello, "late-1\nraw");
    std::this_thread::sleep_for(Ms(300));
    const double cpuFrom = cpuSeconds(host().pid);
    const Clock::time_point from = Clock::now();
    for (int i = 0; i < 20; ++i) {
        ann->readFrame(Ms(100));  // stays alive meanwhile
    }
    const double busy = (cpuSeconds(host().pid) - cpuFrom) / secondsSince(from);
    EXPECT_LT(busy, 0.25) << "share of a core used while the connection waits";
    std::printf("master busy %.0f%% of a core while it cannot accept\n", busy * 100);
    ASSERT_EQ(prlimit(host().pid, RLIMIT_NOFILE, &before, nullptr), 0);
    const auto welcome = late.readFrame(Ms(5000));
    EXPECT_TRUE(welcome && welcome->type == FrameType::Welcome) << "taken in once a descriptor is free";
    finish();
    EXPECT_EQ(countLines(logText(), "LAN: cannot accept"), 1);
}

// A master that stops dead (a sleeping laptop) is taken as gone by its clients within ten
// seconds: the room is lost for them.
TEST_F(HostileRoom, AMasterThatFallsSilentIsGoneWithinTenSeconds) {
    Recorder events;
    lan::LanConfig config = lan::LanConfig{};  // the silence limit a player gets
    config.discoveryAddress = config_.discoveryAddress;
    config.discoveryPort = config_.discoveryPort;
    config.localPlay = true;
    lan::LanService client(config, events);
    client.startRoomDiscovery();
    ASSERT_TRUE(eventually([&] { return client.getRoomCount() > 0; }));
    client.joinRoom(ad_.roomId, room_);
    ASSERT_TRUE(events.waitFor("connecting 1"));
    client.sendMessage("10#1#Cy;");
    client.sendMessage("109#1;");
    ASSERT_TRUE(events.waitFor("msg " + ad_.roomId + " 209#1;"));

    ASSERT_EQ(kill(host().pid, SIGSTOP), 0);
    const Clock::time_point quietFrom = Clock::now();
    const bool gone = eventually([&] { return events.count("dc 0") > 0; });
    const double detected = secondsSince(quietFrom);
    kill(host().pid, SIGCONT);
    EXPECT_TRUE(gone);
    EXPECT_LT(detected, 10.0);
    std::printf("silent master taken as gone after %.1f s\n", detected);
    EXPECT_FALSE(client.isConnectedToRoom());
}

}  // namespace
