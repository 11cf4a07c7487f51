/*
 * Copies what the renderer has drawn into a 32-bit surface, makes every pixel opaque and writes
 * the result as a PNG. The first step that fails is logged and the answer is false.
 */
#include "engine/sdl/Screenshot.h"

#include <SDL_image.h>

#include "engine/Log.h"

namespace eng::sdl {

bool saveScreenshot(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        log("screenshot: no output to read: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log("screenshot: %s", SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) log("screenshot: cannot read the frame: %s", SDL_GetError());
    // The frame is opaque whatever alpha the clear left behind.
    if (ok) {
        for (int y = 0; y < h; ++y) {
            // The step between rows is the surface's pitch in bytes, which may exceed w * 4, so
            // the offset is added before the cast to 32-bit pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        ok = IMG_SavePNG(s, file.c_str()) == 0;
        if (!ok) log("screenshot: cannot write '%s': %s", file.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng::sdl
