/*
 * Turns built asset files into values that tests can compare. PNGs are decoded by cairo into a
 * surface that Image owns, with pixel() built on the raw words from word(). Audio length and font
 * type are judged from bytes already in memory, such as those readFile() returns.
 */
#include "tests/assets/AssetFiles.h"

#include <fstream>
#include <sstream>

namespace assets_test {

std::string assetDir() { return TABULA_ASSET_DIR; }

const std::vector<manifest::Entry>& entries() {
    // Loaded on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<manifest::Entry> all = manifest::load(TABULA_MANIFEST).value_or(std::vector<manifest::Entry>{});
    return all;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

Image::Image(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
Image::~Image() { cairo_surface_destroy(surface_); }
bool Image::ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
int Image::width() const { return cairo_image_surface_get_width(surface_); }
int Image::height() const { return cairo_image_surface_get_height(surface_); }

uint32_t Image::word(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    // Rows are stepped by the stride in bytes, since cairo may pad them beyond the width.
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

Image::Rgba Image::pixel(int x, int y) const {
    uint32_t w = word(x, y);
    int a = w >> 24;
    // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. Zero
    // alpha would divide by zero, so it gives 0.
    auto unpremultiply = [a](int c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
    return {unpremultiply((w >> 16) & 0xff), unpremultiply((w >> 8) & 0xff), unpremultiply(w & 0xff), a};
}

std::optional<double> oggVorbisSeconds(const std::string& bytes) {
    // First page: the Vorbis identification header carries the sample rate.
    if (bytes.size() < 58 || bytes.compare(0, 4, "OggS") != 0) return std::nullopt;
    size_t id = bytes.find("\x01vorbis");
    // The rate lies 12 bytes in, after the 7-byte marker, a 4-byte version and the channel count,
    // so 16 bytes must be there.
    if (id == std::string::npos || id + 16 > bytes.size()) return std::nullopt;
    // Reads little-endian; the uint8_t cast keeps bytes above 127 from being sign-extended.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    uint32_t rate = u32(id + 12);
    // Last page: its granule position is the number of samples in the stream.
    size_t last = bytes.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > bytes.size()) return std::nullopt;
    uint64_t granule = uint64_t(u32(last + 6)) | uint64_t(u32(last + 10)) << 32;
    return double(granule) / rate;
}

bool looksLikeFont(const std::string& bytes) {
    if (bytes.size() < 1024) return false;
    std::string tag = bytes.substr(0, 4);
    // The explicit length 4 keeps the zero bytes; without it the string would end at the first one
    // and be empty.
    return tag == std::string("\x00\x01\x00\x00", 4) || tag == "OTTO" || tag == "true";
}

}  // namespace assets_test
