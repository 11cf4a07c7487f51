#pragma once
// Places pictures into texture atlases and writes the texture-pack description the engine's
// frame cache reads. A pack can span several pages (one texture each), so that what one screen
// draws can sit together and be in memory without the rest.
#include <cstdint>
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

/// Positions every item, `padding` transparent pixels from its neighbours and from the atlas's
/// edges, without turning any (best-short-side maximal rectangles), and picks the atlas width
/// that leaves the least area; the height is what the items use. nullopt when they do not fit
/// in maxSide x maxSide.
std::optional<AtlasSize> place(std::vector<Item>& items, int padding, int maxSide);

/// The part of a picture worth keeping: its pixels that are not fully transparent, grown by
/// `margin` pixels (inside the picture) so filtering at the edge samples what it did before.
struct Trim {
    int x = 0, y = 0, width = 0, height = 0;  // y down
};
/// `alpha(x, y)` gives a pixel's alpha; a wholly transparent picture keeps its top-left pixel.
template <class AlphaAt>
Trim trimmed(int width, int height, int margin, AlphaAt alpha) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (alpha(x, y) != 0) {
                x0 = x < x0 ? x : x0;
                x1 = x > x1 ? x : x1;
                y0 = y < y0 ? y : y0;
                y1 = y;
            }
    if (x1 < 0) return {0, 0, 1, 1};
    x0 = x0 - margin < 0 ? 0 : x0 - margin;
    y0 = y0 - margin < 0 ? 0 : y0 - margin;
    x1 = x1 + margin >= width ? width - 1 : x1 + margin;
    y1 = y1 + margin >= height ? height - 1 : y1 + margin;
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

/// One picture as the description gives it.
struct Frame {
    std::string name;
    int page = 0;
    int x = 0, y = 0;                       // top-left in its page, y down
    Trim kept;                              // the part of the picture stored
    int sourceWidth = 0, sourceHeight = 0;  // the picture before trimming
};

struct Page {
    std::string file;  // texture file name, beside the description
    AtlasSize size;
};

/// The Apple plist ("format 3") of the frames. The first page is the pack's texture
/// (textureFileName); with more than one, metadata "pages" lists them all and each frame names
/// its page.
std::string plist(const std::vector<Frame>& frames, const std::vector<Page>& pages);

/// A line of the page list: "<pack> <page>: <frame> <frame> ...".
struct PageSpec {
    std::string pack, page;
    std::vector<std::string> frames;
};
/// Parses the page list ('#' starts a comment line; lines naming the same page add to it);
/// nullopt, with a message on stderr, on a malformed line or a frame named twice.
std::optional<std::vector<PageSpec>> parsePages(const std::string& text);

}  // namespace pack
