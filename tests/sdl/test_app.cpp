// The whole frame loop on the offscreen video driver: a script taps, captures are written.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Layer.h"
#include "engine/sdl/SdlApp.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

// Colour and size of a PNG's centre pixel; size 0 when it cannot be read.
struct Shot {
    int w = 0, h = 0;
    SDL_Color centre{};
};
Shot readShot(const std::string& path) {
    Shot s;
    SDL_Surface* img = IMG_Load(path.c_str());
    if (!img) return s;
    // One fixed 32-bit format lets a pixel be read as a single Uint32, whatever layout the PNG was
    // loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    if (!rgba) return s;
    s.w = rgba->w;
    s.h = rgba->h;
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast. For a
    // 400 x 300 picture this is row 150, and the pixel read below is column 200.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch);
    SDL_GetRGBA(row[rgba->w / 2], rgba->format, &s.centre.r, &s.centre.g, &s.centre.b, &s.centre.a);
    SDL_FreeSurface(rgba);
    return s;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        dir_ = testFolder();
    }
    void TearDown() override { Director::reset(); }

    // A red screen that turns green when tapped.
    static void launchTapScene() {
        auto scene = Scene::create();
        LayerColor* layer = scene->addChild(LayerColor::create({255, 0, 0, 255}));
        auto touch = TouchListener::create();
        // The raw layer pointer stays good after the scene is moved into the Director: only the
        // owning pointer moves, and the listener sits on the very layer it recolours.
        touch->onTouchBegan = [layer](const Touch&) {
            layer->setColor({0, 255, 0});
            return true;
        };
        layer->addTouchListener(std::move(touch));
        Director::get().runWithScene(std::move(scene));
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    std::string writeScript(const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before run opens it.
        std::ofstream(file("script.txt")) << text;
        return file("script.txt");
    }

    std::string dir_;
};

// Drawing only the captured frames changes what is shown, never what is captured.
TEST_F(AppTest, ScriptTapsAndCapturesOnTheVirtualClock) {
    const struct {
        bool capturedFramesOnly;
        // Frame numbers are the capture times at 60 frames a second: 0.2 s is 12, 0.6 s is 36 and
        // 1.0 s is 60. The list stays empty for the run that shows every frame, where only the
        // count is compared.
        std::vector<uint64_t> shown;
    } runs[] = {{false, {}}, {true, {12, 36, 60}}};
    for (const auto& r : runs) {
        Director::reset();
        Options o;
        o.width = 400;
        o.height = 300;
        // The tap at 0.5 s falls on frame 30, between the two captures, so the first picture must
        // still be red and the second green.
        o.script = writeScript("0.2 screenshot " + file("before.png") + "\n0.5 tap 100 100\n0.6 screenshot " +
                               file("after.png") + "\n");
        o.screenshot = file("last.png");
        o.at = 1.0;
        o.capturedFramesOnly = r.capturedFramesOnly;
        std::vector<uint64_t> shown;
        AppHooks hooks{.onLaunch = launchTapScene, .onFrameShown = [&](uint64_t f) { shown.push_back(f); }};
        ASSERT_EQ(run(o, hooks), 0);
        if (r.capturedFramesOnly) {
            EXPECT_EQ(shown, r.shown) << "only the frames at 0.2, 0.6 and 1.0 s";
        } else {
            // Both ends count: 1.0 s is frame 60, and frame 0 makes it 61.
            EXPECT_EQ(shown.size(), 61u) << "frames 0 to 60 at 1/60 s";
        }
        const struct {
            const char* name;
            SDL_Color want;
        } shots[] = {{"before.png", {255, 0, 0, 255}}, {"after.png", {0, 255, 0, 255}}, {"last.png", {0, 255, 0, 255}}};
        for (const auto& s : shots) {
            Shot got = readShot(file(s.name));
            EXPECT_EQ(got.w, 400) << s.name;
            EXPECT_EQ(got.h, 300) << s.name;
            // Tolerance 0 asks for the exact colour, in both runs alike.
            EXPECT_TRUE(near(got.centre, s.want, 0)) << s.name << ": " << describe(got.centre);
        }
    }
}

// A renderer asked for by name, by option or by SDL's variable, is that one or the run fails.
TEST_F(AppTest, ANamedRendererIsTheOneUsedOrTheRunFails) {
    // Each case names the renderer in one place only; an empty option leaves the choice to the SDL
    // variable. The failing cases expect exit code 1 and a log line with the unknown name, not a
    // quiet switch to another renderer.
    const struct {
        const char* option;
        const char* variable;
        int exitCode;
        const char* logged;
    } cases[] = {
        {"software", nullptr, 0, "software renderer"},
        {"", "software", 0, "software renderer"},
        {"no-such", nullptr, 1, "no renderer 'no-such' (there are: "},
        {"", "no-such", 1, "no renderer 'no-such'"},
    };
    for (const auto& c : cases) {
        Director::reset();
        // A new capture for each case starts its count at zero, so the expected count of 1 covers
        // this run alone.
        LogCapture logs;
        if (c.variable) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.variable);
        Options o;
        o.width = 64;
        o.height = 48;
        o.renderer = c.option;
        o.screenshot = file("shot.png");
        const int code = run(o, {.onLaunch = launchTapScene});
        // The hint is global to the process; left set, it would still name a renderer in the next
        // case, whose own variable may be null.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        EXPECT_EQ(code, c.exitCode) << c.option << "/" << (c.variable ? c.variable : "");
        EXPECT_EQ(logs.count(c.logged), 1) << c.option << "/" << (c.variable ? c.variable : "");
        if (c.exitCode == 0) {
            EXPECT_EQ(logs.count("textures up to any size"), 1) << "the software renderer has no limit";
        }
    }
}

TEST_F(AppTest, DirectorEndStopsTheLoop) {
    Options o;
    o.screenshot = file("never.png");
    // At 60 frames a second this capture lies near frame 6000, so the loop has to stop through
    // end() long before it.
    o.at = 100;
    uint64_t frames = 0;
    AppHooks hooks{.onLaunch = launchTapScene, .onFrameShown = [&](uint64_t f) {
                       frames = f + 1;
                       // Frame 4 is the fifth one shown. Ending from inside its hook must let no
                       // sixth through, which is why the count below is 5.
                       if (f == 4) Director::get().end();
                   }};
    EXPECT_EQ(run(o, hooks), 0);
    EXPECT_EQ(frames, 5u);
}

// Minimising or hiding the window sends the game to the background; restoring or showing it
// brings it back.
TEST_F(AppTest, MinimisingOrHidingCallsTheBackgroundHooksAndStopsDrawing) {
    const struct {
        const char* name;
        Uint8 away, back;
    } cases[] = {{"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {"hide", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    for (const auto& c : cases) {
        eng::Director::reset();
        // The event is only queued here, and SDL copies it, so the local may go out of scope. It
        // takes effect when the loop next reads its events.
        auto windowEvent = [](Uint8 what) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            SDL_PushEvent(&e);
        };
        std::string calls;
        std::vector<uint64_t> shown;
        Options o;
        o.screenshot = file("end.png");
        o.at = 10.0 / 60;  // frames 0 to 10
        AppHooks hooks{.onLaunch = launchTapScene,
                       .onBackground = [&] { calls += "B"; },
                       .onForeground = [&] { calls += "F"; },
                       .onFrameShown = [&](uint64_t f) {
                           shown.push_back(f);
                           // Pushed after frame 2 has been shown, the event is read with frame 3,
                           // which is therefore the first frame missing from the list.
                           if (f == 2) windowEvent(c.away);
                       }};
        // Frames 3 to 5 run in the background; the restore arrives with frame 6's events.
        int backgroundFrames = 0;
        eng::Director::get().addFrameHook([&] {
            // The counter moves only while the last call was to the background hook, and comparing
            // with exactly 3 pushes the return event once. This relies on frame hooks still
            // running when nothing is drawn.
            if (!calls.empty() && calls.back() == 'B' && ++backgroundFrames == 3) windowEvent(c.back);
        });
        EXPECT_EQ(run(o, hooks), 0) << c.name;
        EXPECT_EQ(calls, "BF") << c.name;
        // Frames 3, 4 and 5 are missing but keep their numbers: the clock runs on in the
        // background, so the capture at 10/60 s still ends the run at frame 10.
        EXPECT_EQ(shown, (std::vector<uint64_t>{0, 1, 2, 6, 7, 8, 9, 10})) << c.name;
    }
}

TEST_F(AppTest, UnreadableScriptOrCaptureFails) {
    LogCapture logs;
    Options o;
    o.script = file("no-such-script.txt");
    // No hooks are passed, as the missing script alone has to end the run with code 1 and be named
    // once in the log.
    EXPECT_EQ(run(o, {}), 1);
    EXPECT_EQ(logs.count("no-such-script.txt"), 1);
    Options bad;
    // The parent folders do not exist, so the picture cannot be written, and that has to show in
    // the exit code even though the scene is a working one.
    bad.screenshot = file("no/such/folder/x.png");
    EXPECT_EQ(run(bad, {.onLaunch = launchTapScene}), 1);
}

}  // namespace
}  // namespace eng::sdl::test
