/*
 * Owns the SDL textures behind the engine's texture ids. load() decodes a picture, uploads it and
 * hands it to adopt(), which assigns the id that find() and unload() take later. Ids count
 * upwards, and unloading does not return them for reuse. The placeholder is built on first request
 * and kept outside the id map. The destructor destroys all of these textures, so the SDL_Renderer
 * must still exist at that point.
 */
#include "engine/sdl/SdlTextures.h"

#include <SDL_image.h>

#include "engine/Log.h"

namespace eng::sdl {

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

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
        // If the conversion fails, the decoded surface is kept and uploaded in its own format.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is copied out here because the surface is freed before TextureInfo is built.
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) {
        log("texture: %s: %s", fullPath.c_str(), SDL_GetError());
        return std::nullopt;
    }
    return TextureInfo{adopt(tex), w, h};
}

// Takes ownership: unload() or the destructor destroys the texture, so the caller must not.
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

// An unknown id gives null, which SdlRenderer::quad() takes as its cue to draw the placeholder.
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
            // Cells alternate by the parity of column plus row: pixel (5, 2) lies in cell (1, 0),
            // sum 1, and is black; (5, 6) lies in cell (1, 1), sum 2, and is magenta.
            const bool on = ((x / kCell) + (y / kCell)) % 2 == 0;
            // pitch is in bytes, so it is divided by 4 to step through 32-bit pixels.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                on ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    // Nearest filtering keeps the cell edges hard when the small square is stretched over a large
    // quad.
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    return placeholder_;
}

}  // namespace eng::sdl
