#pragma once
// Texture-pack descriptions: the Apple-plist XML that texture packers write, formats 0 to 3.
#include <optional>
#include <string>
#include <vector>
#include "engine/SpriteFrame.h"

namespace eng {

struct PackedFrame {
    std::string name;
    SpriteFrame frame;                 // texture fields left empty; the cache fills them
    std::vector<std::string> aliases;  // format 3: further names of the same picture
    int page = 0;                      // which of the pack's textures holds it
};

struct TexturePack {
    int format = 0;
    std::string textureFileName;  // metadata; may be empty
    Size textureSize;             // metadata; zero when absent
    /// Metadata "pages": every texture of a pack spread over several, the first being the
    /// pack's texture; empty for a pack of one texture.
    std::vector<std::string> pages;
    std::vector<PackedFrame> frames;
};

/// Parses plist text; `source` names it in log lines. Malformed documents give nullopt and a log
/// line; single malformed frames (a page the pack does not have among them) are logged and skipped.
std::optional<TexturePack> parseTexturePack(const std::string& xml, const std::string& source);

/// Whether the frame's region lies inside a texture of that size (any size when it is zero).
bool frameFitsTexture(const SpriteFrame& frame, Size texture);

/// Numbers of a plist geometry string such as "{{1,2},{3,4}}" or "{5,6}"; nullopt unless there
/// are exactly `count` of them and nothing else.
std::optional<std::vector<float>> parsePlistNumbers(const std::string& text, size_t count);

}  // namespace eng
