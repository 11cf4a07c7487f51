// Loudness as BS.1770 defines it (a 997 Hz tone at full scale in one channel reads -3.01 LUFS),
// gating that ignores silence, short sounds measured as one block, and the level rules built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/sound/Levels.h"
#include "tools/sound/SoundCheck.h"

namespace {

// Writes the same sample to each channel of a frame, so a stereo tone has twice the summed power
// of a mono one. The wave starts at sin(0) = 0, which the seam test relies on.
sound::Pcm tone(double hz, double amplitude, double seconds, int rate = 44100, int channels = 1) {
    sound::Pcm p;
    p.rate = rate;
    p.channels = channels;
    const size_t n = size_t(seconds * rate);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.push_back(float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    return p;
}

sound::Pcm silence(double seconds, int rate = 44100) {
    sound::Pcm p;
    p.rate = rate;
    p.samples.assign(size_t(seconds * rate), 0.0f);
    return p;
}

// The result keeps a's rate and channels; b's are not looked at, so both must agree.
sound::Pcm joined(sound::Pcm a, const sound::Pcm& b) {
    a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
    return a;
}

TEST(Loudness, MatchesTheStandardsToneAtEveryRateAndLevel) {
    // Amplitude 0.1 is 20 * log10(0.1) = -20 dB, which turns -3.01 into -23.01; a second equal
    // channel doubles the power and adds 3.01 dB, which gives -20.0.
    const struct {
        const char* name;
        sound::Pcm pcm;
        double lufs;
    } cases[] = {
        {"full scale, 44.1 kHz", tone(997, 1.0, 3), -3.01},
        {"full scale, 48 kHz", tone(997, 1.0, 3, 48000), -3.01},
        {"-20 dB, 44.1 kHz", tone(997, 0.1, 3), -23.01},
        {"stereo counts both sides", tone(997, 0.1, 3, 44100, 2), -20.0},
        // The silence is gated out (ungated it would read -29.4); the three blocks over the tone's
        // end still count, 0.22 dB down.
        {"then 10 s of silence", joined(tone(997, 0.1, 3), silence(10)), -23.23},
        {"a 60 ms click is one block", tone(997, 0.1, 0.06), -23.01},
        // 30 Hz lies below the weighting's high-pass (-6 dB at 38 Hz): 8.3 dB down, and no shelf.
        {"the low end weighs little", tone(30, 0.1, 3), -32.0},
    };
    for (const auto& c : cases) {
        const sound::Levels l = sound::measure(c.pcm);
        EXPECT_NEAR(l.loudness, c.lufs, 0.1) << c.name;
    }
    EXPECT_EQ(sound::measure(silence(1)).loudness, sound::kSilent);
    // 1e-4 is -80 dB, so the tone stands at -83.01 LUFS and reads as kSilent itself, just as true
    // silence does.
    EXPECT_EQ(sound::measure(tone(997, 1e-4, 1)).loudness, sound::kSilent) << "below the -70 LUFS gate";
}

TEST(Loudness, FedInPiecesIsTheSameAsAtOnce) {
    const sound::Pcm p = joined(tone(440, 0.3, 1.3), joined(silence(0.7), tone(2000, 0.05, 2.1)));
    sound::LevelMeter whole(p.rate, 1), pieces(p.rate, 1);
    whole.feed(p.samples.data(), p.frames());
    // Piece sizes run 1, 4, 13, 40, 121, 364, 1093, 3280, 1655 and so on, so the cuts fall at
    // uneven places. The + 1 keeps a size from being 0, which would never end the loop; at moves
    // on by the old n before n changes.
    for (size_t at = 0, n = 1; at < p.frames(); at += n, n = n * 3 % 4093 + 1)
        pieces.feed(p.samples.data() + at, std::min(n, p.frames() - at));
    EXPECT_DOUBLE_EQ(pieces.result().loudness, whole.result().loudness);
    EXPECT_DOUBLE_EQ(pieces.result().rmsDb, whole.result().rmsDb);
}

TEST(Levels, PeakFullScaleSamplesSeamAndTail) {
    sound::Pcm p = joined(tone(100, 0.5, 0.5), silence(0.25));
    p.samples[10] = 1.0f;
    // The negative sample shows that the peak is a magnitude, and that a sample beyond full scale
    // counts as clipped along with the one exactly at it.
    p.samples[20] = -1.2f;
    const sound::Levels l = sound::measure(p);
    EXPECT_FLOAT_EQ(l.peak, 1.2f);
    EXPECT_EQ(l.clipped, 2u);
    EXPECT_NEAR(sound::trailingSilence(p), 0.25, 0.001);
    EXPECT_EQ(sound::seamJump(p), 0) << "starts and ends at zero";
    // The last sample is still 0, so the jump from the end back to the start is now 0.2.
    p.samples.front() = 0.2f;
    EXPECT_FLOAT_EQ(sound::seamJump(p), 0.2f);
}

TEST(LevelRules, EachFaultOfASoundIsNamed) {
    const sound::Family effect{"click", -20, -10, false}, loop{"music", -26, -12, true};
    // Takes the peak in dBFS and stores it as a linear amplitude: -20 becomes 10^-1 = 0.1, and 0
    // becomes 1.
    auto report = [](double lufs, double peak, size_t clipped, double seam, double tail) {
        sound::SoundReport r;
        r.levels.loudness = lufs;
        r.levels.peak = std::pow(10.0, peak / 20);
        r.levels.clipped = clipped;
        r.seam = seam;
        r.tail = tail;
        return r;
    };
    // -17.1 is 2.9 dB from the target of -20 and passes, -23.5 is 3.5 dB away and fails. A seam of
    // 0.5 is fine for an effect but 0.16 is a fault in a loop, while a tail of 0.4 s counts
    // against the effect alone.
    const struct {
        const char* name;
        const sound::Family& family;
        sound::SoundReport report;
        std::vector<std::string> problems;
    } cases[] = {
        {"on target", effect, report(-21, -14, 0, 0.5, 0), {}},
        {"2.9 dB loud", effect, report(-17.1, -12, 0, 0, 0), {}},
        {"silent", effect, report(sound::kSilent, -90, 0, 0, 0), {"silent"}},
        {"clips", effect, report(-20, 0, 3, 0, 0), {"3 samples at full scale", "peak 0.0 dBFS above the family's ceiling -10.0"}},
        {"too quiet", effect, report(-23.5, -18, 0, 0, 0), {"loudness -23.5 LUFS, more than 3 dB from the family's -20.0"}},
        {"silent tail", effect, report(-20, -14, 0, 0, 0.4), {"0.40 s of silence at the end"}},
        {"loop with a seam", loop, report(-26, -15, 0, 0.16, 0.4), {"loop seam jumps 0.160 of full scale"}},
    };
    for (const auto& c : cases) EXPECT_EQ(sound::problems(c.family, c.report), c.problems) << c.name;
}

TEST(LevelRules, TheTableNamesAFamilyForEachSound) {
    std::string error;
    auto table = sound::parseLevelTable("# comment\nfamily music -26 -12 loop\nfamily click -22 -12\n\n"
                                        "sound sfx/theme music\nsound sfx/touch click\n",
                                        &error);
    ASSERT_TRUE(table) << error;
    EXPECT_TRUE(table->families.at("music").loop);
    EXPECT_FALSE(table->families.at("click").loop);
    EXPECT_EQ(table->families.at("click").loudness, -22);
    EXPECT_EQ(table->familyOf.at("sfx/touch"), "click");

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"sound sfx/touch click\n", "line 1: family not declared above"},
        {"family click -22\n", "line 1: expected: family <name> <LUFS> <ceiling>"},
        {"family click -22 -12 looping\n", "line 1: the only flag is \"loop\""},
        {"family c -2 -1\nsound a c\nsound a c\n", "line 3: sound listed twice"},
        {"family c -2 -1\nsound a c extra\n", "line 2: expected: sound <name> <family>"},
        {"volume 3\n", "line 1: a line starts with family, sound or #"},
    };
    // From the second case on, error still holds the previous message here, so the comparison
    // passes only if the parser replaces the text and does not add to it.
    for (const auto& b : bad) {
        EXPECT_FALSE(sound::parseLevelTable(b.text, &error)) << b.text;
        EXPECT_EQ(error, b.error) << b.text;
    }
}

}  // namespace
