#pragma once
// What changed on screen from one frame to the next, for a renderer that keeps its frame's
// pixels: only the rectangles where something drawn differs need drawing again.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "engine/DrawList.h"

namespace eng {

/// Whole window pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int64_t area() const { return empty() ? 0 : int64_t(w) * int64_t(h); }
    bool operator==(const PixelRect&) const = default;
};
PixelRect unite(const PixelRect& a, const PixelRect& b);
PixelRect intersection(const PixelRect& a, const PixelRect& b);
bool overlaps(const PixelRect& a, const PixelRect& b);
/// The pixels a window rectangle touches, one more all round: rasterisers round edges their own way.
PixelRect pixelsAround(const Rect& r);

/// One thing a frame draws: where, and a hash of what (equal hashes draw equal pixels there).
struct DrawItem {
    PixelRect bounds;
    uint64_t hash = 0;
    bool operator==(const DrawItem&) const = default;
};

/// The quads and texts of `list` from command `first` on, in draw order, as items: bounds from
/// `boundsOf` (window pixels) cut to the clip they lie in and to the w x h window, the hash of the
/// command (or `hashOf`), of that clip and of `salt(index)`. `commandBounds` gets each command's
/// cut bounds (empty for clips and layer marks, and for what draws nothing), for a renderer to
/// skip what misses a rectangle it redraws.
struct ItemSource {
    std::function<Rect(const DrawCommand&)> boundsOf;
    std::function<uint64_t(size_t index)> salt;  // may be empty
    // What a command draws, for a renderer that draws two commands alike (say, placed at the
    // same whole pixels): by default the command's own hash.
    std::function<uint64_t(const DrawCommand&)> hashOf;
};
void collectItems(const DrawList& list, size_t first, int w, int h, const ItemSource& source, std::vector<DrawItem>& items,
                  std::vector<PixelRect>& commandBounds);

/// The corners' bounding box: what a quad or a text's box covers.
Rect cornersBounds(const DrawCommand& cmd);

/// Keeps the last frame's items and tells what to redraw for the next.
class FrameDamage {
public:
    /// The rectangles (apart, inside the w x h window) where this frame's items differ from the
    /// last frame's: the old and new bounds of every item that changed, appeared, went, or moved
    /// in the drawing order past another. Nullopt means the whole window: the first frame, after
    /// redrawWhole(), a new window size, or when most of the window changed anyway.
    std::optional<std::vector<PixelRect>> compare(std::vector<DrawItem> items, int w, int h);
    /// The next frame is drawn whole.
    void redrawWhole() { known_ = false; }

private:
    std::vector<DrawItem> last_;
    int w_ = 0, h_ = 0;
    bool known_ = false;
};

/// Rectangles merged where they overlap or lie so close that one redraw of both costs little
/// more; at most `most` are left.
std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, size_t most = 32);

}  // namespace eng
