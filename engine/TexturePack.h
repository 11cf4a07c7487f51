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
};

struct TexturePack {
    int format = 0;
    std::string textureFileName;  // metadata; may be empty
    Size textureSize;             // metadata; zero when absent
    std::vector<PackedFrame> frames;
};

/// Parses plist text; `source` names it in log lines. Malformed documents give nullopt and a log
/// line; single malformed frames are logged and skipped.
std::optional<TexturePack> parseTexturePack(const std::string& xml, const std::string& source);

/// Numbers of a plist geometry string such as "{{1,2},{3,4}}" or "{5,6}"; nullopt unless there
/// are exactly `count` of them and nothing else.
std::optional<std::vector<float>> parsePlistNumbers(const std::string& text, size_t count);

}  // namespace eng
