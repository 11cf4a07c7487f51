// The SDL_mixer player on the dummy audio driver. A sound "ending by itself" is made by halting
// its channel behind the player's back, which is what the mixer does when a sound runs out; so
// nothing here waits for audio to play.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/sdl/SdlAudio.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 0x1234
// is written as 34 12.
void put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ofstream& f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff));
    put16(f, uint16_t(v >> 16));
}

// A 16-bit stereo PCM WAV of `seconds` of a quiet square wave.
bool writeWav(const std::string& path, double seconds, int rate = 44100) {
    std::ofstream f(path, std::ios::binary);
    // A frame is two channels of two bytes. A quarter second at 44100 Hz gives 11025 frames and
    // 44100 bytes.
    const uint32_t frames = uint32_t(seconds * rate), bytes = frames * 4;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk and 8
    // of data header make the 36.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, two channels, sample rate, bytes per second, bytes per
    // frame and bits per sample. These must agree with the samples written below, or the duration
    // read back would be wrong.
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate) * 4);
    put16(f, 4);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 50 frames, so a full wave takes 100 frames, or 441 Hz at the
        // default rate. The negative level is stored in two's complement.
        const uint16_t s = (i / 50) % 2 ? 2000 : uint16_t(-2000);
        put16(f, s);
        put16(f, s);
    }
    // A stream that failed to open stays failed through all the writes, so this one check reports
    // it.
    return bool(f);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testFolder();
        setResourceRoot(root_);
        ASSERT_TRUE(writeWav(root_ + "/quarter.wav", 0.25));
        ASSERT_TRUE(writeWav(root_ + "/long.wav", 2.0));
        audio_ = std::make_unique<SdlAudio>();
        ASSERT_TRUE(audio_->isOpen()) << "the dummy audio driver should open";
    }
    void TearDown() override { audio_.reset(); }

    // The channel an effect plays on: the only one busy right after it started.
    static int busyChannel() {
        // Passing -1 asks for the number of channels without changing it. The lowest busy channel
        // is returned, so call this before a second effect starts.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) return ch;
        return -1;
    }

    std::string root_;
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(AudioTest, EffectPausesResumesAndStops) {
    const int id = audio_->play("long.wav", false, 1, false);
    ASSERT_GE(id, 0);
    // The steps build on each other with the same id, so their order matters; the last one checks
    // that a stopped sound cannot be revived. The two-second file keeps the sound from running out
    // midway.
    struct Step {
        const char* name;
        void (SdlAudio::*action)(int);
        bool playing;
    } steps[] = {
        {"pause", &SdlAudio::pause, false},
        {"resume", &SdlAudio::resume, true},
        {"stop", &SdlAudio::stop, false},
        {"resume after stop", &SdlAudio::resume, false},
    };
    EXPECT_TRUE(audio_->isPlaying(id));
    for (const Step& s : steps) {
        (audio_.get()->*s.action)(id);
        EXPECT_EQ(audio_->isPlaying(id), s.playing) << s.name;
    }
}

TEST_F(AudioTest, VolumeAndDurationOfEffectsAndMusic) {
    const int effect = audio_->play("quarter.wav", false, 0.5f, false);
    const int music = audio_->play("long.wav", true, 0.25f, true);
    ASSERT_GE(effect, 0);
    ASSERT_GE(music, 0);
    EXPECT_NEAR(audio_->getDuration(effect), 0.25, 0.01);
    EXPECT_NEAR(audio_->getDuration(music), 2.0, 0.05);
    EXPECT_FLOAT_EQ(audio_->getVolume(effect), 0.5f);
    // Passing -1 reads the mixer's own music volume without setting it: 0.25 of 128 is 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    audio_->setVolume(music, 2.0f);
    EXPECT_FLOAT_EQ(audio_->getVolume(music), 1.0f) << "volume is clamped";
    // An id without a sound gets fixed answers: -1 for the duration, full volume for the volume.
    EXPECT_EQ(audio_->getDuration(kInvalidAudioId), -1);
    EXPECT_FLOAT_EQ(audio_->getVolume(12345), 1.0f);
    // Music and effects are paused by id, so holding the music must leave the effect running.
    audio_->pause(music);
    EXPECT_FALSE(audio_->isPlaying(music));
    EXPECT_TRUE(audio_->isPlaying(effect));
    audio_->resume(music);
    EXPECT_TRUE(audio_->isPlaying(music));
}

// SDL_mixer plays one music stream at a time. The old id must read as stopped even though music is
// still playing under the new one.
TEST_F(AudioTest, NewMusicReplacesTheOldStream) {
    const int first = audio_->play("long.wav", true, 1, true);
    const int second = audio_->play("quarter.wav", false, 1, true);
    EXPECT_FALSE(audio_->isPlaying(first));
    EXPECT_TRUE(audio_->isPlaying(second));
}

TEST_F(AudioTest, FinishCallbackComesFromPumpOnlyForSoundsThatEndThemselves) {
    std::vector<std::pair<int, std::string>> finished;
    auto record = [&](int id, const std::string& file) { finished.emplace_back(id, file); };
    const int ends = audio_->play("quarter.wav", false, 1, false);
    // Looked up before the second sound starts, while one channel is busy, so it surely belongs to
    // the sound that is to end.
    const int ch = busyChannel();
    const int stopped = audio_->play("long.wav", false, 1, false);
    audio_->setFinishCallback(ends, record);
    audio_->setFinishCallback(stopped, record);
    // Must come before the halt: Mix_HaltChannel(-1) halts every channel, which would end the
    // other sound too.
    ASSERT_GE(ch, 0);
    Mix_HaltChannel(ch);  // runs out
    audio_->stop(stopped);
    EXPECT_TRUE(finished.empty()) << "delivered before pump";
    // The callback runs inside this call, on the caller's thread. The stopped sound had a callback
    // as well, yet adds no entry.
    audio_->pump();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, ends);
    EXPECT_EQ(finished[0].second, "quarter.wav");
    audio_->pump();
    EXPECT_EQ(finished.size(), 1u) << "delivered twice";
}

// The end belongs to the sound's id, not to its channel. If pump looked up who holds the channel
// now, it would report the second sound, or miss the first.
TEST_F(AudioTest, AChannelReusedBeforePumpStillFinishesTheFirstSound) {
    std::vector<int> finished;
    const int first = audio_->play("quarter.wav", false, 1, false);
    audio_->setFinishCallback(first, [&](int id, const std::string&) { finished.push_back(id); });
    Mix_HaltChannel(busyChannel());
    const int second = audio_->play("long.wav", false, 1, false);  // takes the idle channel
    audio_->pump();
    EXPECT_EQ(finished, std::vector<int>{first});
    EXPECT_TRUE(audio_->isPlaying(second));
    EXPECT_FALSE(audio_->isPlaying(first));
}

TEST_F(AudioTest, WithoutASoundCardTheDummyDriverKeepsTime) {
    // The player from SetUp is closed first, so that the new one opens the audio device afresh
    // under the bad driver name.
    audio_.reset();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture logs;
    audio_ = std::make_unique<SdlAudio>();
    // The environment and the hint outlive the player, so both are put back for later tests in the
    // same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_TRUE(audio_->isOpen());
    EXPECT_EQ(logs.count("dummy driver"), 1);
    EXPECT_GE(audio_->play("quarter.wav", false, 1, false), 0);
}

TEST_F(AudioTest, MissingSoundIsSilentAndLoggedOnce) {
    LogCapture logs;
    EXPECT_EQ(audio_->play("sfx/none.ogg", false, 1, false), kInvalidAudioId);
    // The repeat must fail again but add no line, so a sound missing on every play does not fill
    // the log.
    EXPECT_EQ(audio_->play("sfx/none.ogg", false, 1, false), kInvalidAudioId);
    EXPECT_EQ(audio_->play("music/none.ogg", true, 1, true), kInvalidAudioId);
    EXPECT_EQ(logs.count("sfx/none.ogg"), 1);
    EXPECT_EQ(logs.count("music/none.ogg"), 1);
    // The id of a failed play can be passed on unchecked: these calls do nothing with it.
    audio_->stop(kInvalidAudioId);
    audio_->pause(kInvalidAudioId);
    EXPECT_FALSE(audio_->isPlaying(kInvalidAudioId));
}

TEST_F(AudioTest, UncacheStopsItsSoundsWithoutFinishing) {
    bool finished = false;
    audio_->preload("quarter.wav");
    // Looped, so it cannot end by itself and any finish reported here would come from uncache.
    const int id = audio_->play("quarter.wav", true, 1, false);
    audio_->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    audio_->uncache("quarter.wav");
    // Gives a wrongly queued finish the chance to be delivered before the check.
    audio_->pump();
    EXPECT_FALSE(audio_->isPlaying(id));
    EXPECT_FALSE(finished);
    EXPECT_GE(audio_->play("quarter.wav", false, 1, false), 0) << "loads again after uncache";
}

}  // namespace
}  // namespace eng::sdl::test
