#include "engine/Damage.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// How far ahead a changed item looks for its match: a few new or removed things at a time.
constexpr size_t kLookAhead = 48;
// Merging two rectangles is worth it while their union adds no more than this many pixels: each
// rectangle costs a walk of the frame's commands.
constexpr int64_t kMergeSlack = 64 * 64;
// More changed items than this are not sorted out one by one.
constexpr size_t kMostLooked = 512;

uint64_t mix(uint64_t h, uint64_t w) { return (h ^ w) * 1099511628211ull + 0x9e3779b97f4a7c15ull; }

// The distance d >= 1 to the first item of `in` after `from` equal to `want`, or 0.
size_t distanceTo(const std::vector<DrawItem>& in, size_t from, const DrawItem& want) {
    const size_t end = std::min(in.size(), from + 1 + kLookAhead);
    for (size_t k = from + 1; k < end; ++k)
        if (in[k] == want) return k - from;
    return 0;
}

}  // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const PixelRect& a, const PixelRect& b) { return !intersection(a, b).empty(); }

PixelRect pixelsAround(const Rect& r) {
    if (!(r.size.width > 0) || !(r.size.height > 0)) return {};
    // Far outside any window: clamped before the conversion to int.
    auto at = [](float v) { return int(std::clamp(v, -1.0e6f, 1.0e6f)); };
    const int x0 = at(std::floor(r.minX())) - 1, y0 = at(std::floor(r.minY())) - 1;
    const int x1 = at(std::ceil(r.maxX())) + 1, y1 = at(std::ceil(r.maxY())) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect cornersBounds(const DrawCommand& cmd) {
    float x0 = cmd.v[0].x, x1 = x0, y0 = cmd.v[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, cmd.v[i].x), x1 = std::max(x1, cmd.v[i].x);
        y0 = std::min(y0, cmd.v[i].y), y1 = std::max(y1, cmd.v[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void collectItems(const DrawList& list, size_t first, int w, int h, const ItemSource& source, std::vector<DrawItem>& items,
                  std::vector<PixelRect>& commandBounds) {
    items.clear();
    commandBounds.assign(list.commands.size(), PixelRect{});
    const PixelRect window{0, 0, w, h};
    // The clips open at each point, as the renderer cuts them to whole pixels.
    std::vector<PixelRect> clips{window};
    std::vector<uint64_t> clipHashes{0};
    for (size_t i = first; i < list.commands.size(); ++i) {
        const DrawCommand& cmd = list.commands[i];
        switch (cmd.kind) {
            case DrawCommand::Kind::PushClip: {
                const Rect& r = cmd.clip;
                const int x0 = int(std::floor(r.minX())), y0 = int(std::floor(r.minY()));
                const PixelRect px{x0, y0, int(std::ceil(r.maxX())) - x0, int(std::ceil(r.maxY())) - y0};
                clips.push_back(intersection(px, clips.back()));
                clipHashes.push_back(mix(clipHashes.back(), hashCommands(&cmd, &cmd + 1)));
                continue;
            }
            case DrawCommand::Kind::PopClip:
                if (clips.size() > 1) clips.pop_back(), clipHashes.pop_back();
                continue;
            case DrawCommand::Kind::BeginLayer:
            case DrawCommand::Kind::EndLayer: continue;
            case DrawCommand::Kind::Quad:
            case DrawCommand::Kind::Text: break;
        }
        const PixelRect b = intersection(pixelsAround(source.boundsOf(cmd)), clips.back());
        if (b.empty()) continue;
        commandBounds[i] = b;
        uint64_t hash = mix(source.hashOf ? source.hashOf(cmd) : hashCommands(&cmd, &cmd + 1), clipHashes.back());
        if (source.salt) hash = mix(hash, source.salt(i));
        items.push_back({b, hash});
    }
}

std::optional<std::vector<PixelRect>> FrameDamage::compare(std::vector<DrawItem> items, int w, int h) {
    const bool known = known_ && w == w_ && h == h_;
    std::vector<DrawItem> before = std::move(last_);
    last_ = std::move(items);
    w_ = w, h_ = h;
    known_ = true;
    if (!known) return std::nullopt;
    const std::vector<DrawItem>& after = last_;
    // A common subsequence of the two frames, in order: what lies outside every unmatched item
    // is drawn by the same items in the same order, so its pixels stay as they are.
    std::vector<PixelRect> dirty;
    size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (before[i] == after[j]) {
            ++i, ++j;
            continue;
        }
        const size_t added = distanceTo(after, j, before[i]), removed = distanceTo(before, i, after[j]);
        if (added != 0 && (removed == 0 || added <= removed)) {
            for (size_t k = 0; k < added; ++k) dirty.push_back(after[j + k].bounds);
            j += added;
        } else if (removed != 0) {
            for (size_t k = 0; k < removed; ++k) dirty.push_back(before[i + k].bounds);
            i += removed;
        } else {
            dirty.push_back(before[i++].bounds);
            dirty.push_back(after[j++].bounds);
        }
    }
    for (; i < before.size(); ++i) dirty.push_back(before[i].bounds);
    for (; j < after.size(); ++j) dirty.push_back(after[j].bounds);
    std::vector<PixelRect> rects = mergeRects(std::move(dirty));
    int64_t area = 0;
    for (const PixelRect& r : rects) area += r.area();
    // Drawing parts costs a walk of the list each and skips nothing of what lies in them: when
    // most of the window changed, it is drawn whole.
    if (area * 4 > int64_t(w) * int64_t(h) * 3) return std::nullopt;
    return rects;
}

std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, size_t most) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    // A great many changes at once (a new screen): one rectangle round them all.
    if (rects.size() > kMostLooked) {
        PixelRect all;
        for (const PixelRect& r : rects) all = unite(all, r);
        return {all};
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size();) {
                const PixelRect u = unite(rects[a], rects[b]);
                if (overlaps(rects[a], rects[b]) || u.area() <= rects[a].area() + rects[b].area() + kMergeSlack) {
                    rects[a] = u;
                    rects[b] = rects.back();
                    rects.pop_back();
                    merged = true;
                    b = a + 1;  // what grew may now reach those passed over
                } else {
                    ++b;
                }
            }
    }
    // Still too many: the pair whose union adds least goes together, until few enough are left.
    while (rects.size() > most) {
        size_t bestA = 0, bestB = 1;
        int64_t bestGrowth = INT64_MAX;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const int64_t growth = unite(rects[a], rects[b]).area() - rects[a].area() - rects[b].area();
                if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
            }
        rects[bestA] = unite(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + ptrdiff_t(bestB));
    }
    return rects;
}

}  // namespace eng
