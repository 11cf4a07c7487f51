#pragma once
// Decoded sound: interleaved float samples, full scale 1.0.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sound {

struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, channels per frame

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

/// Decodes an Ogg Vorbis file; nullopt with a reason in *error when it cannot be read.
std::optional<Pcm> readOgg(const std::string& path, std::string* error = nullptr);
/// Reads raw native-endian 32-bit float samples (what `sox -t f32` writes).
std::optional<Pcm> readRawFloat(const std::string& path, int rate, int channels, std::string* error = nullptr);
/// Writes 16-bit PCM as a WAV file (for listening to a mix); false when it cannot be written.
bool writeWav(const std::string& path, const std::vector<short>& interleaved, int rate, int channels);

}  // namespace sound
