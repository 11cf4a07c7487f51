// Three processes on one machine, each a device driven only through NearbyVar and the desktop
// service: one creates a room, two find and join it, they exchange the join, count, seat and
// name messages, the match starts, one leaves, and the others see it. Loopback only.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/lan/LanTestSupport.h"
#include "tests/net/PeerProcess.h"

namespace {

using peerproc::Peer;
using peerproc::line;

TEST(LanProcessTest, ThreeProcessesShareOneRoom) {
    const std::string room = "Room-" + std::to_string(getpid());
    const std::vector<std::string> env = {"TABULA_LAN_LOCAL=1",
                                          "TABULA_LAN_PORT=" + std::to_string(lantest::freeUdpPort())};
    std::vector<Peer> peers;
    peers.push_back(peerproc::spawnPeer(LAN_PEER_PATH, {"master", room, "Mira", "3"}, env));
    peers.push_back(peerproc::spawnPeer(LAN_PEER_PATH, {"client", room, "Ann Lee"}, env));
    peers.push_back(peerproc::spawnPeer(LAN_PEER_PATH, {"client", room, "Bob", "leave"}, env));
    for (const Peer& p : peers) ASSERT_GT(p.pid, 0);
    peerproc::collect(peers, 60);

    const char* names[] = {"master", "client", "leaving client"};
    for (size_t i = 0; i < peers.size(); ++i) {
        EXPECT_TRUE(WIFEXITED(peers[i].status) && WEXITSTATUS(peers[i].status) == 0)
            << names[i] << " failed:\n" << peers[i].text;
    }
    const std::string started = line(peers[0], "STARTED");
    ASSERT_FALSE(started.empty()) << peers[0].text;
    EXPECT_NE(started.find("players=3"), std::string::npos) << started;
    EXPECT_NE(started.find("Mira"), std::string::npos) << started;
    EXPECT_NE(started.find("Ann_Lee"), std::string::npos) << "spaces arrive as '_': " << started;
    EXPECT_NE(started.find("types=1110 started=1"), std::string::npos) << started;
    EXPECT_EQ(line(peers[1], "STARTED"), started) << "client";
    EXPECT_EQ(line(peers[2], "STARTED"), started) << "leaving client";

    // The one that left is no longer in play for the other two; they agree on everything else.
    const std::string leaverSeat = line(peers[2], "IDX");
    ASSERT_TRUE(leaverSeat == "1" || leaverSeat == "2") << peers[2].text;
    std::string expected = started;
    expected[started.find("types=") + 6 + static_cast<size_t>(std::stoi(leaverSeat))] = '0';
    EXPECT_EQ(line(peers[0], "FINAL"), expected) << "master";
    EXPECT_EQ(line(peers[1], "FINAL"), expected) << "client";
}

}  // namespace
