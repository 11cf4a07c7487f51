// Three processes on one machine, each a device driven only through NearbyVar and the desktop
// service: one creates a room, two find and join it, they exchange the join, count, seat and
// name messages, the match starts, one leaves, and the others see it. Loopback only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/net/LanTestSupport.h"

extern char** environ;

namespace {

struct Peer {
    pid_t pid = -1;
    int out = -1;  // read end of its stdout
    std::string text;
    int status = -1;
};

Peer spawnPeer(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Peer p;
    int fds[2];
    if (pipe(fds) != 0) return p;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    std::string path = LAN_PEER_PATH;
    argv.push_back(path.data());
    std::vector<std::string> argCopy = args;
    for (std::string& a : argCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&p.pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    p.out = fds[0];
    return p;
}

// Reads every peer's output until all have closed it, or kills them after the deadline.
void collect(std::vector<Peer>& peers) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Peer*> owners;
        for (Peer& p : peers) {
            if (p.out >= 0) {
                fds.push_back({p.out, POLLIN, 0});
                owners.push_back(&p);
            }
        }
        if (fds.empty()) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) {
            for (Peer& p : peers) {
                if (p.pid > 0) kill(p.pid, SIGKILL);
            }
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                owners[i]->text.append(buf, static_cast<size_t>(n));
            } else {
                close(owners[i]->out);
                owners[i]->out = -1;
            }
        }
    }
    for (Peer& p : peers) {
        if (p.out >= 0) close(p.out);
        if (p.pid > 0) waitpid(p.pid, &p.status, 0);
    }
}

// The text after "<tag> " on its line, or "".
std::string line(const Peer& p, const std::string& tag) {
    const size_t at = p.text.find(tag + " ");
    if (at == std::string::npos) return "";
    const size_t start = at + tag.size() + 1;
    return p.text.substr(start, p.text.find('\n', start) - start);
}

TEST(LanProcessTest, ThreeProcessesShareOneRoom) {
    const std::string room = "Room-" + std::to_string(getpid());
    const std::vector<std::string> env = {"TABULA_LAN_LOCAL=1",
                                          "TABULA_LAN_PORT=" + std::to_string(lantest::freeUdpPort())};
    std::vector<Peer> peers;
    peers.push_back(spawnPeer({"master", room, "Mira", "3"}, env));
    peers.push_back(spawnPeer({"client", room, "Ann Lee"}, env));
    peers.push_back(spawnPeer({"client", room, "Bob", "leave"}, env));
    for (const Peer& p : peers) ASSERT_GT(p.pid, 0);
    collect(peers);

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
