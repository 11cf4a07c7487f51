/*
 * Keeps a table from texture ids to entries whose pixels come and go while the id stays put.
 * Loading a PNG records only the path and size; asking for the texture to draw it decodes the
 * pixels and stamps the entry with the current frame number. The end of each frame advances that
 * number and drops file pixels left unused too long, and a change of screen can drop them sooner.
 * Decoding tries the direct PNG route first and falls back to SDL_image, which can also shrink a
 * picture to the renderer's limits.
 */
#include "engine/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/PngHeader.h"
#include "engine/sdl/PngTexture.h"

namespace eng::sdl {
namespace {

// A copy of `surface` (ARGB8888) scaled down to fit maxW x maxH (0: no limit), or null when it fits.
SDL_Surface* fittedCopy(SDL_Surface* surface, int maxW, int maxH) {
    // Each axis gives its own factor and the smaller one wins, so the proportions hold: 4096x1024
    // under a 2048x2048 limit gives 0.5 and 1.0, hence 2048x512.
    const double fx = maxW > 0 && surface->w > maxW ? double(maxW) / surface->w : 1.0;
    const double fy = maxH > 0 && surface->h > maxH ? double(maxH) / surface->h : 1.0;
    const double f = std::min(fx, fy);
    if (f >= 1.0) return nullptr;
    // A very thin picture could round down to zero on one side, so each side stays at least one
    // pixel.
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

// Any format SDL_image reads, converted to the frame's own layout so the software blitters take
// their fast path, and scaled down when the renderer takes no texture that large. Holds the
// decoded copy beside the texture for a moment: PNGs that fit avoid this path.
SDL_Texture* loadWithSdlImage(SDL_Renderer* renderer, const std::string& path, int maxW, int maxH, bool readable,
                              int* fileW, int* fileH) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("texture: %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    *fileW = surface->w;
    *fileH = surface->h;
    // The file's size was already taken above, so shrinking changes the texture but not the size
    // reported to callers.
    if (SDL_Surface* small = fittedCopy(surface, maxW, maxH)) {
        log("texture: %s is %dx%d, larger than the renderer's %dx%d; drawn from a copy scaled to %dx%d",
            path.c_str(), surface->w, surface->h, maxW, maxH, small->w, small->h);
        SDL_FreeSurface(surface);
        surface = small;
    }
    SDL_Texture* tex = readable ? readableCopy(renderer, surface) : SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!tex) log("texture: %s: %s", path.c_str(), SDL_GetError());
    return tex;
}

// Every texture draws blended and, being scaled on most screens, filtered.
void setDrawModes(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

}  // namespace

// With no renderer, or one that gives no info, the limits stay 0 (none) and textures are not made
// streaming.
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

// Has to run while the renderer still exists: SDL destroys a renderer's textures together with it,
// which would leave the pointers here dangling.
SdlTextures::~SdlTextures() {
    for (auto& [id, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

std::optional<TextureInfo> SdlTextures::load(const std::string& fullPath) {
    Entry e;
    e.path = fullPath;
    e.lastUse = frame_;
    // When no PNG size can be read, the entry goes to decode() with width 0, which sends it
    // straight to SDL_image. A failure there returns before an id is taken or an entry stored.
    if (auto size = readPngSize(fullPath)) {
        e.width = size->width;
        e.height = size->height;
    } else if (!decode(e)) {
        return std::nullopt;
    }
    const TextureId id = nextId_++;
    textures_[id] = std::move(e);
    // The size is read from the stored entry because `e` has been moved from.
    return TextureInfo{id, textures_[id].width, textures_[id].height};
}

// Fills in the entry's texture and its size from the file. Only an Unsupported result leads to the
// SDL_image route; ending without a texture marks the entry broken, so find() does not try the
// file again on every draw.
bool SdlTextures::decode(Entry& e) {
    const bool fits = (maxWidth_ == 0 || e.width <= maxWidth_) && (maxHeight_ == 0 || e.height <= maxHeight_);
    SDL_Texture* tex = nullptr;
    const PngDecode result = fits && e.width > 0 ? decodePngTexture(renderer_, e.path, readable_, &tex) : PngDecode::Unsupported;
    int fileW = e.width, fileH = e.height;
    if (result == PngDecode::Unsupported) tex = loadWithSdlImage(renderer_, e.path, maxWidth_, maxHeight_, readable_, &fileW, &fileH);
    if (!tex) {
        e.broken = true;
        return false;
    }
    // A width of 0 means the size was not known before, so only a file that changed since it was
    // measured is logged.
    if (e.width && (fileW != e.width || fileH != e.height))
        log("texture: %s is %dx%d now, was %dx%d", e.path.c_str(), fileW, fileH, e.width, e.height);
    e.width = fileW;
    e.height = fileH;
    setDrawModes(tex);
    e.texture = tex;
    return true;
}

// The entry's path stays empty, and that is what keeps drop() from destroying pixels that no file
// could bring back.
TextureId SdlTextures::adopt(SDL_Texture* texture) {
    setDrawModes(texture);
    const TextureId id = nextId_++;
    Entry& e = textures_[id];
    e.texture = texture;
    e.lastUse = frame_;
    SDL_QueryTexture(texture, nullptr, nullptr, &e.width, &e.height);
    return id;
}

void SdlTextures::unload(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    ++generation_;
}

// Only the pixels go; path and size stay for the next decode, and the entry stays in the map, so
// callers may drop while iterating over it.
void SdlTextures::drop(Entry& e) {
    if (e.path.empty() || !e.texture) return;
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
}

void SdlTextures::release(TextureId id) {
    auto it = textures_.find(id);
    if (it != textures_.end()) drop(it->second);
}

void SdlTextures::releaseAllBut(const DrawList& list) {
    std::unordered_set<TextureId> drawn;
    for (const DrawCommand& c : list.commands)
        if (c.kind == DrawCommand::Kind::Quad && c.texture != 0) drawn.insert(c.texture);
    for (auto& [id, e] : textures_)
        if (!drawn.count(id)) drop(e);
}

SDL_Texture* SdlTextures::find(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return nullptr;
    Entry& e = it->second;
    e.lastUse = frame_;
    if (!e.texture && !e.broken && !e.path.empty()) decode(e);
    return e.texture;
}

// Used last in frame 10, a texture goes unused through frames 11 to 130; the end of frame 130
// makes the counter 131, and 131 - 10 = 121 exceeds 120, so it is dropped then.
void SdlTextures::endFrame() {
    ++frame_;
    for (auto& [id, e] : textures_)
        if (frame_ - e.lastUse > kIdleFrames) drop(e);
}

bool SdlTextures::isResident(TextureId id) const { return resident(id) != nullptr; }

SDL_Texture* SdlTextures::resident(TextureId id) const {
    auto it = textures_.find(id);
    return it != textures_.end() ? it->second.texture : nullptr;
}

size_t SdlTextures::residentFileBytes() const {
    size_t bytes = 0;
    for (const auto& [id, e] : textures_)
        if (e.texture && !e.path.empty()) bytes += size_t(e.width) * size_t(e.height) * 4;
    return bytes;
}

// Made on first use and kept until destruction; a failed attempt stores nothing, so the next call
// tries again.
SDL_Texture* SdlTextures::placeholder() {
    if (placeholder_) return placeholder_;
    constexpr int kSide = 16, kCell = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Cells are 4 pixels wide: on the top row x = 3 gives 0 + 0, magenta, and x = 4 gives
            // 1 + 0, black.
            const bool on = ((x / kCell) + (y / kCell)) % 2 == 0;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                on ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    // Nearest scaling keeps the cell edges sharp when the small picture is stretched over a large
    // quad.
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    return placeholder_;
}

}  // namespace eng::sdl
