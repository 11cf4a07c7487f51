/*
 * Reads the first 24 bytes of a file, checks them as a PNG header and takes the picture size from
 * it. PngHeaderTextures pairs that size with a fresh id.
 */
#include "engine/PngHeader.h"

#include <cstdio>
#include <cstring>

namespace eng {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderBytes = 24;  // signature, chunk length, "IHDR", width, height
// Also keeps both sides well within int for the casts in parsePngSize.
constexpr uint32_t kMaxSide = 1u << 24;

uint32_t readBigEndian(const unsigned char* p) {
    // Widening before the shift keeps a high first byte out of the sign bit. Bytes 0, 0, 1, 0 give
    // 256.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

std::optional<PngSize> parsePngSize(const unsigned char* data, size_t length) {
    if (!data || length < kHeaderBytes) return std::nullopt;
    if (std::memcmp(data, kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    uint32_t w = readBigEndian(data + 16);
    uint32_t h = readBigEndian(data + 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return PngSize{int(w), int(h)};
}

std::optional<PngSize> readPngSize(const std::string& fullPath) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return std::nullopt;
    unsigned char buf[kHeaderBytes];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    // A short read gives n below 24, which is rejected before any unfilled byte is looked at.
    return parsePngSize(buf, n);
}

}  // namespace eng

namespace eng {

std::optional<TextureInfo> PngHeaderTextures::load(const std::string& fullPath) {
    auto size = readPngSize(fullPath);
    if (!size) return std::nullopt;
    // The id advances only on success, and loading the same path twice gives two ids.
    return TextureInfo{nextId_++, size->width, size->height};
}

}  // namespace eng
