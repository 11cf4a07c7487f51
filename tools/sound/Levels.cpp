/*
 * Measures level and loudness of interleaved float samples. The meter filters each channel,
 * gathers the energy in hops of a quarter block and joins every four successive hops into a block;
 * result() then gates the blocks and averages them. All running state lives in the meter, so a
 * sound may be fed in pieces of any length. measure() does the whole of this for one sound, and
 * the remaining functions inspect a sound's ends or convert units.
 */
#include "tools/sound/Levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace sound {
namespace {

constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;

// Silence is handled apart because the logarithm of 0 has no finite value.
double blockLoudness(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : kSilent; }

}  // namespace

// The older values must be shifted before the newer ones overwrite them. The coefficients are
// already divided by a0, so it does not appear here.
double LevelMeter::Biquad::step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// Four hops make a block: 0.4 s at 48000 Hz is 19200 frames, so a hop is 4800. The minimum of one
// frame keeps a hop from being empty.
LevelMeter::LevelMeter(int rate, int channels, double blockSeconds)
    : rate_(rate), channels_(channels), hopFrames_(std::max<size_t>(1, size_t(std::lround(blockSeconds * rate / 4)))) {
    // The K-weighting of BS.1770, a high shelf then a high-pass, made for this sample rate by the
    // bilinear transform of its analogue prototypes.
    const double pi = std::numbers::pi;
    double K = std::tan(pi * 1681.974450955533 / rate);
    const double Q = 0.7071752369554196;
    const double Vh = std::pow(10.0, 3.999843853973347 / 20), Vb = std::pow(Vh, 0.4996667741545416);
    double a0 = 1 + K / Q + K * K;
    Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
                 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    K = std::tan(pi * 38.13547087602444 / rate);
    const double Qh = 0.5003270373238773;
    a0 = 1 + K / Qh + K * K;
    Biquad highPass{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Qh + K * K) / a0};
    // Every channel gets its own pair of filters, since each remembers that channel's past
    // samples.
    kWeight_.assign(size_t(std::max(channels, 1)), {shelf, highPass});
}

void LevelMeter::feed(const float* s, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels_; ++c) {
            const double x = s[f * channels_ + c];
            const double a = std::fabs(x);
            peak_ = std::max(peak_, a);
            if (a >= kFullScale) ++clipped_;
            sumSquares_ += x * x;
            const double y = kWeight_[c][1].step(kWeight_[c][0].step(x));
            hopEnergy_ += y * y;  // every channel weighs 1 (left, right or mono)
        }
        if (++hopFill_ == hopFrames_) {
            // A ring of four: the new hop replaces the oldest, and the order is irrelevant as only
            // the sum is used. From the fourth hop on each hop completes a block, so 20 hops give
            // 17 blocks.
            lastHops_[hops_ % 4] = hopEnergy_;
            hopEnergy_ = 0;
            hopFill_ = 0;
            if (++hops_ >= 4)
                blocks_.push_back(std::accumulate(lastHops_.begin(), lastHops_.end(), 0.0) / double(4 * hopFrames_));
        }
    }
    frames_ += frames;
}

Levels LevelMeter::result() const {
    Levels out;
    out.seconds = rate_ > 0 ? double(frames_) / rate_ : 0;
    out.peak = peak_;
    out.clipped = clipped_;
    const size_t samples = frames_ * size_t(channels_);
    if (samples > 0 && sumSquares_ > 0) out.rmsDb = 10 * std::log10(sumSquares_ / double(samples));

    // Works on a copy, so asking for a result leaves the meter ready for more samples.
    std::vector<double> blocks = blocks_;
    if (blocks.empty() && frames_ > 0) {
        // Shorter than one block: the whole of it is the block.
        double energy = hopEnergy_;
        // With no complete block at most three hops have ended, so the ring still holds them all.
        for (size_t h = 0; h < std::min<size_t>(hops_, 4); ++h) energy += lastHops_[h];
        blocks.push_back(energy / double(frames_));
    }
    auto gatedMean = [&blocks](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (blockLoudness(z) > gate) {
                sum += z;
                ++n;
            }
        return n ? sum / double(n) : 0.0;
    };
    // Two passes: blocks at -20 and -50 LUFS average about -23, which sets the gate near -33; the
    // second pass drops the quiet block and gives -20.
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated > 0) out.loudness = blockLoudness(gatedMean(blockLoudness(ungated) + kRelativeGate));
    return out;
}

Levels measure(const Pcm& pcm) {
    LevelMeter meter(pcm.rate, pcm.channels, std::min(0.4, pcm.seconds()));
    meter.feed(pcm.samples.data(), pcm.frames());
    return meter.result();
}

double seamJump(const Pcm& pcm) {
    const size_t n = pcm.frames();
    if (n < 2) return 0;
    double jump = 0;
    for (int c = 0; c < pcm.channels; ++c)
        jump = std::max(jump, double(std::fabs(pcm.samples[c] - pcm.samples[(n - 1) * pcm.channels + c])));
    return jump;
}

double trailingSilence(const Pcm& pcm) {
    // -60 dB as an amplitude, 0.001.
    const double quiet = std::pow(10.0, -60.0 / 20);
    size_t i = pcm.samples.size();
    while (i > 0 && std::fabs(pcm.samples[i - 1]) < quiet) --i;
    return pcm.rate > 0 ? double(pcm.frames() - i / size_t(std::max(pcm.channels, 1))) / pcm.rate : 0;
}

double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : kSilent; }

}  // namespace sound
