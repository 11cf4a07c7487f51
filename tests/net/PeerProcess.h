#pragma once
// Peers of the multi-process room tests: programs started with their own environment, whose
// standard output the test reads until every one has closed it.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace peerproc {

struct Peer {
    pid_t pid = -1;
    int in = -1;   // write end of its stdin; closing it tells a peer that reads it to finish
    int out = -1;  // read end of its stdout
    std::string text;
    int status = -1;
};

/// Starts `program` with the arguments and the environment plus `env`; pid -1 when it failed.
Peer spawnPeer(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env);
/// Reads the peer's output until a line is "<tag>" or starts with "<tag> ", or `seconds` pass.
bool waitForLine(Peer& peer, const std::string& tag, int seconds);
/// Reads every peer's output until `done` holds or all have closed it (true), or `seconds` pass (false).
bool readUntil(std::vector<Peer>& peers, const std::function<bool()>& done, int seconds);
/// Closes every peer's stdin, reads every peer's output until all have closed it, or kills them
/// after `seconds`; then reaps them.
void collect(std::vector<Peer>& peers, int seconds);
/// The text after "<tag> " on its line, or "".
std::string line(const Peer& p, const std::string& tag);

}  // namespace peerproc
