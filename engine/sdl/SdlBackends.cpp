/*
 * Ties the texture, font and quad drawing code to one SDL_Renderer and draws the director's frames
 * through it. Constructing SdlBackends installs its textures and fonts engine-wide, so a second
 * live instance would displace the first. drawFrame pulls a draw list, prunes it, releases
 * pictures on a scene change and then draws; the pruned list stays in list_ for
 * drawLastFrameWhole. SurfaceTarget supplies a renderer that draws into memory.
 */
#include "engine/sdl/SdlBackends.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"

namespace eng::sdl {
namespace {

// A textured quad shows nothing when it is wholly transparent, has no area (scaled to zero) or
// lies off the window. Such quads are left out, so their pictures are not decoded for them.
bool showsNothing(const DrawCommand& c, float w, float h) {
    if (c.kind != DrawCommand::Kind::Quad || c.texture == 0) return false;
    const DrawVertex* v = c.v;
    if (v[0].color.a == 0 && v[1].color.a == 0 && v[2].color.a == 0 && v[3].color.a == 0) return true;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    if (x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h) return true;
    // Cross product of the diagonals. Corners (0,0), (10,0), (10,4), (0,4) give 10*4 - (-10)*4 =
    // 80, twice the area; a mirrored quad gives a negative value and is kept.
    const float twiceArea = (v[2].x - v[0].x) * (v[3].y - v[1].y) - (v[3].x - v[1].x) * (v[2].y - v[0].y);
    return twiceArea == 0;
}

}  // namespace

SdlBackends::SdlBackends(SDL_Renderer* renderer, SDL_Surface* frame)
    : sdl_(renderer), textures_(renderer), fonts_(renderer), renderer_(renderer, textures_, fonts_) {
    renderer_.setFrameSurface(frame);
    TextureCache::shared().clear();
    TextureCache::shared().setBackend(&textures_);
    setFontBackend(&fonts_);
}

SdlBackends::~SdlBackends() {
    // Emptied while textures_ is still the installed backend; the members themselves are destroyed
    // only after this body.
    TextureCache::shared().clear();
    TextureCache::shared().setBackend(nullptr);
    setFontBackend(nullptr);
}

void SdlBackends::drawFrame() {
    list_.clear();
    Director::get().buildDrawList(list_);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0)
        std::erase_if(list_.commands, [&](const DrawCommand& c) { return showsNothing(c, float(w), float(h)); });
    const Scene* shown = Director::get().getSceneOnScreen();
    if (shown != lastScene_) textures_.releaseAllBut(list_);
    lastScene_ = shown;
    renderer_.draw(list_);
    textures_.endFrame();
}

SurfaceTarget::SurfaceTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) log("render: cannot make a %dx%d software renderer: %s", width, height, SDL_GetError());
}

SurfaceTarget::~SurfaceTarget() {
    // The renderer draws into the surface, so it has to go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Color SurfaceTarget::pixel(int x, int y) const {
    // SDL batches draw calls; without the flush the surface could lack the latest ones.
    if (renderer_) SDL_RenderFlush(renderer_);
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    SDL_Color c{};
    SDL_GetRGBA(row[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace eng::sdl
