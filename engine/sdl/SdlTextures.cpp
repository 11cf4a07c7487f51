#include "engine/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace eng::sdl {

namespace {

// A copy of `surface` (ARGB8888) scaled down to fit maxW x maxH (0: no limit), or null when it fits.
SDL_Surface* fittedCopy(SDL_Surface* surface, int maxW, int maxH) {
    const double fx = maxW > 0 && surface->w > maxW ? double(maxW) / surface->w : 1.0;
    const double fy = maxH > 0 && surface->h > maxH ? double(maxH) / surface->h : 1.0;
    const double f = std::min(fx, fy);
    if (f >= 1.0) return nullptr;
    const int w = std::max(1, int(surface->w * f)), h = std::max(1, int(surface->h * f));
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (small && SDL_SoftStretchLinear(surface, nullptr, small, nullptr) != 0) {
        SDL_FreeSurface(small);
        small = nullptr;
    }
    return small;
}

// A streaming texture holding the surface's pixels: the software renderer keeps them once, as
// for any texture, and lets its drawing read them.
SDL_Texture* readableCopy(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    return tex;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        setMaxTextureSize(info.max_texture_width, info.max_texture_height);
        readable_ = info.name && std::string(info.name) == "software";
    }
}

void SdlTextures::setMaxTextureSize(int width, int height) {
    maxWidth_ = std::max(0, width);
    maxHeight_ = std::max(0, height);
}

SdlTextures::~SdlTextures() {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

std::optional<TextureInfo> SdlTextures::load(const std::string& fullPath) {
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        log("texture: %s: %s", fullPath.c_str(), IMG_GetError());
        return std::nullopt;
    }
    // One layout for every picture: the frame's own, so the software blitters take their fast path.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    const int w = surface->w, h = surface->h;
    if (SDL_Surface* small = fittedCopy(surface, maxWidth_, maxHeight_)) {
        log("texture: %s is %dx%d, larger than the renderer's %dx%d; drawn from a copy scaled to %dx%d",
            fullPath.c_str(), w, h, maxWidth_, maxHeight_, small->w, small->h);
        SDL_FreeSurface(surface);
        surface = small;
    }
    SDL_Texture* tex = readable_ ? readableCopy(renderer_, surface) : SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        log("texture: %s: %s", fullPath.c_str(), SDL_GetError());
        return std::nullopt;
    }
    return TextureInfo{adopt(tex), w, h};
}

TextureId SdlTextures::adopt(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Pictures are scaled on most screens; linear filtering keeps their edges smooth.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = nextId_++;
    textures_[id] = texture;
    return id;
}

void SdlTextures::unload(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

SDL_Texture* SdlTextures::find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

SDL_Texture* SdlTextures::placeholder() {
    if (placeholder_) return placeholder_;
    constexpr int kSide = 16, kCell = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool on = ((x / kCell) + (y / kCell)) % 2 == 0;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                on ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    return placeholder_;
}

}  // namespace eng::sdl
