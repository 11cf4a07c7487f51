/*
 * Runs child programs with their stdin and stdout on pipes and gathers what they print into
 * Peer::text. A Peer carries all the state: spawnPeer fills in its pid and pipe ends, waitForLine
 * and readUntil append output under a deadline, and an `out` of -1 means there is nothing more to
 * read. collect comes last, because it closes stdin and reaps the processes; `status` holds an
 * exit status only after it.
 */
#include "tests/net/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

extern char** environ;

namespace peerproc {

Peer spawnPeer(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Peer p;
    int fds[2];
    int input[2];
    if (pipe(fds) != 0) return p;
    // O_CLOEXEC keeps the write end of this pipe out of every child. A child holding a copy would
    // keep the stdin open after collect closes it, and a peer reading to the end would not finish.
    if (pipe2(input, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return p;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    std::vector<char*> argv;
    std::string path = program;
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
    // The parent must drop its copy of the write end, or reading stdout would never reach end of
    // file.
    close(fds[1]);
    close(input[0]);
    p.out = fds[0];
    p.in = input[1];
    return p;
}

bool waitForLine(Peer& peer, const std::string& tag, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto found = [&] {
        // The tag counts only at the start of a line and followed by a space or newline. If the
        // text ends right after the tag, the search waits for more output, since the word may go
        // on.
        for (size_t at = 0; (at = peer.text.find(tag, at)) != std::string::npos; at += tag.size()) {
            const size_t after = at + tag.size();
            if ((at == 0 || peer.text[at - 1] == '\n') && after < peer.text.size() &&
                (peer.text[after] == ' ' || peer.text[after] == '\n'))
                return true;
        }
        return false;
    };
    while (!found()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{peer.out, POLLIN, 0};
        if (peer.out < 0 || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(peer.out, buf, sizeof buf);
        if (n <= 0) return found();
        peer.text.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// poll gets the time left, not the full time, so steady output can't extend the deadline. Peers at
// end of file drop out of the next round.
bool readUntil(std::vector<Peer>& peers, const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        std::vector<pollfd> fds;
        std::vector<Peer*> owners;
        for (Peer& p : peers) {
            if (p.out >= 0) {
                fds.push_back({p.out, POLLIN, 0});
                owners.push_back(&p);
            }
        }
        if (fds.empty()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) return false;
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
    return true;
}

void collect(std::vector<Peer>& peers, int seconds) {
    for (Peer& p : peers) {
        if (p.in >= 0) close(p.in);
        p.in = -1;
    }
    // With `done` always false, a true result means every peer has closed its output.
    if (!readUntil(peers, [] { return false; }, seconds)) {
        for (Peer& p : peers) {
            if (p.pid > 0) kill(p.pid, SIGKILL);
        }
    }
    for (Peer& p : peers) {
        if (p.out >= 0) close(p.out);
        if (p.pid > 0) waitpid(p.pid, &p.status, 0);
    }
}

std::string line(const Peer& p, const std::string& tag) {
    const size_t at = p.text.find(tag + " ");
    if (at == std::string::npos) return "";
    const size_t start = at + tag.size() + 1;
    return p.text.substr(start, p.text.find('\n', start) - start);
}

}  // namespace peerproc
