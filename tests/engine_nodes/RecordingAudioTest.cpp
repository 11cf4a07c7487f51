// The recording audio player: calls are kept, and sounds end on the virtual clock.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Audio.h"

using namespace eng;
using namespace nodes_test;

namespace {

// Plays sounds through the global audio() and checks the outcome on the runner's recording player,
// which is the same object. No sound is heard: a sound lasts for a set time on the virtual clock,
// and advancing the runner is what ends it and calls its finish callback. The tests cover ending,
// looping, stopping and pausing, then streams and files that can't be played, and last the player
// with no backend set.
TEST_F(NodesTest, FinishCallbacksFireOnTheVirtualClock) {
    RecordingAudio& rec = runner().audio();
    ASSERT_EQ(&audio(), &rec);
    rec.setDuration("sfx/tagline.ogg", 0.5f);
    std::vector<std::pair<int, double>> finished;
    auto note = [&](int id, const std::string&) { finished.push_back({id, runner().now()}); };

    int tagline = audio().play("sfx/tagline.ogg", false, 0.8f, false);
    int loop = audio().play("sfx/spin.ogg", true, 1, false);
    // No duration was set for this file, so it counts as 1 s. Both copies are still playing at
    // 0.45 s, when one is stopped and the other paused.
    int stopped = audio().play("sfx/touch.ogg", false, 1, false);
    int paused = audio().play("sfx/touch.ogg", false, 1, false);
    for (int id : {tagline, loop, stopped, paused}) audio().setFinishCallback(id, note);
    EXPECT_FLOAT_EQ(audio().getDuration(tagline), 0.5f);

    runner().advance(0.45);
    EXPECT_TRUE(finished.empty());
    audio().stop(stopped);
    audio().pause(paused);
    // The clock goes from 0.45 to 0.55 s and so passes the 0.5 s end of the first sound.
    runner().advance(0.1);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, tagline);
    // An end is noticed on a frame, so the callback may come up to one frame of 1/60 s late; the
    // tiny extra allows for rounding.
    EXPECT_NEAR(finished[0].second, 0.5, 1.0 / 60 + 1e-9);
    EXPECT_FALSE(audio().isPlaying(tagline));

    runner().advance(2);  // the looping sound never ends, the stopped one never reports
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(audio().isPlaying(loop));
    audio().resume(paused);  // 0.55 s of its 1 s were left when paused
    // 0.6 s is just more than the 0.55 s left, so the resumed sound ends within this step.
    runner().advance(0.6);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[1].first, paused);

    // Plays are counted when they start, so the stopped sound counts too.
    EXPECT_EQ(rec.playCount("sfx/touch.ogg"), 2u);
    const AudioCall& first = rec.calls().front();
    EXPECT_EQ(first.op, "play");
    EXPECT_EQ(first.file, "sfx/tagline.ogg");
    EXPECT_FLOAT_EQ(first.volume, 0.8f);
    EXPECT_EQ(first.id, tagline);
}

TEST_F(NodesTest, StreamsReplaceEachOtherAndUnplayableFilesFail) {
    RecordingAudio& rec = runner().audio();
    rec.setUnplayable("sfx/missing.ogg");
    EXPECT_EQ(audio().play("sfx/missing.ogg", false, 1, false), kInvalidAudioId);
    // The last argument marks a sound as a stream. Starting a second stream ends the first, even
    // though the first was looping.
    int theme = audio().play("sfx/theme.ogg", true, 1, true);
    int game = audio().play("sfx/gameplay.ogg", true, 1, true);
    EXPECT_FALSE(audio().isPlaying(theme));
    EXPECT_TRUE(audio().isPlaying(game));
    audio().pauseAll();
    EXPECT_FALSE(audio().isPlaying(game));
    audio().resumeAll();
    EXPECT_TRUE(audio().isPlaying(game));
    audio().stopAll();
    EXPECT_TRUE(rec.liveIds().empty());
}

TEST_F(NodesTest, SilentPlayerAnswersWithoutABackend) {
    // The backend is a global setting, so it is put back at the end of the test, before the runner
    // that owns the player is destroyed.
    setAudioBackend(nullptr);
    EXPECT_EQ(audio().play("sfx/touch.ogg", false, 1, false), kInvalidAudioId);
    EXPECT_FALSE(audio().isPlaying(0));
    EXPECT_FLOAT_EQ(audio().getDuration(kInvalidAudioId), -1);
    // With no player behind it, this call only has to return.
    audio().pump();
    setAudioBackend(&runner().audio());
}

}  // namespace
