#pragma once
// Places rectangles into one texture atlas (shelves, tallest first, no rotation) and writes the
// texture-pack description the engine's frame cache reads.
#include <optional>
#include <string>
#include <vector>

namespace pack {

struct Item {
    std::string name;
    int width = 0, height = 0;
    int x = 0, y = 0;  // set by place(); top-left corner in the atlas, y down
};

struct AtlasSize {
    int width = 0, height = 0;
};

/// Positions every item with padding pixels around each; picks the smallest atlas that fits in
/// maxSide x maxSide. nullopt when the items do not fit.
std::optional<AtlasSize> place(std::vector<Item>& items, int padding, int maxSide);

/// The Apple plist ("format 3") describing the placed items inside textureFile.
std::string plist(const std::vector<Item>& items, const std::string& textureFile, AtlasSize size);

}  // namespace pack
