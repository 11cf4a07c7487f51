/*
 * Plays a timed list of audio calls into 16-bit buffers without a sound device. render() mixes up
 * to the frame of each call, applies the call to the table of voices, and goes on to the end. A
 * voice holds a position in samples that deviceSamples() converted once and keeps for reuse.
 */
#include "tools/sound/Mixdown.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

constexpr int kMaxVolume = 128;

// Clamping comes first so the scaled value fits a short; -1 becomes -32767.
short toDevice(double x) { return short(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0)); }

}  // namespace

// Voices point into converted_, so its entries must not change or go while a voice plays. A failed
// load is not remembered and asks the loader again next time.
const std::vector<short>* Mixdown::deviceSamples(const std::string& file) {
    if (auto it = converted_.find(file); it != converted_.end()) return &it->second;
    const Pcm* pcm = loader_ ? loader_(file) : nullptr;
    if (!pcm || pcm->channels < 1 || pcm->rate <= 0 || pcm->frames() == 0) return nullptr;
    // To the device's rate (linear steps; the game's files are at that rate already) and to two
    // channels, a mono sound at full level on both.
    const double ratio = double(pcm->rate) / kRate;
    const size_t frames = size_t(std::floor(double(pcm->frames()) / ratio));
    std::vector<short> out(frames * kChannels);
    for (size_t f = 0; f < frames; ++f) {
        // At half the device rate the ratio is 0.5: output frame 3 reads position 1.5, halfway
        // between source frames 1 and 2. The last frame stands in for its missing successor.
        const double at = double(f) * ratio;
        const size_t i = std::min(size_t(at), pcm->frames() - 1), j = std::min(i + 1, pcm->frames() - 1);
        const double t = at - double(i);
        for (int c = 0; c < kChannels; ++c) {
            const int from = std::min(c, pcm->channels - 1);
            const double a = pcm->samples[i * pcm->channels + from], b = pcm->samples[j * pcm->channels + from];
            out[f * kChannels + c] = toDevice(a + (b - a) * t);
        }
    }
    return &(converted_[file] = std::move(out));
}

void Mixdown::apply(const eng::AudioCall& call) {
    const std::string& op = call.op;
    auto voice = voices_.find(call.id);
    if (op == "play") {
        if (call.id == eng::kInvalidAudioId) return;
        // One stream plays at a time. The old one goes even if the new file yields no samples.
        // This may invalidate the iterator found above, which this branch does not use.
        if (call.stream) std::erase_if(voices_, [](const auto& v) { return v.second.stream; });
        if (const std::vector<short>* samples = deviceSamples(call.file)) {
            const int volume = int(std::lround(std::clamp(call.volume, 0.0f, 1.0f) * kMaxVolume));
            // An id already in use starts over from frame 0, unpaused.
            voices_[call.id] = Voice{samples, 0, volume, call.loop, call.stream, false};
        }
    } else if (op == "stop") {
        if (voice != voices_.end()) voices_.erase(voice);
    } else if (op == "pause" || op == "resume") {
        if (voice != voices_.end()) voice->second.paused = op == "pause";
    } else if (op == "setVolume") {
        if (voice != voices_.end())
            voice->second.volume = int(std::lround(std::clamp(call.volume, 0.0f, 1.0f) * kMaxVolume));
    } else if (op == "stopAll") {
        voices_.clear();
    } else if (op == "pauseAll" || op == "resumeAll") {
        // Only voices present now are touched: one played after pauseAll is heard, and resumeAll
        // also wakes those paused singly.
        for (auto& [id, v] : voices_) v.paused = op == "pauseAll";
    }
}

void Mixdown::mix(size_t frames, short* out) {
    std::fill(out, out + frames * kChannels, short(0));
    auto add = [&](Voice& v) {
        if (v.paused) return;
        const std::vector<short>& s = *v.samples;
        const size_t length = s.size() / kChannels;
        for (size_t f = 0; f < frames && v.pos < length; ++f) {
            for (int c = 0; c < kChannels; ++c) {
                // SDL_MixAudioFormat: scale by volume / 128, add, clamp to the 16-bit range.
                const int sum = out[f * kChannels + c] + s[v.pos * kChannels + c] * v.volume / kMaxVolume;
                // Clamped after each voice, so order counts: 30000 plus 10000 at volume 64 is
                // 35000, cut to 32767, and a following -10000 gives 22767. Hence streams go first,
                // then the rest.
                out[f * kChannels + c] = short(std::clamp(sum, -32768, 32767));
            }
            // A looping voice wraps at once and so never stands at its end, which is what the
            // clean-up below looks for.
            if (++v.pos == length && v.loop) v.pos = 0;
        }
    };
    for (auto& [id, v] : voices_)
        if (v.stream) add(v);
    for (auto& [id, v] : voices_)
        if (!v.stream) add(v);
    std::erase_if(voices_, [](const auto& v) { return v.second.pos >= v.second.samples->size() / kChannels; });
}

void Mixdown::render(const std::vector<eng::AudioCall>& calls, double seconds, const Sink& sink) {
    voices_.clear();
    const size_t end = size_t(std::llround(seconds * kRate));
    constexpr size_t kBuffer = 1024;
    std::vector<short> buffer(kBuffer * kChannels);
    size_t at = 0;
    auto runTo = [&](size_t frame) {
        // Does nothing for a frame already passed, so a call timed before its predecessor takes
        // effect at the current position.
        while (at < frame) {
            const size_t n = std::min(kBuffer, frame - at);
            mix(n, buffer.data());
            // The buffer is reused for the next piece, so the sink must use the samples before it
            // returns.
            sink(at, buffer.data(), n);
            at += n;
        }
    };
    for (const eng::AudioCall& call : calls) {
        // Stopping exactly at the call's frame, even mid-buffer, keeps its timing exact. Negative
        // times count as 0, and times past the end are held to it.
        runTo(std::min(end, size_t(std::llround(std::max(0.0, call.time) * kRate))));
        apply(call);
    }
    runTo(end);
}

}  // namespace sound
