#pragma once
// Level measures of a sound or a mix: peak, samples at full scale, RMS and loudness.
// Loudness is ITU-R BS.1770 integrated loudness (K-weighted, 400 ms blocks with 75 % overlap,
// absolute gate -70 LUFS, relative gate -10 LU); a sound shorter than one block is measured as
// one block of its own length, so a click has a loudness too.
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "tools/sound/Pcm.h"

namespace sound {

inline constexpr double kSilent = -std::numeric_limits<double>::infinity();
/// The largest 16-bit sample, as a float: a sample this large has reached full scale.
inline constexpr double kFullScale = 32767.0 / 32768.0;

struct Levels {
    double seconds = 0;
    double peak = 0;           // largest |sample|, full scale 1
    size_t clipped = 0;        // samples at or beyond full scale
    double rmsDb = kSilent;    // dBFS over every sample, unweighted and ungated
    double loudness = kSilent; // LUFS; kSilent when no block passes the absolute gate
};

/// Accumulates the measures over samples fed in pieces (a mix rendered a buffer at a time).
class LevelMeter {
public:
    LevelMeter(int rate, int channels, double blockSeconds = 0.4);
    void feed(const float* interleaved, size_t frames);
    Levels result() const;

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double step(double x);
    };
    int rate_, channels_;
    size_t hopFrames_;
    std::vector<std::array<Biquad, 2>> kWeight_;  // per channel: shelf, then high-pass
    double hopEnergy_ = 0;                          // weighted sum of squares, this hop so far
    size_t hopFill_ = 0;
    std::array<double, 4> lastHops_{};              // the four hops that make one block
    size_t hops_ = 0;
    std::vector<double> blocks_;                    // mean square of each complete block
    size_t frames_ = 0, clipped_ = 0;
    double peak_ = 0, sumSquares_ = 0;
};

/// All measures of a whole sound (blocks shortened to the sound's length when it is shorter).
Levels measure(const Pcm& pcm);
/// The largest jump from the last frame back to the first, as a loop plays on: 0 when seamless.
double seamJump(const Pcm& pcm);
/// Seconds at the end below -60 dBFS.
double trailingSilence(const Pcm& pcm);
double toDb(double amplitude);

}  // namespace sound
