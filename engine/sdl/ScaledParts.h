#pragma once
// Parts of pictures drawn scaled or mirrored, each kept at the size it lands on screen: a pawn or
// an avatar drawn at the same size frame after frame is resampled once and then copied unscaled,
// which blends four pixels at a time and skips clear runs whole.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>
#include "engine/DrawList.h"
#include "engine/sdl/SdlPixels.h"

namespace eng::sdl {

class ScaledParts {
public:
    /// The `part` of `src` (the picture of id `tex`, never 0) at w x h, mirrored by `flip`
    /// (SDL_FLIP_* bits): each pixel the texel under its centre. Empty until it has been asked
    /// for at that size two frames running, and when it is too large to keep.
    PixelSource get(TextureId tex, const PixelSource& src, const SDL_Rect& part, int w, int h, int flip);
    /// Once a frame: what was not drawn for a while is let go, everything when the textures'
    /// generation changed (pictures may have changed under their ids).
    void endFrame(uint64_t texturesGeneration);
    size_t bytes() const { return bytes_; }

private:
    struct Key {
        TextureId tex;
        int x, y, w, h, outW, outH, flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Scaled {
        std::vector<uint32_t> pixels;
        uint64_t lastUsed = 0;
    };
    void letGoOtherSizes(const Key& key);

    std::unordered_map<Key, Scaled, KeyHash> kept_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace eng::sdl
