#include "engine/sdl/ScaledParts.h"

#include <algorithm>

namespace eng::sdl {
namespace {

// A part larger than this on screen is resampled every time: it would hold much memory and is
// rarely drawn the same way twice (a screen fading in).
constexpr int64_t kMostPixels = 512 * 512;
// What all kept parts may hold, and how long one stays undrawn (frames, about two seconds).
constexpr size_t kMostBytes = 8u << 20;
constexpr uint64_t kKeepFrames = 120;

}  // namespace

size_t ScaledParts::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(k.tex);
    for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.flip}) h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
    return size_t(h);
}

void scalePart(const PixelSource& src, const SDL_Rect& part, int w, int h, int flip, uint32_t* out) {
    // Texel under the centre of pixel x: part.x + (x + 1/2) * part.w / w, in whole numbers.
    std::vector<int> cols(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const int at = (flip & SDL_FLIP_HORIZONTAL) ? w - 1 - x : x;
        cols[size_t(x)] = part.x + int((int64_t(2 * at + 1) * part.w) / (2 * int64_t(w)));
    }
    for (int y = 0; y < h; ++y) {
        const int at = (flip & SDL_FLIP_VERTICAL) ? h - 1 - y : y;
        const int ty = part.y + int((int64_t(2 * at + 1) * part.h) / (2 * int64_t(h)));
        const uint32_t* texels = src.pixels + ptrdiff_t(ty) * src.pitch;
        uint32_t* o = out + ptrdiff_t(y) * w;
        for (int x = 0; x < w; ++x) o[x] = texels[cols[size_t(x)]];
    }
}

PixelSource ScaledParts::get(TextureId tex, const PixelSource& src, const SDL_Rect& part, int w, int h, int flip) {
    if (!src.pixels || w <= 0 || h <= 0 || int64_t(w) * h > kMostPixels || part.w <= 0 || part.h <= 0 || part.x < 0 ||
        part.y < 0 || part.x + part.w > src.w || part.y + part.h > src.h)
        return {};
    const Key key{tex, part.x, part.y, part.w, part.h, w, h, flip};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        Scaled made;
        made.pixels.resize(size_t(w) * size_t(h));
        scalePart(src, part, w, h, flip, made.pixels.data());
        bytes_ += made.pixels.size() * sizeof(uint32_t);
        it = kept_.emplace(key, std::move(made)).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.pixels.data(), w, w, h};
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
