/*
 * Moves sound samples between files and memory: two readers fill an interleaved float Pcm, and a
 * writer turns 16-bit samples into a WAV file. The readers report failure through one helper that
 * stores the reason and yields an empty optional, while the writer returns only a bool.
 */
#include "tools/sound/Pcm.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace sound {
namespace {

// The nullopt_t result converts to any optional, so a reader can return this call directly; a null
// error drops the reason.
std::nullopt_t fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// Shifting emits the low byte first whatever the host's byte order, as WAV requires: 44100
// (0xAC44) goes out as 44 AC 00 00.
void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

}  // namespace

std::optional<Pcm> readOgg(const std::string& path, std::string* error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return fail(error, "not a readable Ogg Vorbis file");
    Pcm pcm;
    // The info belongs to vf, so rate and channels are copied out before ov_clear. Once the open
    // succeeds, each return must clear vf first.
    const vorbis_info* info = ov_info(&vf, -1);
    pcm.rate = int(info->rate);
    pcm.channels = info->channels;
    for (;;) {
        float** data = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &data, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&vf);
            return fail(error, "corrupt Vorbis data");
        }
        // One logical stream per file: a chained file with other channel counts is refused.
        if (ov_info(&vf, section)->channels != pcm.channels) {
            ov_clear(&vf);
            return fail(error, "channel count changes inside the file");
        }
        // Vorbis hands out one array per channel and n counts frames, so stereo is woven as L0 R0
        // L1 R1.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(data[c][i]);
    }
    ov_clear(&vf);
    return pcm;
}

std::optional<Pcm> readRawFloat(const std::string& path, int rate, int channels, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot open");
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) pcm.samples.push_back(v);
    return pcm;
}

bool writeWav(const std::string& path, const std::vector<short>& interleaved, int rate, int channels) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t bytes = uint32_t(interleaved.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size omits its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * channels * 2));
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (short s : interleaved) put16(out, uint16_t(s));
    return bool(out);
}

}  // namespace sound
