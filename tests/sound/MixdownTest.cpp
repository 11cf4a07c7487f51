// The offline mix plays recorded calls as the SDL_mixer backend does: integer volume, the
// mixer's clamp at full scale, loops, pauses, stops and one music stream at a time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/sound/Mixdown.h"

namespace {

// Seconds per output frame; it lets the cases below give times as frame numbers.
constexpr double kFrame = 1.0 / sound::Mixdown::kRate;

// Constant sounds, so each output frame tells which sounds are playing at what volume.
sound::Pcm constant(float value, size_t frames) {
    sound::Pcm p;
    p.samples.assign(frames, value);
    return p;
}

eng::AudioCall call(const char* op, int id, double frame, const char* file = "", float volume = 1,
                    bool loop = false, bool stream = false) {
    eng::AudioCall c;
    c.op = op;
    c.id = id;
    c.file = file;
    c.volume = volume;
    c.loop = loop;
    c.stream = stream;
    c.time = frame * kFrame;
    return c;
}

TEST(Mixdown, PlaysTheCallsAsTheMixerWould) {
    // The levels differ so that a sum tells which sounds are in it, and blip has a louder first
    // sample so that a loop's restart can be seen.
    const std::map<std::string, sound::Pcm> files = {
        {"half", constant(0.5f, 100)}, {"tenth", constant(0.1f, 10)}, {"stereo-ish", constant(-0.25f, 100)},
        {"blip", sound::Pcm{44100, 1, {0.2f, 0.1f, 0.1f, 0.1f, 0.1f}}}};
    // Each is the sample times 32767, rounded to nearest: 0.5 gives 16383.5 and so 16384, 0.1
    // gives 3276.7 and so 3277, 0.2 gives 6553.4 and so 6553.
    const short half = 16384, tenth = 3277, fifth = 6553;  // as the device's 16-bit samples
    // Expected frames sit on both sides of a change: a stop at frame 40 leaves 39 sounding and 40
    // silent. Blip is 5 frames long, so frame 100 is its first sample again. Tenth is 10 long, so
    // paused after 5 it has 5 left to play, from frame 50 to 54. Two halves sum to 32768, one over
    // the 16-bit limit, hence 32767.
    const struct {
        const char* name;
        std::vector<eng::AudioCall> calls;
        std::vector<std::pair<size_t, short>> expect;  // (frame, left sample == right sample)
    } cases[] = {
        {"one sound, then silence", {call("play", 1, 0, "half")}, {{0, half}, {99, half}, {100, 0}}},
        {"starts at its time", {call("play", 1, 50, "tenth")}, {{49, 0}, {50, tenth}, {59, tenth}, {60, 0}}},
        {"two add up and clamp", {call("play", 1, 0, "half"), call("play", 2, 0, "half")}, {{0, 32767}}},
        {"volume 0.5 is 64 of 128", {call("play", 1, 0, "half", 0.5f)}, {{0, 8192}}},
        {"set volume later", {call("play", 1, 0, "half"), call("setVolume", 1, 10, "", 0.25f)}, {{9, half}, {10, 4096}}},
        {"a loop starts again from its start",
         {call("play", 1, 0, "blip", 1, true)}, {{0, fifth}, {4, tenth}, {5, fifth}, {6, tenth}, {100, fifth}}},
        {"stopped", {call("play", 1, 0, "half"), call("stop", 1, 40)}, {{39, half}, {40, 0}}},
        {"paused, then resumed where it was",
         {call("play", 1, 0, "tenth"), call("pause", 1, 5), call("resume", 1, 50)},
         {{4, tenth}, {5, 0}, {49, 0}, {50, tenth}, {54, tenth}, {55, 0}}},
        {"pause all and resume all",
         {call("play", 1, 0, "half"), call("play", 2, 0, "tenth", 1, true), call("pauseAll", -1, 20),
          call("resumeAll", -1, 30)},
         {{19, half + tenth}, {20, 0}, {30, half + tenth}}},
        {"stop all", {call("play", 1, 0, "half"), call("stopAll", -1, 20)}, {{19, half}, {20, 0}}},
        {"a new stream replaces the old",
         {call("play", 1, 0, "half", 1, true, true), call("play", 2, 30, "tenth", 1, true, true)},
         {{29, half}, {30, tenth}, {80, tenth}}},
        {"music and an effect", {call("play", 1, 0, "half", 1, true, true), call("play", 2, 0, "stereo-ish")},
         {{0, half - 8192}}},
        {"an unknown file or a failed play is silent",
         {call("play", 1, 0, "missing"), call("play", -1, 0, "half")}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<short> out;
        // Hands out a pointer into files, which outlives the mixer, and null for a name that is
        // not there, the case of the missing file.
        sound::Mixdown mix([&files](const std::string& f) -> const sound::Pcm* {
            auto it = files.find(f);
            return it == files.end() ? nullptr : &it->second;
        });
        mix.render(c.calls, 120 * kFrame, [&out](size_t first, const short* s, size_t frames) {
            // Chunks must follow on without gap or overlap: out holds two samples a frame, so half
            // its size is the next frame due.
            EXPECT_EQ(first, out.size() / 2);
            out.insert(out.end(), s, s + frames * 2);
        });
        // 120 frames of two samples. ASSERT, because the lookups below would read past the end of
        // a shorter buffer.
        ASSERT_EQ(out.size(), 240u) << c.name;
        for (const auto& [frame, value] : c.expect) {
            EXPECT_EQ(out[frame * 2], value) << c.name << ", frame " << frame;
            EXPECT_EQ(out[frame * 2 + 1], value) << c.name << ", frame " << frame << ", right";
        }
    }
}

}  // namespace
