// Music, effects and voices under the stored switches, on the recording audio player.
#include <fstream>

#include "tests/kit/KitFixture.h"

namespace kit_test {
namespace {

// Runs the audio code against a player that records calls instead of making sound, with a resource
// folder that holds just three sound files. The helpers read the recorded calls back, and these
// pile up until a test clears them.
class LumoAudioTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Only whether a sound file exists matters to the kit; the player records the rest.
        for (const char* f : {"sfx/touch.ogg", "sfx/voices_en/hello.ogg", "sfx/voices_id/halo.ogg"}) {
            // An ofstream does not create directories and fails without a word when one is
            // missing, so the folders have to be made first.
            std::filesystem::create_directories((dir_ / "res" / f).parent_path());
            std::ofstream(dir_ / "res" / f) << "ogg";
        }
        eng::setResourceRoot((dir_ / "res").string());
    }

    // Counts from the last clearCalls(), or from the start of the test if there was none.
    size_t calls(const std::string& op) const {
        size_t n = 0;
        for (const auto& c : runner_->audio().calls()) n += c.op == op ? 1 : 0;
        return n;
    }
    std::string lastPlayed() {
        auto files = audio().playedFiles();
        // The placeholder turns "nothing was played" into a readable mismatch; calling back() on
        // an empty list would be undefined.
        return files.empty() ? "(nothing)" : files.back();
    }
    // Puts a newly opened store on the same path in place of the shared one, so a value read
    // afterwards has to come from the file and not from memory.
    void reopenStore() { eng::setSharedStore(eng::Store::open((dir_ / "store.db").string())); }
};

TEST_F(LumoAudioTest, SwitchesDefaultToOnAndPersistAcrossAReopen) {
    struct Case {
        const char* key;
        void (*set)(bool);
        bool (*get)();
    } cases[] = {{"MUSIC", LumoAudio::setMusicEnabled, LumoAudio::isMusicEnabled},
                 {"EFFECTS", LumoAudio::setEffectsEnabled, LumoAudio::isEffectsEnabled}};
    for (const Case& c : cases) {
        // Starting without a file makes the first read meet a missing key, which must count as
        // switched on.
        std::filesystem::remove(dir_ / "store.db");
        reopenStore();
        EXPECT_TRUE(c.get()) << c.key << " when absent";
        c.set(false);
        reopenStore();
        EXPECT_FALSE(c.get()) << c.key << " after a reopen";
        // Reading the key itself shows that false was really written; an absent key would give an
        // empty optional, which does not compare equal.
        EXPECT_EQ(eng::sharedStore().findBool(c.key), std::optional<bool>(false)) << c.key;
        c.set(true);
        reopenStore();
        EXPECT_TRUE(c.get()) << c.key << " back on after a reopen";
    }
}

TEST_F(LumoAudioTest, MainThemeStartsOnceAndOnlyWhenMusicIsOn) {
    LumoAudio::playMainTheme();
    ASSERT_EQ(audio().calls().size(), 1u);
    const eng::AudioCall& play = audio().calls()[0];
    EXPECT_EQ(play.file, "sfx/theme.ogg");
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.volume, 1.0f);
    EXPECT_EQ(LumoAudio::_BGMID, play.id);
    EXPECT_TRUE(LumoAudio::isBackgroundMusicPlaying());

    LumoAudio::playMainTheme();
    // The id of the running music blocks every later start, whether it is the same theme, a game
    // theme or another file, so changing the music takes a stop first.
    LumoAudio::playGameTheme(-1);
    LumoAudio::playBackgroundMusic("sfx/other", false);
    EXPECT_EQ(audio().calls().size(), 1u) << "one music at a time, the first one wins";

    // A paused music keeps its id, so the theme is not restarted.
    LumoAudio::pauseBackgroundMusic();
    LumoAudio::playMainTheme();
    LumoAudio::resumeBackgroundMusic();
    EXPECT_EQ(audio().playCount("sfx/theme.ogg"), 1u);
    EXPECT_EQ(calls("pause"), 1u);
    EXPECT_EQ(calls("resume"), 1u);
}

TEST_F(LumoAudioTest, MusicSwitchStopsTheThemeAndStartsNothing) {
    LumoAudio::playMainTheme();
    // Copied before the switch goes off, so the check of the stopped id does not depend on what
    // _BGMID holds afterwards.
    const int theme = LumoAudio::_BGMID;
    LumoAudio::setMusicEnabled(false);
    EXPECT_EQ(audio().calls().back().op, "stop");
    EXPECT_EQ(audio().calls().back().id, theme);
    EXPECT_FALSE(LumoAudio::isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().liveIds().empty()) << "the player is silent";
    EXPECT_EQ(eng::sharedStore().findBool("MUSIC"), std::optional<bool>(false));

    // The total must stay the same: a second switch-off may not even send another stop, and the
    // themes may not reach the player.
    const size_t before = audio().calls().size();
    LumoAudio::setMusicEnabled(false);
    LumoAudio::playMainTheme();
    LumoAudio::playGameTheme(-1);
    EXPECT_EQ(audio().calls().size(), before) << "already off; no theme while off";

    // Switching on only stores the setting. Whoever wants sound has to start the theme as well, as
    // the settings dialog of KitScene does.
    LumoAudio::setMusicEnabled(true);
    EXPECT_EQ(audio().playCount("sfx/theme.ogg"), 1u) << "turning music on plays nothing";
    EXPECT_EQ(audio().playedFiles().size(), 1u) << "turning music on plays nothing";
    EXPECT_EQ(eng::sharedStore().findBool("MUSIC"), std::optional<bool>(true));
}

// -1 means no number in the file name. 0 is an ordinary number and gives gameplay0, so it cannot
// be used for "none".
TEST_F(LumoAudioTest, GameThemeNames) {
    struct Case {
        int number;
        const char* file;
    } cases[] = {{-1, "sfx/gameplay.ogg"}, {3, "sfx/gameplay3.ogg"}, {0, "sfx/gameplay0.ogg"}};
    for (const Case& c : cases) {
        LumoAudio::playGameTheme(c.number);
        EXPECT_EQ(lastPlayed(), c.file) << "number " << c.number;
        // Without this stop the first theme would block the following ones, and each later case
        // would still find gameplay.ogg as the last file played.
        LumoAudio::stopBackgroundMusic();
    }
    LumoAudio::playGameTheme(2, 2);
    EXPECT_EQ(lastPlayed(), "sfx/gameplay2.ogg");
}

TEST_F(LumoAudioTest, EffectsAreTrackedUntilTheyFinishOrStop) {
    audio().setDuration("sfx/touch.ogg", 0.2f);
    const int a = LumoAudio::playEffect("sfx/touch");
    const int b = LumoAudio::playEffect("sfx/touch", true);
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    // Ids are kept in the order of starting. At 0.3 s the one-shot of 0.2 s is over and leaves the
    // list by itself, while the loop stays until it is stopped.
    EXPECT_EQ(LumoAudio::_EffectsID, (std::vector<int>{a, b}));
    runner().advance(0.3);
    EXPECT_EQ(LumoAudio::_EffectsID, (std::vector<int>{b})) << "the one-shot finished; the loop goes on";
    LumoAudio::stop(b);
    EXPECT_TRUE(LumoAudio::_EffectsID.empty());
    EXPECT_TRUE(audio().liveIds().empty());

    const int c = LumoAudio::playEffect("sfx/touch", true);
    // Only the tracking ends here, so the caller needs to keep the id to be able to silence the
    // loop later.
    LumoAudio::removeEffect(c);
    EXPECT_TRUE(LumoAudio::_EffectsID.empty());
    EXPECT_EQ(audio().liveIds(), (std::vector<int>{c})) << "removeEffect leaves the sound alone";
}

TEST_F(LumoAudioTest, EffectsSwitchStopsEveryTrackedEffect) {
    const int a = LumoAudio::playEffect("sfx/touch", true);
    // There is no sfx/hello.ogg, only a voice file. The voice lands in the same list as the
    // effects and so is stopped by the same switch.
    const int b = LumoAudio::playVoice("sfx/hello");
    audio().clearCalls();
    LumoAudio::setEffectsEnabled(false);
    // The two plays were cleared, so these are exactly the two stops, in the order in which the
    // sounds were started.
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].op, "stop");
    EXPECT_EQ(audio().calls()[0].id, a);
    EXPECT_EQ(audio().calls()[1].id, b);
    EXPECT_TRUE(LumoAudio::_EffectsID.empty());
    EXPECT_EQ(eng::sharedStore().findBool("EFFECTS"), std::optional<bool>(false));

    audio().clearCalls();
    LumoAudio::setEffectsEnabled(false);
    // -1 is the result for "not played", and no id is added to the list for it.
    EXPECT_EQ(LumoAudio::playEffect("sfx/touch"), -1);
    EXPECT_EQ(LumoAudio::playVoice("sfx/hello"), -1);
    EXPECT_TRUE(audio().calls().empty()) << "disabled effects reach no player";
    EXPECT_TRUE(LumoAudio::_EffectsID.empty());
}

// The plain file is tried first, then the voice folder of the current language: voices_id for 0
// and voices_en for 1. So halo plays in language 0 but not in 1, and language 2 finds no file for
// hello. When both fail, the call returns -1 and logs one line.
TEST_F(LumoAudioTest, EffectWithoutAFileFallsBackToTheVoice) {
    struct Case {
        int language;
        bool autoLanguage;
        const char* name;
        const char* played;  // null: nothing played, result -1 and the log line
    } cases[] = {
        {1, true, "sfx/touch", "sfx/touch.ogg"},
        {1, true, "sfx/hello", "sfx/voices_en/hello.ogg"},
        {0, true, "sfx/halo", "sfx/voices_id/halo.ogg"},
        {1, true, "sfx/halo", nullptr},
        {2, true, "sfx/hello", nullptr},
        {1, true, "sfx/nothing", nullptr},
        // Without the language look-up the missing file goes to the player unchanged.
        {1, false, "sfx/nothing", "sfx/nothing.ogg"},
    };
    for (const Case& c : cases) {
        // Calls and log lines add up over the cases, so both are cleared for the counts below to
        // belong to this case alone.
        audio().clearCalls();
        logs_.clear();
        GlobalVar::language = c.language;
        LumoAudio::setAutoLanguage(c.autoLanguage);
        const int id = LumoAudio::playEffect(c.name);
        const std::string what = std::string(c.name) + ", language " + std::to_string(c.language);
        if (c.played) {
            EXPECT_NE(id, -1) << what;
            EXPECT_EQ(lastPlayed(), c.played) << what;
            EXPECT_EQ(logsContaining("path/format salah"), 0u) << what;
        } else {
            EXPECT_EQ(id, -1) << what;
            EXPECT_TRUE(audio().playedFiles().empty()) << what;
            EXPECT_EQ(logsContaining("path/format salah"), 1u) << what;
        }
    }
}

// The language folder goes between the directory and the file name, and a given extension is not
// doubled while the language look-up is on. A name without a slash, such as "sfx", has no place
// for the folder and yields -1.
TEST_F(LumoAudioTest, VoicePathFromAnEffectName) {
    struct Case {
        bool autoLanguage;
        const char* name;
        const char* played;
    } cases[] = {
        {true, "sfx/hello", "sfx/voices_en/hello.ogg"},
        {true, "sfx/hello.ogg", "sfx/voices_en/hello.ogg"},
        {false, "sfx/hello.ogg", nullptr},  // becomes hello.ogg.ogg
        {true, "sfx", nullptr},
    };
    for (const Case& c : cases) {
        audio().clearCalls();
        LumoAudio::setAutoLanguage(c.autoLanguage);
        const int id = LumoAudio::playVoice(c.name);
        if (c.played) {
            EXPECT_EQ(lastPlayed(), c.played) << c.name;
            EXPECT_FALSE(audio().calls().front().loop) << c.name;
            EXPECT_EQ(LumoAudio::_EffectsID.back(), id) << c.name;
        } else {
            EXPECT_EQ(id, -1) << c.name;
        }
    }
}

// Going from 1.0 to 0.5 in 0.6 s takes ten steps, one every 0.06 s, each lowering the volume by
// 0.05: the first sets 0.95 and the tenth 0.5. Stepping one frame at a time gives each call a time
// that is right to within a frame.
TEST_F(LumoAudioTest, VolumeRampOfTenStepsAndASecondRampIgnored) {
    const int id = LumoAudio::playEffect("sfx/touch", true);
    audio().clearCalls();
    LumoAudio::setVolume(id, 0.6f, 0.5f);
    std::vector<std::pair<double, float>> steps;  // (time, volume)
    // Runs past the end of the ramp at 0.6 s, so an eleventh step would be caught as well.
    while (runner().now() < 0.7) {
        runner().stepFrames(1);
        // Asks for a second ramp halfway through. If it were accepted, the volume would head for 0
        // and the later steps would miss their expected values.
        if (runner().now() > 0.29 && runner().now() < 0.31) LumoAudio::setVolume(id, 0.6f, 0.0f);
        for (const auto& c : audio().calls())
            if (c.op == "setVolume") steps.emplace_back(runner().now(), c.volume);
        audio().clearCalls();
    }
    ASSERT_EQ(steps.size(), 10u);
    for (size_t k = 0; k < steps.size(); ++k) {
        EXPECT_NEAR(steps[k].second, 0.95f - 0.05f * k, 1e-5) << "step " << k + 1;
        EXPECT_NEAR(steps[k].first, 0.06 * (k + 1), 1.0 / 60) << "step " << k + 1;
    }
    EXPECT_FALSE(LumoAudio::_volumeRunning);

    LumoAudio::setVolume(id, 0.12f, 1.0f);  // the ramp is free again
    runner().advance(0.2);
    // The step time stays at 0.06 s, so a ramp of 0.12 s has two steps, and the last of them lands
    // on the target exactly.
    EXPECT_EQ(calls("setVolume"), 2u);
    EXPECT_FLOAT_EQ(audio().getVolume(id), 1.0f);
}

TEST_F(LumoAudioTest, MusicVolumeNeedsMusic) {
    LumoAudio::setMusicVolume(0.6f, 0.5f);
    // With no music the ramp must not count as running, since a running ramp makes later requests
    // go unheard.
    EXPECT_FALSE(LumoAudio::_volumeRunning);
    LumoAudio::playMainTheme();
    LumoAudio::setMusicVolume(0.6f, 0.5f);
    EXPECT_TRUE(LumoAudio::_volumeRunning);
    runner().advance(0.65);
    EXPECT_NEAR(audio().getVolume(LumoAudio::_BGMID), 0.5f, 1e-5);
}

// The wait is the first sound's own length: at 0.35 s it is still within its 0.4 s, and at 0.45 s
// the second has started, found through the voice folder.
TEST_F(LumoAudioTest, SequencePlaysTheSecondAfterTheFirstsDuration) {
    audio().setDuration("sfx/touch.ogg", 0.4f);
    LumoAudio::playSequence("sfx/touch", "sfx/hello");
    EXPECT_EQ(audio().playedFiles(), (std::vector<std::string>{"sfx/touch.ogg"}));
    runner().advance(0.35);
    EXPECT_EQ(audio().playedFiles().size(), 1u);
    runner().advance(0.1);
    EXPECT_EQ(lastPlayed(), "sfx/voices_en/hello.ogg");
}

// Callers pass the name without an extension, as for playing, so that the preloaded file and the
// played one are the same.
TEST_F(LumoAudioTest, PreloadAndUnloadAppendTheExtension) {
    LumoAudio::preloadEffect("sfx/touch");
    LumoAudio::unloadEffect("sfx/touch");
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].op, "preload");
    EXPECT_EQ(audio().calls()[0].file, "sfx/touch.ogg");
    EXPECT_EQ(audio().calls()[1].op, "uncache");
    EXPECT_EQ(audio().calls()[1].file, "sfx/touch.ogg");
}

}  // namespace
}  // namespace kit_test
