#pragma once
// The drawing backends of one SDL_Renderer, installed as the engine's texture and font
// backends for as long as they live. The app, the tests and the benchmark all draw through it.
#include <SDL.h>

#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextures.h"

namespace eng {
class Scene;
}

namespace eng::sdl {

class SdlBackends {
public:
    /// Needs TTF_Init; the renderer must outlive this object. `frame` is the surface a software
    /// renderer of SDL_CreateSoftwareRenderer draws into, so pixels can be written straight.
    explicit SdlBackends(SDL_Renderer* renderer, SDL_Surface* frame = nullptr);
    /// Unloads every cached texture and restores the engine's headless defaults.
    ~SdlBackends();
    SdlBackends(const SdlBackends&) = delete;
    SdlBackends& operator=(const SdlBackends&) = delete;

    /// Builds the director's frame and draws it (no present): quads that would show nothing are
    /// left out; when the screen changes, the pictures the new one does not draw drop their
    /// pixels, and so do those not drawn for a while.
    void drawFrame();
    /// Draws the last frame's list again over the whole frame, as drawFrame drew it.
    void drawLastFrameWhole() { renderer_.drawWhole(list_); }

    SDL_Renderer* sdlRenderer() const { return sdl_; }
    SdlTextures& textures() { return textures_; }
    SdlFonts& fonts() { return fonts_; }
    SdlRenderer& renderer() { return renderer_; }

private:
    SDL_Renderer* sdl_;
    SdlTextures textures_;
    SdlFonts fonts_;
    SdlRenderer renderer_;
    DrawList list_;
    const Scene* lastScene_ = nullptr;  // compared only, never followed
};

/// A software renderer drawing into a surface of its own: no window, no display.
class SurfaceTarget {
public:
    SurfaceTarget(int width, int height);
    ~SurfaceTarget();
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    /// The pixel at (x, y) from the top-left, as drawn so far; black outside the surface.
    SDL_Color pixel(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace eng::sdl
