#pragma once
// Plays a DrawList on an SDL_Renderer: runs of quads that share a texture go out as one
// SDL_RenderGeometry call, clip rectangles nest as a stack, text comes from the font cache.
#include <SDL.h>

#include <set>
#include <vector>
#include "engine/DrawList.h"

namespace eng::sdl {

class SdlTextures;
class SdlFonts;

struct RenderStats {
    int geometryCalls = 0;  // SDL_RenderGeometry calls (batches), text included
    int quads = 0;
    int texts = 0;
};

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, SdlFonts& fonts);

    /// Clears to the list's colour and draws every command; the caller presents.
    /// A quad whose texture is unknown draws the placeholder checkerboard (logged once per id).
    void draw(const DrawList& list);
    const RenderStats& lastStats() const { return stats_; }

private:
    void quad(const DrawCommand& cmd);
    void text(const DrawCommand& cmd);
    void pushClip(const Rect& r);
    void popClip();
    void applyClip();
    void flush();

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    SdlFonts& fonts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Rect> clips_;
    std::set<TextureId> reportedMissing_;
    RenderStats stats_;
};

}  // namespace eng::sdl
