#pragma once
// Readers the asset tests share: whole files, PNG pixels, Ogg Vorbis length, font headers.
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/manifest/Manifest.h"

namespace assets_test {

/// The built asset folder and the manifest's entries (empty when the manifest cannot be read).
std::string assetDir();
const std::vector<manifest::Entry>& entries();

std::optional<std::string> readFile(const std::string& path);

/// A decoded PNG; pixel() gives straight (not premultiplied) RGBA.
class Image {
public:
    explicit Image(const std::string& path);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    bool ok() const;
    int width() const;
    int height() const;
    struct Rgba {
        int r, g, b, a;
    };
    Rgba pixel(int x, int y) const;
    /// The raw premultiplied pixel word, for exact comparisons.
    uint32_t word(int x, int y) const;

private:
    cairo_surface_t* surface_;
};

/// Seconds of audio in an Ogg Vorbis file (last granule / sample rate); nullopt if not one.
std::optional<double> oggVorbisSeconds(const std::string& bytes);
/// True for TrueType or OpenType font data.
bool looksLikeFont(const std::string& bytes);

}  // namespace assets_test
