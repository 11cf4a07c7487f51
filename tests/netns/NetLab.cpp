/*
 * Builds a small LAN by running ip, nft and the VDE programs as child processes, and takes it down
 * again. spawn starts a child; run waits for it and collects its output; Lab::step turns a failing
 * command into the text in error_. The Lab constructor stops at the first failure without
 * throwing, so callers check error() before using the lab, and the destructor still removes
 * whatever was made. Namespaces come first, then the wiring that creates lan0 in each, and only
 * then the addresses.
 */
#include "tests/netns/NetLab.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace netlab {

namespace {

// Every namespace name begins with this and the owner's process id; sweep relies on both to tell
// whose lab it is.
const char* const kPrefix = "tabula-lab-";
const char* const kSubnet = "10.213.7.";

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Starts a program without waiting and returns its pid, or -1 when it is not found or cannot be
// started. A negative input or output means /dev/null; output takes both stdout and stderr. The
// caller must reap the child.
pid_t spawn(const std::vector<std::string>& argv, int input, int output) {
    const std::string path = findProgram(argv[0]);
    if (path.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // posix_spawn wants writable char pointers ended by a null. They point into this copy, which
    // therefore has to live until the call is done.
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& a : copy) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Namespaces and folders of labs whose test process is gone.
void sweep() {
    std::string list;
    if (run({"ip", "netns", "list"}, &list) != 0) return;
    std::istringstream in(list);
    for (std::string name; in >> name;) {
        // The listing may put an id such as "(id: 0)" after a name; those words fail the prefix
        // test too.
        if (name.rfind(kPrefix, 0) != 0) continue;
        // atoi stops at the dash after the pid: "tabula-lab-4711-0-d2" gives 4711.
        const pid_t owner = static_cast<pid_t>(std::atoi(name.c_str() + std::strlen(kPrefix)));
        // Signal 0 only asks whether the process exists. An error other than ESRCH, such as EPERM,
        // still means it is alive, so its lab is left alone.
        if (owner > 0 && (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
        run({"ip", "netns", "del", name});
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / (kPrefix + std::to_string(owner)), ec);
    }
}

}  // namespace

std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return exists(name) ? name : "";
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The standard folders come after PATH, so PATH wins, yet ip or nft is found when PATH leaves
    // out sbin.
    dirs += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream in(dirs);
    for (std::string dir; std::getline(in, dir, ':');) {
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    }
    return "";
}

// Output is appended to `out`, not assigned. A child ended by a signal gives -1, like one that
// never started.
int run(const std::vector<std::string>& argv, std::string* out) {
    int fds[2] = {-1, -1};
    if (out && ::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = spawn(argv, -1, out ? fds[1] : -1);
    // The parent's write end must be closed first, or read would never see the end. Reading comes
    // before waitpid because a child with more output than the pipe holds would block and never
    // exit.
    if (out) {
        ::close(fds[1]);
        char buf[4096];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out->append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
    }
    if (pid < 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string whyNoLab() {
    if (::geteuid() != 0) return "network namespaces need root";
    if (findProgram("ip").empty()) return "no ip command (iproute2)";
    // Being root may not be enough, for instance in a container, so a namespace is really added
    // and deleted. The name carries the pid, so sweep can clear it if this process dies in
    // between.
    const std::string probe = kPrefix + std::to_string(::getpid()) + "-probe";
    std::string out;
    if (run({"ip", "netns", "add", probe}, &out) != 0) return "ip netns add failed: " + out;
    run({"ip", "netns", "del", probe});
    return "";
}

std::string whyNoVde() {
    for (const char* p : {"vde_switch", "wirefilter"})
        if (findProgram(p).empty()) return std::string("no ") + p + " (Debian's vde-switch and vde-wirefilter)";
    if (!exists("/dev/net/tun")) return "no /dev/net/tun for the switch's taps";
    return "";
}

std::string whyNoCut() { return findProgram("nft").empty() ? "no nft (Debian's nftables)" : ""; }

Lab::Lab(int devices, bool vde, Wire wire) : prefix_(kPrefix + std::to_string(::getpid()) + "-") {
    sweep();
    static int labs = 0;
    // The counter keeps labs of one process apart: device 2 of the first lab of process 4711 is
    // "tabula-lab-4711-0-d2".
    prefix_ += std::to_string(labs++) + "-";
    // All names are stored before any namespace exists, so the destructor covers a half-built lab;
    // deleting one that was never made just fails, and that result is ignored.
    for (int i = 0; i < devices; ++i) names_.push_back(prefix_ + "d" + std::to_string(i));
    for (const std::string& n : names_) {
        if (!step({"ip", "netns", "add", n}) || !step({"ip", "-n", n, "link", "set", "lo", "up"})) return;
    }
    if (!(vde ? buildVde(wire) : buildBridge())) return;
    for (int i = 0; i < devices; ++i) {
        const std::string& n = names_[static_cast<size_t>(i)];
        if (!step({"ip", "-n", n, "addr", "add", address(i) + "/24", "broadcast", broadcast(), "dev", "lan0"}) ||
            !step({"ip", "-n", n, "link", "set", "lan0", "up"}))
            return;
    }
}

Lab::~Lab() {
    // All helpers are told to stop before any is waited for, so they end side by side, and they
    // are gone before their namespaces and socket folder are removed.
    for (pid_t pid : helpers_) ::kill(pid, SIGTERM);
    for (pid_t pid : helpers_) ::waitpid(pid, nullptr, 0);
    if (helperInput_ >= 0) ::close(helperInput_);
    for (const std::string& n : names_) run({"ip", "netns", "del", n});
    if (!hub_.empty()) run({"ip", "netns", "del", hub_});
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

// Device 0 gets host number 1, so four devices have .1 to .4; .255 is the broadcast address.
std::string Lab::address(int device) const { return kSubnet + std::to_string(device + 1); }
std::string Lab::broadcast() const { return std::string(kSubnet) + "255"; }

// The first element is a full path, so a caller can execute it without a search of its own.
std::vector<std::string> Lab::inside(int device, const std::vector<std::string>& argv) const {
    std::vector<std::string> out = {findProgram("ip"), "netns", "exec", ns(device)};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

bool Lab::step(const std::vector<std::string>& argv) {
    std::string out;
    if (run(argv, &out) == 0) return true;
    std::string line;
    for (const std::string& a : argv) line += a + " ";
    error_ = line + "failed: " + out;
    return false;
}

bool Lab::buildBridge() {
    // Set before the namespace is added, so that the destructor removes it even if a later step
    // fails.
    hub_ = prefix_ + "hub";
    if (!step({"ip", "netns", "add", hub_}) || !step({"ip", "-n", hub_, "link", "add", "br0", "type", "bridge"}) ||
        !step({"ip", "-n", hub_, "link", "set", "br0", "up"}))
        return false;
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string port = "p" + std::to_string(i);
        // The lan0 end is created directly in the device's namespace, so the equal names never
        // meet.
        if (!step({"ip", "-n", hub_, "link", "add", port, "type", "veth", "peer", "name", "lan0", "netns", names_[i]}) ||
            !step({"ip", "-n", hub_, "link", "set", port, "master", "br0", "up"}))
            return false;
    }
    return true;
}

// All helpers share one stdin pipe to which nothing is written. Its write end is close-on-exec, so
// no child inherits it, and the helpers see end of input as soon as this process dies.
pid_t Lab::startHelper(const std::vector<std::string>& argv) {
    if (helperInput_ < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
        helperInput_ = fds[1];
        helperRead_ = fds[0];
    }
    const pid_t pid = spawn(argv, helperRead_, -1);
    if (pid > 0) helpers_.push_back(pid);
    return pid;
}

bool Lab::buildVde(Wire wire) {
    folder_ = (std::filesystem::temp_directory_path() / (prefix_ + "vde")).string();
    std::filesystem::create_directories(folder_);
    // Polls for about two seconds at most (100 times 20 ms). A started process is not yet a
    // listening one; its "ctl" entry shows that others can connect.
    auto ready = [](const std::string& path) {
        for (int i = 0; i < 100 && !exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return exists(path);
    };
    const std::string hub = folder_ + "/hub";
    if (startHelper({"vde_switch", "-s", hub}) < 0 || !ready(hub + "/ctl")) {
        error_ = "the VDE hub switch did not start";
        return false;
    }
    for (size_t i = 0; i < names_.size(); ++i) {
        // Each device's own switch holds its tap "lan0" in its namespace; a wire filter joins it to the hub.
        const std::string sw = folder_ + "/d" + std::to_string(i);
        if (startHelper(inside(static_cast<int>(i), {findProgram("vde_switch"), "-s", sw, "-t", "lan0"})) < 0 ||
            !ready(sw + "/ctl")) {
            error_ = "the VDE switch of device " + std::to_string(i) + " did not start";
            return false;
        }
        // Delay and loss apply per link, and a frame between two devices crosses two links: with 5
        // ms and 1 percent it takes about 10 ms more and is lost about 2 percent of the time.
        if (startHelper({"wirefilter", "-v", sw + ":" + hub, "-d", std::to_string(wire.delayMs), "-l",
                         std::to_string(wire.lossPercent)}) < 0) {
            error_ = "the wire filter of device " + std::to_string(i) + " did not start";
            return false;
        }
        // The tap may appear later than the socket. Running out of tries is not reported here; the
        // constructor's address step then fails and sets error_.
        for (int t = 0; t < 100 && run({"ip", "-n", names_[i], "link", "show", "lan0"}) != 0; ++t)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Lab::cut(int device) {
    const std::string t = "tabula_cut";
    // The table must exist before its chains, and the chains before their rules. No shell is
    // involved, so braces and semicolons need no quoting. Matching on lan0 leaves loopback
    // working, and the cut lasts as long as the namespace.
    return step(inside(device, {"nft", "add", "table", "inet", t})) &&
           step(inside(device, {"nft", "add chain inet " + t + " in { type filter hook input priority 0 ; }"})) &&
           step(inside(device, {"nft", "add chain inet " + t + " out { type filter hook output priority 0 ; }"})) &&
           step(inside(device, {"nft", "add", "rule", "inet", t, "in", "iifname", "lan0", "drop"})) &&
           step(inside(device, {"nft", "add", "rule", "inet", t, "out", "oifname", "lan0", "drop"}));
}

}  // namespace netlab
