#pragma once
// Picture sizes straight from a PNG file's header, without decoding pixels: what the engine needs
// for node sizes and hit tests when no real texture backend is installed.
#include <optional>
#include <string>

namespace eng {

struct PngSize {
    int width = 0, height = 0;
};

/// Width and height from the IHDR chunk of the PNG at `fullPath`; nullopt when the file is
/// missing, too short, not a PNG, or declares a zero or absurd size.
std::optional<PngSize> readPngSize(const std::string& fullPath);

/// The same check on bytes already in memory (at least the first 24 bytes of the file).
std::optional<PngSize> parsePngSize(const unsigned char* data, size_t length);

}  // namespace eng

#include "engine/Texture.h"

namespace eng {

/// A texture backend that keeps no pixels: ids count up from 1 and sizes come from PNG headers.
/// The texture cache falls back to one of these when no real backend is installed.
class PngHeaderTextures : public TextureBackend {
public:
    std::optional<TextureInfo> load(const std::string& fullPath) override;
    void unload(TextureId id) override { (void)id; }

private:
    TextureId nextId_ = 1;
};

}  // namespace eng
