// The whole game as a player starts it, measured from outside: launch to the first frame, and
// resident memory in the menu and during an offline match between four computer seats. Each
// run is a fresh process on SDL's offscreen driver (software renderer) at 1366x768, on the
// real clock, with scripted taps. Given --baseline, another build of the game runs in turns
// with this one and both are printed side by side.
//
//   taskset -c 2 build/bench/game/bench_game [--runs N] [--launches N] [--baseline PATH]
//
// Launch: fork to the creation of the screenshot of frame 0 (--screenshot at 0 s), seen by
// inotify; that is the first frame drawn and read back, before its PNG is written.
// Memory: /proc/PID/status every 10 ms. Menu: steady = median VmRSS from 8 to 13 s, while the
// intro plays and settles; peak = VmHWM at 13 s, everything since launch. Match: the peak is
// reset (clear_refs) just before Go is tapped; steady = median VmRSS from 24 to 34 s; peak =
// VmHWM at 34 s.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMenuFrom = 8, kMenuTo = 13;
constexpr double kResetPeakAt = 18.3;  // Go is tapped at 18.5
constexpr double kMatchFrom = 24, kMatchTo = 34;

// The way from the menu into a match of four computer seats (taps in window units, y up).
constexpr const char* kFlow =
    "13.0 tap 683 330\n"   // Play
    "14.5 tap 448 433\n"   // New game
    "17.0 tap 318 228\n"   // each sign once: none -> computer
    "17.3 tap 562 228\n"
    "17.6 tap 810 228\n"
    "17.9 tap 1054 228\n"
    "18.5 tap 1290 60\n"   // Go
    "34.2 quit\n";
// The first run's name panel, so the measured runs start from a saved name.
constexpr const char* kFirstRun =
    "13.5 tap 683 388\n"
    "13.7 text Anna\n"
    "13.8 key enter\n"
    "14.0 tap 683 228\n"
    "15.0 quit\n";

struct Game {
    std::string label, binary;
};

struct Figures {
    double launchMs = 0;
    double menuSteady = 0, menuPeak = 0, matchSteady = 0, matchPeak = 0;  // MiB
};

struct Workspace {
    fs::path dir;
    explicit Workspace(const std::string& label) {
        std::string name = label;
        std::replace(name.begin(), name.end(), ' ', '_');
        dir = fs::temp_directory_path() / ("tabula_bench_game_" + std::to_string(getpid()) + "_" + name);
        fs::create_directories(dir);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

pid_t spawn(const Game& game, const fs::path& home, const std::vector<std::string>& args, const fs::path& log) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);  // the window stays a plain surface, as in captures
    setenv("TABULA_LAN_LOCAL", "1", 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    std::vector<char*> argv{const_cast<char*>(game.binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

bool finished(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// VmRSS and VmHWM in KiB; nullopt once the process is gone.
std::optional<std::pair<long, long>> memoryOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    if (!in) return std::nullopt;
    long rss = -1, hwm = -1;
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") in >> rss;
        else if (key == "VmHWM:") in >> hwm;
        else in.ignore(1 << 12, '\n');
    }
    if (rss < 0 || hwm < 0) return std::nullopt;
    return std::make_pair(rss, hwm);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double mib(long kib) { return double(kib) / 1024; }

std::optional<double> launchMs(const Game& game, const Workspace& ws) {
    const fs::path shot = ws.dir / "first.png";
    fs::remove(shot);
    int in = inotify_init1(IN_CLOEXEC);
    if (in < 0 || inotify_add_watch(in, ws.dir.c_str(), IN_CREATE) < 0) {
        std::perror("inotify");
        return std::nullopt;
    }
    const Clock::time_point start = Clock::now();
    pid_t pid = spawn(game, ws.dir / "home", {"--screenshot", shot.string(), "--at", "0"}, ws.dir / "launch.log");
    std::optional<double> ms;
    alignas(inotify_event) char buf[4096];
    pollfd p{in, POLLIN, 0};
    while (!ms && poll(&p, 1, 20000) > 0) {
        const ssize_t n = read(in, buf, sizeof buf);
        for (ssize_t i = 0; i < n;) {
            auto* e = reinterpret_cast<inotify_event*>(buf + i);
            if (e->len && std::strcmp(e->name, "first.png") == 0) ms = seconds(start) * 1000;
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    close(in);
    if (!finished(pid) || !ms) {
        std::fprintf(stderr, "bench_game: %s did not draw its first frame (see %s)\n", game.label.c_str(),
                     (ws.dir / "launch.log").c_str());
        return std::nullopt;
    }
    return ms;
}

bool runScript(const Game& game, const Workspace& ws, const char* script, Figures* out) {
    const fs::path file = ws.dir / "run.script";
    std::ofstream(file) << script;
    const Clock::time_point start = Clock::now();
    pid_t pid = spawn(game, ws.dir / "home", {"--script", file.string(), "--seed", "1"}, ws.dir / "run.log");
    std::vector<double> menu, match;
    bool menuPeakTaken = false, peakReset = false;
    long lastHwm = 0;
    while (auto m = memoryOf(pid)) {
        const double t = seconds(start);
        const auto [rss, hwm] = *m;
        if (rss == 0) break;  // a zombie: the game has ended
        lastHwm = hwm;
        if (t >= kMenuFrom && t < kMenuTo) menu.push_back(mib(rss));
        if (t >= kMatchFrom && t < kMatchTo) match.push_back(mib(rss));
        if (out && !menuPeakTaken && t >= kMenuTo) {
            out->menuPeak = mib(hwm);
            menuPeakTaken = true;
        }
        if (!peakReset && t >= kResetPeakAt) {
            std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
            peakReset = true;
        }
        if (out && t >= kMatchTo) out->matchPeak = mib(hwm);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!finished(pid)) {
        std::fprintf(stderr, "bench_game: %s failed its scripted run (see %s)\n", game.label.c_str(),
                     (ws.dir / "run.log").c_str());
        return false;
    }
    if (!out) return true;
    if (menu.empty() || match.empty() || !menuPeakTaken) {
        std::fprintf(stderr, "bench_game: %s ended before the match was measured\n", game.label.c_str());
        return false;
    }
    if (out->matchPeak == 0) out->matchPeak = mib(lastHwm);
    out->menuSteady = median(menu);
    out->matchSteady = median(match);
    return true;
}

struct Series {
    std::vector<double> launch, menuSteady, menuPeak, matchSteady, matchPeak;
};

std::string cell(const std::vector<double>& v, const char* unit) {
    if (v.empty()) return "-";
    char s[64];
    std::snprintf(s, sizeof s, "%.1f %s (%.1f-%.1f)", median(v), unit, *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return s;
}

void usage() {
    std::fprintf(stderr, "usage: bench_game [--runs N] [--launches N] [--baseline PATH] [--game PATH]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3, launches = 15;
    std::vector<Game> games{{"this build", TABULA_GAME_BINARY}};
    std::optional<std::string> baseline;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        if (a == "--runs") runs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--launches") launches = std::max(0, std::atoi(argv[++i]));
        else if (a == "--baseline") baseline = argv[++i];
        else if (a == "--game") games[0].binary = argv[++i];
        else {
            usage();
            return 2;
        }
    }
    if (baseline) games.insert(games.begin(), Game{"baseline", *baseline});
    signal(SIGPIPE, SIG_IGN);

    std::vector<Series> series(games.size());
    // One data home a game: the first run saves the player's name, the measured runs find it.
    std::vector<std::unique_ptr<Workspace>> spaces;
    for (const Game& g : games) {
        spaces.push_back(std::make_unique<Workspace>(g.label));
        if (!runScript(g, *spaces.back(), kFirstRun, nullptr)) return 1;  // also warms the file cache
    }
    // Turns alternate who goes first, so a drift in the machine's load falls on both.
    auto inTurns = [&](int rounds, const char* what, auto&& measure) {
        std::fprintf(stderr, "%s:", what);
        for (int i = 0; i < rounds; ++i) {
            for (size_t k = 0; k < games.size(); ++k) {
                const size_t g = (k + size_t(i)) % games.size();
                if (!measure(games[g], *spaces[g], series[g])) return false;
            }
            std::fprintf(stderr, " %d", i + 1);
        }
        std::fprintf(stderr, "\n");
        return true;
    };
    const bool ok =
        inTurns(launches, "launch", [](const Game& g, const Workspace& ws, Series& s) {
            auto ms = launchMs(g, ws);
            if (ms) s.launch.push_back(*ms);
            return ms.has_value();
        }) &&
        inTurns(runs, "scripted runs", [](const Game& g, const Workspace& ws, Series& s) {
            Figures f;
            if (!runScript(g, ws, kFlow, &f)) return false;
            s.menuSteady.push_back(f.menuSteady);
            s.menuPeak.push_back(f.menuPeak);
            s.matchSteady.push_back(f.matchSteady);
            s.matchPeak.push_back(f.matchPeak);
            return true;
        });
    if (!ok) return 1;
    std::printf("median (min-max) of %d launches and %d scripted runs; CPUs allowed: %d\n", launches, runs,
                [] {
                    cpu_set_t set;
                    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
                }());
    std::printf("%-28s", "");
    for (const Game& g : games) std::printf("%-30s", g.label.c_str());
    std::printf("\n");
    auto row = [&](const char* name, std::vector<double> Series::*field, const char* unit) {
        std::printf("%-28s", name);
        for (const Series& s : series) std::printf("%-30s", cell(s.*field, unit).c_str());
        std::printf("\n");
    };
    row("launch to first frame", &Series::launch, "ms");
    row("menu, steady RSS", &Series::menuSteady, "MiB");
    row("menu, peak RSS", &Series::menuPeak, "MiB");
    row("offline match, steady RSS", &Series::matchSteady, "MiB");
    row("offline match, peak RSS", &Series::matchPeak, "MiB");
    return 0;
}
