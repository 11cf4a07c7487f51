#pragma once
// A small LAN inside the machine for one test: a network namespace per device, each with loopback
// and one link "lan0" on a private /24 made for the test, joined by a bridge in a namespace of its
// own, or by a VDE switch with a wire filter (delay, loss) on every link. Nothing of it is in the
// machine's own namespace but the VDE processes and their sockets in a temporary folder. All of it
// goes when the lab is destroyed, and a lab left by a test process that died is swept away by the
// next one.
#include <sys/types.h>

#include <string>
#include <vector>

namespace netlab {

struct Wire {
    int delayMs = 0;
    int lossPercent = 0;
};

/// Why no lab can be built here ("" when one can): not root, or no `ip netns`.
std::string whyNoLab();
/// Why no VDE lab can be built here ("" when one can): vde_switch, wirefilter or /dev/net/tun missing.
std::string whyNoVde();
/// Why no link can be cut here ("" when one can): nft missing.
std::string whyNoCut();

/// Runs a program found on the path (or in the sbin folders), waits for it; its exit code, or -1.
/// Its output goes to `out` when given.
int run(const std::vector<std::string>& argv, std::string* out = nullptr);
/// The full path of a program, "" when there is none.
std::string findProgram(const std::string& name);

class Lab {
public:
    /// `devices` namespaces; with `vde`, a VDE switch and a wire filter on each link instead of a bridge.
    Lab(int devices, bool vde = false, Wire wire = {});
    ~Lab();
    Lab(const Lab&) = delete;
    Lab& operator=(const Lab&) = delete;

    /// "" once the lab stands, else what failed.
    const std::string& error() const { return error_; }
    const std::string& ns(int device) const { return names_[static_cast<size_t>(device)]; }
    std::string address(int device) const;
    std::string broadcast() const;
    /// Drops everything in and out of the device's link by an nftables rule in its namespace.
    bool cut(int device);
    /// The command line that runs `argv` inside the device's namespace.
    std::vector<std::string> inside(int device, const std::vector<std::string>& argv) const;

private:
    bool step(const std::vector<std::string>& argv);
    bool buildBridge();
    bool buildVde(Wire wire);
    pid_t startHelper(const std::vector<std::string>& argv);

    std::string prefix_;
    std::vector<std::string> names_;
    std::string hub_;     // the bridge's namespace
    std::string folder_;  // the VDE sockets
    std::vector<pid_t> helpers_;
    int helperInput_ = -1;  // their stdin: the switches end with it if this process dies
    int helperRead_ = -1;
    std::string error_;
};

}  // namespace netlab
