// A real room master (the game's bridge and message handler over the desktop service, in a
// process of its own) against peers that misbehave: peers that fall silent without a word, and
// a master that does. Loopback only; every wait is bounded.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/lan/LanTestSupport.h"
#include "tests/net/PeerProcess.h"

namespace {

using namespace lantest;
using lan::FrameType;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/// Reads messages until this one arrives (true) or nothing more comes.
bool hears(RawPeer& peer, const std::string& message) {
    while (const auto m = peer.readMessage()) {
        if (*m == message) return true;
    }
    return false;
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
