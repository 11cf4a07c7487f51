// Every screen and dialog in a real window under Xvfb (Mesa's software GL), once on each of the
// renderers a desktop offers, each accelerated picture compared with the software one. The
// pictures stay in the build folder (tests/renderers/tour/<renderer>/) for looking at, and
// tabula_shot_compare compares them again, or against another build's.
#if defined(TABULA_BINARY) && defined(TABULA_TOUR_SCRIPT)
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Store.h"
#include "game/CustomVar.h"
#include "tools/check/ShotCompare.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReference = "software";
constexpr const char* kAccelerated[] = {"opengl", "opengles2"};
// The scenes the tour passes through, as the game logs them; a tour that lost its way differs.
const std::vector<std::string> kScenes = {"SceneSplash",        "SceneMenu",   "DialogPlaySelects", "ScenePlayOff",
                                          "SceneMenu",          "DialogPlaySelects", "SceneWaitingRoom",
                                          "DialogPlaySelects",  "SceneSelectPlayer", "ScenePlayOff",
                                          "SceneMenu",          "DialogPlaySelects"};
// Edges of scaled, turned and moving pictures are placed and smoothed a little differently by
// each renderer; anything else that differs is a fault.
constexpr check::CompareLimits kLimits{.tolerance = 16, .radius = 1, .within = 0.99, .inPlace = 0.95, .tile = 32, .tileWithin = 0.6};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// The scene names logged, in order.
std::vector<std::string> scenesLogged(const std::string& log) {
    std::vector<std::string> out;
    const std::string mark = "ANALYTICS: screen ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        out.push_back(log.substr(from, log.find('\n', from) - from));
    }
    return out;
}

// A store whose saved match has seats 0 and 1 (computer) three pawns home and the fourth on
// home cell 6, so a 1 ends it within a few rolls; seats 2 and 3 are empty.
bool writeSavedMatch(const fs::path& file) {
    eng::setSharedStore(eng::Store::open(file.string()));
    const char* names[4] = {"Ana", "Budi", "Cici", "Dedi"};
    for (int s = 0; s < 4; ++s) {
        CustomVar::sv_playerName[s] = names[s];
        CustomVar::sv_typePlayer[s] = s < 2 ? 2 : 0;
        for (int k = 0; k < 4; ++k) {
            const bool home = s < 2 && k < 3, last = s < 2 && k == 3;
            CustomVar::sv_pos[s][k] = home ? 7 : last ? 6 : -1;
            CustomVar::sv_onFinish[s][k] = home || last;
            CustomVar::sv_finished[s][k] = home;
        }
    }
    CustomVar::sv_step = 6;
    CustomVar::sv_currentPlayer = 0;
    const bool ok = CustomVar::saveGame();
    eng::setSharedStore(nullptr);
    return ok;
}

class RendererTour : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(out_);
        fs::create_directories(out_);
    }

    // Runs the tour on one renderer in a window of its own X server; the log is returned.
    std::string tour(const std::string& renderer, const fs::path& seed) {
        const fs::path shots = out_ / renderer, data = out_ / ("data-" + renderer);
        fs::create_directories(shots);
        fs::create_directories(data / "tabula");
        fs::copy_file(seed, data / "tabula" / "store.db");
        std::string script = slurp(TABULA_TOUR_SCRIPT);
        for (size_t at; (at = script.find("@OUT@")) != std::string::npos;) script.replace(at, 5, shots.string());
        const fs::path scriptFile = out_ / (renderer + ".txt"), log = out_ / (renderer + ".log");
        std::ofstream(scriptFile) << script;
        // A discovery port of the test's own: rooms of other runs on this machine stay out of the lists.
        const std::string port = std::to_string(20000 + ::getpid() % 20000);
        const std::string cmd = "cd '" + out_.string() + "' && env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER HOME='" +
                                out_.string() + "' XDG_DATA_HOME='" + data.string() +
                                "' SDL_AUDIODRIVER=dummy TABULA_LAN_LOCAL=1 TABULA_LAN_PORT=" + port +
                                " timeout 300 xvfb-run -a -s '-screen 0 1366x768x24' '" TABULA_BINARY "' --assets '" +
                                TABULA_ASSET_DIR "' --seed 3 --size 1366x768 --renderer " + renderer +
                                " --captured-frames-only --script '" + scriptFile.string() + "' >'" + log.string() +
                                "' 2>&1";
        const int status = std::system(cmd.c_str());
        const std::string logged = slurp(log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << renderer << " run failed:\n" << logged;
        EXPECT_NE(logged.find("sdl: x11 video, " + renderer + " renderer"), std::string::npos)
            << renderer << " was not the renderer of a real window:\n" << logged;
        EXPECT_EQ(scenesLogged(logged), kScenes) << renderer << ": the tour lost its way:\n" << logged;
        return logged;
    }

    const fs::path out_ = TABULA_TOUR_OUTPUT;
};

TEST_F(RendererTour, EveryScreenLooksAsOnTheSoftwareRenderer) {
    if (!onPath("xvfb-run")) {
        const char* require = std::getenv("TABULA_REQUIRE_XVFB");
        if (require && std::string(require) == "1") FAIL() << "xvfb-run is not installed (Debian package xvfb)";
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the renderers are not compared";
    }
    const fs::path seed = out_ / "seed.db";
    ASSERT_TRUE(writeSavedMatch(seed));
    tour(kReference, seed);
    for (const char* r : kAccelerated) tour(r, seed);
    if (HasFailure()) return;

    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(out_ / kReference))
        if (e.path().extension() == ".png") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.size(), 20u) << "one picture per screenshot line";
    std::ofstream figures(out_ / "figures.txt");
    for (const char* r : kAccelerated) {
        for (const fs::path& n : names) {
            std::string error;
            auto ref = check::readPicture((out_ / kReference / n).string(), &error);
            auto cand = ref ? check::readPicture((out_ / r / n).string(), &error) : std::nullopt;
            ASSERT_TRUE(ref && cand) << error;
            check::Picture diff;
            const check::Comparison c = check::compare(*ref, *cand, kLimits, &diff);
            const std::string wrong = check::verdict(c, kLimits);
            char line[320];
            std::snprintf(line, sizeof line, "%-10s %-26s %s\n", r, n.c_str(), check::describe(c).c_str());
            std::fputs(line, stdout);
            figures << line;
            if (!wrong.empty()) {
                fs::create_directories(out_ / ("diff-" + std::string(r)));
                check::writePicture(diff, (out_ / ("diff-" + std::string(r)) / n).string());
            }
            EXPECT_EQ(wrong, "") << r << " " << n.string() << ": " << check::describe(c) << " (differences in diff-" << r
                                 << "/" << n.string() << ")";
        }
    }
}

}  // namespace
#endif
