// The program: parses the game's own options, then runs the game in an SDL window (or
// offscreen for screenshots), or plays computer matches headless with --simulate.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/BoardGameApp.h"
#include "game/NearbyVar.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/jni/Platform.h"
#include "game/jni/desktop/DesktopServices.h"
#include "game/jni/desktop/ToastOverlay.h"
#include "game/SimulateCli.h"

#ifdef TABULA_HAVE_SDL
#include "engine/sdl/DataFolder.h"
#include "engine/sdl/SdlApp.h"
#endif

namespace {

// Covers options read in different places: splitOptions takes help, version and log, a simulation
// request goes to its own runner, and the others pass to the backend's parser.
const char* kUsage =
    "Usage: tabula [options]\n"
    "\n"
    "A Ludo board game for two to four players, people or computer, on one computer or\n"
    "over the local network.\n"
    "\n"
    "Options:\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "  --log FILE             also write the log to FILE\n"
    "  --assets DIR           the game's data folder (found by itself when installed)\n"
    "  --size WxH             window size in pixels (default 1366x768)\n"
    "  --fullscreen           start in fullscreen (F11 toggles it)\n"
    "  --seed N               fix the random source\n"
    "  --renderer NAME        draw with this SDL renderer: opengl, opengles2, software...\n"
    "                         (default: the window's accelerated one; software for captures)\n"
    "  --screenshot FILE.png  write the frame at --at seconds, then exit (offscreen when there\n"
    "                         is no display)\n"
    "  --at SECONDS           virtual time of the screenshot\n"
    "  --captured-frames-only in a screenshot run, draw only the frames that are written\n"
    "  --script FILE          timed input, one event a line: '2.5 tap 683 384', '3.0 key back',\n"
    "                         '3.2 text Ana', '4.0 screenshot FILE.png'. Seconds from launch;\n"
    "                         tap, down, move and up take X Y in game units from the window's\n"
    "                         bottom-left corner, y up: the window is 768 units high, or 1164\n"
    "                         units wide if it is narrower than 1164:768; 683 384 is the middle\n"
    "                         of a 1366x768 window. Keys: back enter backspace escape f11 space\n"
    "                         tab left right up down a-z 0-9\n"
    "  --simulate N           play N computer matches headless and print statistics\n"
    "  --seats a,b,c,d        seat types for --simulate (0 nobody, 2 computer; default 2,2,2,2)\n";

// Takes the options that only the game knows out of argv; the rest go to the backend.
struct GameOptions {
    bool help = false, version = false;
    std::string logFile;
    std::string error;  // a game option without its value
    // Borrowed pointers into argv, with the program name first as an argument parser expects.
    std::vector<const char*> rest;
};

// Given --log a.txt --seed 5, logFile becomes a.txt and rest holds the program name, --seed and 5.
// Unknown options are not judged here; they travel on in rest. argv[0] must exist, since it is
// copied before the loop.
GameOptions splitOptions(int argc, char** argv) {
    GameOptions o;
    o.rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) o.help = true;
        else if (!std::strcmp(argv[i], "--version")) o.version = true;
        else if (!std::strcmp(argv[i], "--log") && i + 1 < argc) o.logFile = argv[++i];
        else if (!std::strcmp(argv[i], "--log")) o.error = "--log needs a file name";
        else o.rest.push_back(argv[i]);
    }
    return o;
}

void wireDesktopServices() {
    eng::Director& director = eng::Director::get();
    director.setOverlay([](eng::DrawList& out) {
        // The size is read anew on each call, so the toasts follow a resized window.
        eng::Size window = eng::Director::get().getWindowSize();
        desktop::appendToastOverlay(out, desktop::toastQueue(), static_cast<int>(window.width),
                                    static_cast<int>(window.height), desktop::toastClockNow());
    });
    // Network callbacks are applied on the frame thread; the backend delivers audio callbacks itself.
    director.addFrameHook([] { NearbyVar::pumpCallbacks(); });
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before all other parsing, so simulation needs neither a window nor the data folder and
    // works in a build without SDL. The runner receives the full, unsplit arguments.
    if (cli::isSimulateRequest(argc, argv)) return cli::runSimulateCli(argc, argv);

    GameOptions game = splitOptions(argc, argv);
    // The order of these checks decides mixed requests: --help with a dangling --log prints the
    // help and returns 0, while --version with a dangling --log reports the error and returns 2.
    if (game.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!game.error.empty()) {
        std::fprintf(stderr, "tabula: %s\nTry 'tabula --help'.\n", game.error.c_str());
        return 2;
    }
    if (game.version) {
        std::printf("tabula %s\n", TABULA_VERSION);
        return 0;
    }
    // Opened before the data search, so that the messages logged there can reach the file. Without
    // --log the call is skipped.
    if (!game.logFile.empty() && !eng::setLogFile(game.logFile)) {
        std::fprintf(stderr, "tabula: cannot open log file %s\n", game.logFile.c_str());
        return 2;
    }

#ifdef TABULA_HAVE_SDL
    // Receives only what splitOptions left over, so an option handled there never reaches this
    // parser.
    eng::sdl::ParsedOptions parsed = eng::sdl::parseOptions(static_cast<int>(game.rest.size()), game.rest.data());
    if (!parsed.ok()) {
        // Prints every error found, so several bad options can be corrected in one go. Command
        // line errors return 2, missing data returns 1.
        for (const std::string& e : parsed.errors) std::fprintf(stderr, "tabula: %s\n", e.c_str());
        std::fputs("Try 'tabula --help'.\n", stderr);
        return 2;
    }
    eng::sdl::Options options = parsed.options;
    // Every data folder has the main texture pack; the first scenes cannot start without it.
    const std::string marker = "tpack/Wendlo-0.plist";
    const eng::sdl::DataSearch data = eng::sdl::findDataFolder(
        options.assets, {eng::sdl::programPath(argv[0]), TABULA_DATA_IN_BUILD_TREE, TABULA_DATA_INSTALLED}, marker);
    if (data.found.empty()) {
        eng::log("%s", eng::sdl::describeMissingData(data, marker).c_str());
        return 1;
    }
    eng::log("data: %s", data.found.c_str());
    // The folder found replaces the one requested, so the resource root and the backend's run use
    // the same path.
    options.assets = data.found;
    eng::setResourceRoot(options.assets);
    // Tests whether a seed is present, not its value, so a seed of 0 also fixes the random source.
    if (options.seed) eng::sharedRandom().seed(*options.seed);

    // The hooks below hold a reference to this local object, so it must live until run returns.
    BoardGameApp app;
    app.minimumVisibleWidth = BoardGameApp::kDesktopVisibleWidth;
    platform::setUrlOpener([](const std::string& url) { return eng::sdl::openUrl(url, platform::showUnopenedUrl); });
    eng::sdl::AppHooks hooks;
    // The overlay and the frame hooks are installed before the application launches, so they are
    // already in place when it sets up its first scene.
    hooks.onLaunch = [&app] {
        wireDesktopServices();
        eng::Director::get().addFrameHook([] { eng::sdl::pollOpenedUrls(); });
        app.applicationDidFinishLaunching();
    };
    hooks.onBackground = [&app] { app.applicationDidEnterBackground(); };
    hooks.onForeground = [&app] { app.applicationWillEnterForeground(); };
    // Passes on the backend's result as the exit code of the program.
    return eng::sdl::run(options, hooks);
#else
    // Help, version and log errors are handled above even in this build; only an attempt to start
    // the game itself ends here.
    std::fputs("tabula: built without the SDL desktop backend; only --simulate is available\n", stderr);
    return 1;
#endif
}
