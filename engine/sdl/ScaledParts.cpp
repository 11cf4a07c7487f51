#include "engine/sdl/ScaledParts.h"

#include <algorithm>
#include <utility>

namespace eng::sdl {
namespace {

// A part larger than this on screen is resampled every time: it would hold much memory and is
// rarely drawn the same way twice (a screen fading in).
constexpr int64_t kMostPixels = 512 * 512;
// What all kept parts may hold, and how long one stays undrawn (frames, about two seconds).
constexpr size_t kMostBytes = 8u << 20;
constexpr uint64_t kKeepFrames = 120;
// Sizes of one part kept at once.
constexpr size_t kSizesKept = 4;

}  // namespace

size_t ScaledParts::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(k.tex);
    for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.flip}) h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
    return size_t(h);
}

PixelSource ScaledParts::get(TextureId tex, const PixelSource& src, const SDL_Rect& part, int w, int h, int flip) {
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMostPixels || !partInside(src, part)) return {};
    const Key key{tex, part.x, part.y, part.w, part.h, w, h, flip};
    auto [it, isNew] = kept_.try_emplace(key);
    Scaled& s = it->second;
    const bool lastFrame = !isNew && s.lastUsed + 1 == frame_;
    s.lastUsed = frame_;
    // Kept once drawn at this size two frames running: a picture growing or shrinking frame by
    // frame (a button's pulse, a pop-up) is never kept at each of its sizes.
    if (s.pixels.empty() && lastFrame) {
        letGoOtherSizes(key);
        s.pixels.resize(size_t(w) * size_t(h));
        scalePart(src, part, w, h, flip, s.pixels.data());
        bytes_ += s.pixels.size() * sizeof(uint32_t);
    }
    if (s.pixels.empty()) return {};
    return {s.pixels.data(), w, w, h};
}

void ScaledParts::letGoOtherSizes(const Key& key) {
    // A picture that grows and shrinks slowly (a button breathing) holds a few sizes for some
    // frames each: only the latest ones are kept.
    std::vector<Scaled*> sizes;
    for (auto& [k, kept] : kept_)
        if (!kept.pixels.empty() && k.tex == key.tex && k.x == key.x && k.y == key.y && k.w == key.w && k.h == key.h &&
            k.flip == key.flip)
            sizes.push_back(&kept);
    if (sizes.size() < kSizesKept) return;
    std::sort(sizes.begin(), sizes.end(), [](const Scaled* a, const Scaled* b) { return a->lastUsed < b->lastUsed; });
    for (size_t i = 0; i + kSizesKept - 1 < sizes.size(); ++i) {
        bytes_ -= sizes[i]->pixels.size() * sizeof(uint32_t);
        sizes[i]->pixels = {};
    }
}

void ScaledParts::endFrame(uint64_t texturesGeneration) {
    ++frame_;
    const bool changed = texturesGeneration != generation_;
    generation_ = texturesGeneration;
    const uint64_t oldest = frame_ > kKeepFrames ? frame_ - kKeepFrames : 0;
    // Over the bound, parts undrawn this frame go too.
    const uint64_t keepFrom = bytes_ > kMostBytes ? frame_ - 1 : oldest;
    std::erase_if(kept_, [&](const auto& entry) {
        const bool drop = changed || entry.second.lastUsed < keepFrom;
        if (drop) bytes_ -= entry.second.pixels.size() * sizeof(uint32_t);
        return drop;
    });
}

}  // namespace eng::sdl
