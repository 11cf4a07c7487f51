#include "engine/sdl/SdlBackends.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace eng::sdl {

SdlBackends::SdlBackends(SDL_Renderer* renderer, SDL_Surface* frame)
    : sdl_(renderer), textures_(renderer), fonts_(renderer), renderer_(renderer, textures_, fonts_) {
    renderer_.setFrameSurface(frame);
    TextureCache::shared().clear();
    TextureCache::shared().setBackend(&textures_);
    setFontBackend(&fonts_);
}

SdlBackends::~SdlBackends() {
    TextureCache::shared().clear();
    TextureCache::shared().setBackend(nullptr);
    setFontBackend(nullptr);
}

void SdlBackends::drawFrame() {
    list_.clear();
    Director::get().buildDrawList(list_);
    renderer_.draw(list_);
}

SurfaceTarget::SurfaceTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) log("render: cannot make a %dx%d software renderer: %s", width, height, SDL_GetError());
}

SurfaceTarget::~SurfaceTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Color SurfaceTarget::pixel(int x, int y) const {
    if (renderer_) SDL_RenderFlush(renderer_);
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    SDL_Color c{};
    SDL_GetRGBA(row[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace eng::sdl
