// The application object: the view and layout facts at launch, the first scene, and what going
// to the background and coming back do to the frame loop, the sound and a running room.
#include "tests/app/AppFixture.h"

#include <cmath>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSplash.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"

namespace {

using apptest::AppFixture;

// Gives these tests their own suite name; googletest builds a new fixture for each one, so app_,
// runner_ and log_ start fresh.
class AppLifecycle : public AppFixture {};

// The height is fixed at 768 and the width follows the window: 1920x1080 gives 768 * 1920 / 1080 =
// 1365.333. The offset is half of what remains beside an area 1024 wide, (1365.333 - 1024) / 2 =
// 170.667. A window narrower than 4:3 makes it negative: 1280x1024 gives a width of 960 and an
// offset of -32.
TEST_F(AppLifecycle, LaunchStoresTheVisibleSizeAndTheDesignAreaOffsetForEveryAspect) {
    const struct {
        const char* screen;
        int width, height;
        float winWidth, offsetX;
    } cases[] = {
        {"4:3", 1024, 768, 1024, 0},
        {"16:9", 1920, 1080, 1365.333f, 170.667f},
        {"2:1", 1536, 768, 1536, 256},
        {"5:4", 1280, 1024, 960, -32},
        {"1366x768", 1366, 768, 1366, 171},
    };
    for (const auto& c : cases) {
        // Clearing the director and winSize between rounds keeps a launch that stores no size from
        // passing on the previous round's value.
        eng::Director::reset();
        GlobalVar::winSize = {0, 0};
        launch(c.width, c.height);
        EXPECT_NEAR(GlobalVar::winSize.width, c.winWidth, 0.01f) << c.screen;
        EXPECT_FLOAT_EQ(GlobalVar::winSize.height, 768) << c.screen;
        EXPECT_NEAR(GlobalVar::relativeSize.x, c.offsetX, 0.01f) << c.screen;
        EXPECT_FLOAT_EQ(GlobalVar::relativeSize.y, 0) << c.screen;
        EXPECT_NE(layer<SceneSplash>(), nullptr) << c.screen << ": the splash runs first";
    }
}

TEST_F(AppLifecycle, LaunchCreatesTheNamedViewWithTheDesignResolution) {
    eng::Director& director = eng::Director::get();
    // Both settings start opposite to what is expected, so the view and the hidden stats checked
    // below must come from the launch itself.
    director.setView(nullptr);
    director.setDisplayStats(true);
    launch();
    ASSERT_NE(director.getView(), nullptr);
    EXPECT_EQ(director.getView()->getName(), "Tabula");
    EXPECT_EQ(director.getView()->getDesignResolutionSize().width, 1366);
    EXPECT_EQ(director.getView()->getDesignResolutionSize().height, 768);
    EXPECT_EQ(director.getView()->getResolutionPolicy(), eng::ResolutionPolicy::FixedHeight);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FLOAT_EQ(director.getFrameInterval(), 1.0f / 60);

    eng::View* existing = director.getView();
    // A second launch finds a view already installed; comparing pointers shows that it was not
    // replaced by an equal one.
    app_.applicationDidFinishLaunching();
    EXPECT_EQ(director.getView(), existing) << "an installed view is kept";
}

TEST_F(AppLifecycle, BackgroundStopsTheLoopAndForegroundRestartsIt) {
    launch();
    runner_.advance(1);
    uint64_t frames = eng::Director::get().getFrameCount();
    app_.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::get().isAnimating());
    // Ten seconds is well past the splash, for which launchToMenu allows 5.3, so a loop still
    // running would show both in the frame count and in a changed scene.
    runner_.advance(10);
    EXPECT_EQ(eng::Director::get().getFrameCount(), frames) << "no frame runs in the background";
    EXPECT_NE(layer<SceneSplash>(), nullptr) << "the splash waits instead of moving on";
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::get().isAnimating());
    runner_.advance(1);
    EXPECT_GT(eng::Director::get().getFrameCount(), frames);
}

// The second background call finds the music already paused. If it recorded that, musicWasPlaying
// would turn false and the return would leave the game silent. The first return clears the flag,
// so the second one has nothing to resume.
TEST_F(AppLifecycle, BackgroundPausesTheMusicAndForegroundResumesItOnce) {
    launch();
    LumoAudio::playMainTheme();
    ASSERT_TRUE(LumoAudio::isBackgroundMusicPlaying());
    runner_.audio().clearCalls();
    app_.applicationDidEnterBackground();
    app_.applicationDidEnterBackground();
    EXPECT_TRUE(app_.musicWasPlaying);
    app_.applicationWillEnterForeground();
    app_.applicationWillEnterForeground();
    EXPECT_FALSE(app_.musicWasPlaying);
    size_t pauses = 0, resumes = 0;
    for (const eng::AudioCall& call : runner_.audio().calls()) {
        if (call.op == "pause" && call.id == LumoAudio::_BGMID) ++pauses;
        if (call.op == "resume" && call.id == LumoAudio::_BGMID) ++resumes;
    }
    // A repeated pause does no harm, so one or more are accepted, while the resume must happen
    // exactly once.
    EXPECT_GE(pauses, 1u);
    EXPECT_EQ(resumes, 1u) << "two backgrounds without a return in between resume the music once";
}

TEST_F(AppLifecycle, MusicThatWasOffStaysOffOnReturn) {
    launch();
    ASSERT_FALSE(LumoAudio::isBackgroundMusicPlaying());
    app_.applicationDidEnterBackground();
    EXPECT_FALSE(app_.musicWasPlaying);
    app_.applicationWillEnterForeground();
    EXPECT_FALSE(LumoAudio::isBackgroundMusicPlaying());
    // Covers the calls recorded since launch for any sound, not just the music, as the log is not
    // cleared here.
    for (const eng::AudioCall& call : runner_.audio().calls()) EXPECT_NE(call.op, "resume") << call.file;
}

TEST_F(AppLifecycle, BackgroundPausesTheEffectsAndForegroundResumesThem) {
    launch();
    int id = LumoAudio::playEffect("sfx/touch");
    ASSERT_NE(id, -1);
    runner_.audio().clearCalls();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    bool paused = false, resumed = false;
    for (const eng::AudioCall& call : runner_.audio().calls()) {
        // Either a call for this id or one for all effects will do. A resume counts only once a
        // pause has been seen, so the order is tested as well.
        paused = paused || ((call.op == "pause" && call.id == id) || call.op == "pauseAll");
        resumed = resumed || (paused && ((call.op == "resume" && call.id == id) || call.op == "resumeAll"));
    }
    EXPECT_TRUE(paused);
    EXPECT_TRUE(resumed);
}

// Runs the same trip twice: once with the spin loop playing, once with it already paused by the
// dialog. The return must restart it in the first case and leave it paused in the second, where
// closing the dialog brings it back.
TEST_F(AppLifecycle, TheReturnResumesOnlyTheEffectsTheBackgroundPaused) {
    const struct {
        const char* name;
        bool pauseDialog;
    } cases[] = {{"spinning", false}, {"spinning under the pause dialog", true}};
    launch();
    runner_.advance(5.4);  // the splash has loaded the texture packs
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scenes share these statics, so they are set again for each case; typePlayer becomes
        // 1, 2, 0, 0.
        LumoGUI::STATE = 0;
        for (int s = 0; s < 4; ++s) CustomVar::typePlayer[s] = s == 0 ? 1 : s == 1 ? 2 : 0;
        runner_.runScene(ScenePlayOff::scene());
        ScenePlayOff* play = layer<ScenePlayOff>();
        ASSERT_NE(play, nullptr);
        runner_.advance(0.1);
        // The point is given relative to the design area. At the default 1366x768 the offset is
        // 171, so the tap lands at (1077, 49).
        runner_.tap(GlobalVar::relativeSize + eng::Vec2(906, 49));  // roll: the spin loop plays
        runner_.advance(0.1);
        const int spin = play->spinSoundId;
        ASSERT_TRUE(runner_.audio().isPlaying(spin));
        if (c.pauseDialog) {
            runner_.pressKey(eng::KeyCode::Back);
            runner_.advance(0.6);
            ASSERT_EQ(LumoGUI::STATE, 1);
            // The dialog must have silenced the spin before the trip, or the case would not differ
            // from the first one.
            ASSERT_FALSE(runner_.audio().isPlaying(spin));
        }
        app_.applicationDidEnterBackground();
        EXPECT_FALSE(runner_.audio().isPlaying(spin));
        EXPECT_FALSE(runner_.audio().isPlaying(LumoAudio::_BGMID));
        runner_.advance(3);
        app_.applicationWillEnterForeground();
        runner_.advance(0.5);
        EXPECT_TRUE(runner_.audio().isPlaying(LumoAudio::_BGMID)) << "the music comes back";
        EXPECT_EQ(runner_.audio().isPlaying(spin), !c.pauseDialog);
        if (c.pauseDialog) {
            // Hearing the same id again shows that the trip left the sound paused rather than
            // stopped.
            runner_.pressKey(eng::KeyCode::Back);  // resume: now the spin plays again
            runner_.advance(0.6);
            EXPECT_EQ(LumoGUI::STATE, 0);
            EXPECT_TRUE(runner_.audio().isPlaying(spin));
        }
    }
}

// Leaving clears serviceStarted but keeps the room flag; the return does the rest. With a room
// running, the state goes from 6 to STATE_IDLE; without one, the 6 stays.
TEST_F(AppLifecycle, ARoomRunningWhenTheGameLeftIsOverOnReturn) {
    const struct {
        const char* name;
        bool roomStarted;
        bool serviceStarted;
    } cases[] = {{"room running", true, true}, {"no room", false, true}, {"service off", false, false}};
    launch();
    for (const auto& c : cases) {
        // One launch serves all three cases, so the flags and the state are set anew in each pass.
        CustomVar::w_isRoomStarted = c.roomStarted;
        NearbyVar::serviceStarted = c.serviceStarted;
        NearbyVar::state = 6;
        app_.applicationDidEnterBackground();
        EXPECT_FALSE(NearbyVar::serviceStarted) << c.name << ": the service counts as stopped";
        EXPECT_EQ(CustomVar::w_isRoomStarted, c.roomStarted) << c.name << ": nothing changes until the return";
        app_.applicationWillEnterForeground();
        EXPECT_FALSE(CustomVar::w_isRoomStarted) << c.name;
        EXPECT_EQ(NearbyVar::state, c.roomStarted ? NearbyVar::STATE_IDLE : 6) << c.name;
        // Must be cleared on return, or a later return could act on a room that is long over.
        EXPECT_FALSE(app_.roomWasStarted) << c.name;
    }
}

// The return goes by what the last background call recorded, not by the room flag it finds. The
// first trip records a running room and drops it; the second records none, so the room that starts
// meanwhile survives.
TEST_F(AppLifecycle, AReturnAfterAnEarlierDroppedRoomLeavesANewRoomAlone) {
    launch();
    CustomVar::w_isRoomStarted = true;
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    ASSERT_FALSE(CustomVar::w_isRoomStarted);
    // A room started after the return, and a trip to the background before it began playing.
    NearbyVar::state = 5;
    app_.applicationDidEnterBackground();
    CustomVar::w_isRoomStarted = true;  // the room starts while the game is away
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(CustomVar::w_isRoomStarted);
    // The state is checked too, since dropping a room would also have set it to STATE_IDLE.
    EXPECT_EQ(NearbyVar::state, 5);
}

}  // namespace
