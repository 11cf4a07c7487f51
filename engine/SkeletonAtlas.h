#pragma once
// The text atlas that names the rectangles of one texture. Format, one entry a line:
//   <texture file> <width> <height>      first line; the file is relative to the atlas's folder
//   <region name> <x> <y> <w> <h>        pixels, y down from the picture's top-left corner
// Blank lines and lines starting with '#' are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkeletonAtlas {
    std::string texture;  // resource name of the picture, already joined with the atlas's folder
    int width = 0, height = 0;
    std::vector<AtlasRegion> regions;

    /// Index into regions, or -1.
    int findRegion(std::string_view name) const;
};

/// Parses atlas text; `atlasName` is the atlas's own resource name (for the texture's folder).
/// On failure returns nullopt and puts a short reason in `error`.
std::optional<SkeletonAtlas> parseSkeletonAtlas(std::string_view text, const std::string& atlasName,
                                                std::string& error);

}  // namespace eng
