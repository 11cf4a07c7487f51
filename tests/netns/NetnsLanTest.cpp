// Four devices on a LAN of their own inside the machine, each the real game in its own network
// namespace finding rooms by the subnet's broadcast address: a room is found, joined by three
// devices and played to the end on the same board; a client whose link a firewall rule cuts
// mid-match is found gone within ten seconds and the others play on; and over links with delay
// and loss a whole match still ends the same on every device. As root only (skipped elsewhere,
// unless TABULA_REQUIRE_NETNS is set).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/net/PeerProcess.h"
#include "tests/netns/NetLab.h"

namespace {

using peerproc::Peer;

constexpr int kDevices = 4;
const char* const kNames[kDevices] = {"Ana", "Bo", "Cy", "Di"};

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool hasLine(const Peer& p, const std::string& start) {
    return p.text.rfind(start, 0) == 0 || p.text.find("\n" + start) != std::string::npos;
}

// Every "H turn hash" line of a device.
std::map<int, std::string> handOvers(const Peer& p) {
    std::map<int, std::string> out;
    std::istringstream in(p.text);
    for (std::string tag; in >> tag;) {
        std::string rest;
        std::getline(in, rest);
        if (tag != "H") continue;
        std::istringstream fields(rest);
        int turn = 0;
        std::string hash;
        if (fields >> turn >> hash) out[turn] = hash;
    }
    return out;
}

class NetnsLan : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why = netlab::whyNoLab();
        if (why.empty() && needsVde_) why = netlab::whyNoVde();
        if (why.empty() && needsCut_) why = netlab::whyNoCut();
        if (!why.empty()) {
            if (std::getenv("TABULA_REQUIRE_NETNS")) FAIL() << "a namespace LAN is required here: " << why;
            GTEST_SKIP() << "no LAN inside this machine: " << why;
        }
        // The devices take their network from the lab only.
        for (const char* v : {"TABULA_LAN_LOCAL", "TABULA_LAN_BROADCAST", "TABULA_LAN_PORT"}) ::unsetenv(v);
    }

    void TearDown() override {
        for (Peer& p : devices_) {
            if (p.pid > 0 && p.status == -1) {
                ::kill(p.pid, SIGKILL);
                ::waitpid(p.pid, &p.status, 0);
            }
        }
    }

    // The master in the first namespace, a client in each other.
    void startRoom(const netlab::Lab& lab, int seed) {
        const std::vector<std::string> env = {"TABULA_LAN_BROADCAST=" + lab.broadcast()};
        const std::string room = "Den" + std::to_string(seed);
        for (int i = 0; i < kDevices; ++i) {
            std::vector<std::string> args = {LAN_PLAYER_PATH, i == 0 ? "master" : "client", room, kNames[i]};
            if (i == 0) args.push_back(std::to_string(kDevices));
            args.push_back(std::to_string(seed * 10 + i));
            const std::vector<std::string> line = lab.inside(i, args);
            devices_.push_back(
                peerproc::spawnPeer(line[0], std::vector<std::string>(line.begin() + 1, line.end()), env));
            ASSERT_GT(devices_.back().pid, 0);
        }
    }

    // Every device in `finishers` ended with the same winner and board; every hand-over seen by more
    // than one device has the same hash on each, but those a device cut off saw after `cutAfter`.
    void expectSameEnd(const std::vector<int>& finishers, int cutOff = -1, int cutAfter = 0) {
        for (int i = 0; i < kDevices; ++i) {
            const Peer& p = devices_[static_cast<size_t>(i)];
            EXPECT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << kNames[i] << ":\n" << p.text;
        }
        const std::string end = peerproc::line(devices_[static_cast<size_t>(finishers[0])], "END");
        ASSERT_FALSE(end.empty()) << devices_[static_cast<size_t>(finishers[0])].text;
        for (int i : finishers) EXPECT_EQ(peerproc::line(devices_[static_cast<size_t>(i)], "END"), end) << kNames[i];
        const auto reference = handOvers(devices_[static_cast<size_t>(finishers[0])]);
        EXPECT_GT(reference.size(), 20u);
        for (int i = 0; i < kDevices; ++i) {
            int differ = 0;
            for (const auto& [turn, hash] : handOvers(devices_[static_cast<size_t>(i)])) {
                if (i == cutOff && turn > cutAfter) break;  // alone on its side of the cut
                const auto it = reference.find(turn);
                if (it != reference.end() && it->second != hash && differ++ == 0)
                    ADD_FAILURE() << kNames[i] << " differs at hand-over " << turn;
            }
        }
        std::printf("%s: %zu hand-overs, winner and board %s\n", kNames[finishers[0]], reference.size(), end.c_str());
    }

    bool needsVde_ = false;
    bool needsCut_ = false;
    std::vector<Peer> devices_;
};

TEST_F(NetnsLan, ARoomFoundByBroadcastIsPlayedToTheSameEndOnEveryDevice) {
    netlab::Lab lab(kDevices);
    ASSERT_EQ(lab.error(), "");
    startRoom(lab, 1);
    peerproc::collect(devices_, 300);
    expectSameEnd({0, 1, 2, 3});
}

class NetnsLanCut : public NetnsLan {
protected:
    NetnsLanCut() { needsCut_ = true; }
};

// Relies on the service's keepalive: a cut link sends no FIN, only silence.
TEST_F(NetnsLanCut, AClientCutOffMidMatchIsGoneWithinTenSecondsAndTheOthersPlayOn) {
    netlab::Lab lab(kDevices);
    ASSERT_EQ(lab.error(), "");
    startRoom(lab, 2);
    const int victim = 3, cutAfter = 15;
    const std::string mark = "H " + std::to_string(cutAfter) + " ";
    ASSERT_TRUE(peerproc::readUntil(devices_, [&] { return hasLine(devices_[0], mark); }, 200)) << devices_[0].text;
    const long long cutAt = nowMs();
    ASSERT_TRUE(lab.cut(victim)) << lab.error();
    peerproc::collect(devices_, 300);

    const std::string seat = peerproc::line(devices_[victim], "IDX");
    ASSERT_FALSE(seat.empty()) << devices_[victim].text;
    for (int i = 0; i < victim; ++i) {
        const std::string left = peerproc::line(devices_[static_cast<size_t>(i)], "LEFT " + seat);
        ASSERT_FALSE(left.empty()) << kNames[i] << " never saw seat " << seat << " go:\n" << devices_[i].text;
        const long long after = std::atoll(left.c_str()) - cutAt;
        EXPECT_LT(after, 10000) << kNames[i];
        std::printf("%s saw the cut seat go after %lld ms\n", kNames[i], after);
    }
    const std::string lost = peerproc::line(devices_[victim], "LOST");
    ASSERT_FALSE(lost.empty()) << devices_[victim].text;
    EXPECT_LT(std::atoll(lost.c_str()) - cutAt, 10000) << "the cut device itself";
    std::printf("%s, cut off, saw the room go after %lld ms\n", kNames[victim], std::atoll(lost.c_str()) - cutAt);
    expectSameEnd({0, 1, 2}, victim, cutAfter);
}

class NetnsLanVde : public NetnsLan {
protected:
    NetnsLanVde() { needsVde_ = true; }
};

TEST_F(NetnsLanVde, OverLinksWithDelayAndLossAMatchStillEndsTheSameEverywhere) {
    netlab::Lab lab(kDevices, true, {.delayMs = 5, .lossPercent = 1});
    ASSERT_EQ(lab.error(), "");
    startRoom(lab, 3);
    peerproc::collect(devices_, 400);
    expectSameEnd({0, 1, 2, 3});
}

}  // namespace
