// Three processes on loopback, each the real lobby over the desktop LAN service: a master creates
// a room, two clients find it and join, all see the same seats and names, and the master's Go
// starts the match on every device.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "tests/lan/LanTestSupport.h"
#include "tests/net/PeerProcess.h"

namespace {

TEST(LobbyLoopback, AMasterAndTwoClientsGatherAndStartTogether) {
    const std::string room = "R" + std::to_string(getpid() % 100000);
    const std::vector<std::string> env = {"TABULA_LAN_LOCAL=1",
                                          "TABULA_LAN_PORT=" + std::to_string(lantest::freeUdpPort())};
    std::vector<peerproc::Peer> devices;
    devices.push_back(peerproc::spawnPeer(LOBBY_PEER_PATH, {"master", room, "Mira", "3"}, env));
    devices.push_back(peerproc::spawnPeer(LOBBY_PEER_PATH, {"client", room, "Ann"}, env));
    devices.push_back(peerproc::spawnPeer(LOBBY_PEER_PATH, {"client", room, "Bob"}, env));
    for (const auto& p : devices) ASSERT_GT(p.pid, 0);
    peerproc::collect(devices, 90);

    const char* names[] = {"master", "first client", "second client"};
    std::set<std::string> seats;
    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const auto& p = devices[i];
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.text;
        EXPECT_EQ(peerproc::line(p, "MATCH"), peerproc::line(devices[0], "MATCH"));
        EXPECT_EQ(peerproc::line(p, "SEATS"), peerproc::line(devices[0], "SEATS"));
        seats.insert(peerproc::line(p, "IDX"));
    }
    const std::string match = peerproc::line(devices[0], "MATCH");
    EXPECT_NE(match.find("players=3 "), std::string::npos) << match;
    EXPECT_NE(match.find("types=1110 started=1"), std::string::npos) << match;
    const std::string shown = peerproc::line(devices[0], "SEATS");
    EXPECT_TRUE(shown == "Mira,Ann,Bob,-" || shown == "Mira,Bob,Ann,-") << shown;
    EXPECT_EQ(seats, (std::set<std::string>{"0", "1", "2"})) << "one seat each";
}

}  // namespace
