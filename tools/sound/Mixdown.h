#pragma once
// Mixes recorded audio calls offline, as the SDL_mixer backend plays them: 44.1 kHz stereo
// 16-bit, mono files on both sides, volume v as the mixer's integer volume round(v * 128),
// the music stream first and then each effect added with the mixer's clamp at full scale.
// Sounds run for their real length, loop, pause, resume and stop at the recorded times.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/headless/RecordingAudio.h"
#include "tools/sound/Pcm.h"

namespace sound {

class Mixdown {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    /// Finds a file's decoded sound, or null when it cannot be played (nothing is heard).
    using Loader = std::function<const Pcm*(const std::string& file)>;
    /// Receives the mix in pieces: frames of kChannels interleaved samples from frame `first` on.
    using Sink = std::function<void(size_t first, const short* interleaved, size_t frames)>;

    explicit Mixdown(Loader loader) : loader_(std::move(loader)) {}
    /// Mixes calls (in the order recorded, each at its time) from 0 to `seconds`.
    void render(const std::vector<eng::AudioCall>& calls, double seconds, const Sink& sink);

private:
    struct Voice {
        const std::vector<short>* samples;  // kChannels interleaved, the device's format
        size_t pos = 0;                     // next frame
        int volume = 128;
        bool loop = false, stream = false, paused = false;
    };
    const std::vector<short>* deviceSamples(const std::string& file);
    void apply(const eng::AudioCall& call);
    void mix(size_t frames, short* out);

    Loader loader_;
    std::map<std::string, std::vector<short>> converted_;
    std::map<int, Voice> voices_;  // by id: the stream and effects in the order they started
};

}  // namespace sound
