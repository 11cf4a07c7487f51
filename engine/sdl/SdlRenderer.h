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
    int rectCopies = 0;     // quads drawn as rectangle copies or fills (software renderer)
    int quads = 0;
    int texts = 0;
};

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, SdlFonts& fonts);

    /// On the software renderer an upright one-colour quad is copied as a rectangle and an
    /// upright vertical gradient is filled row by row (its blitters are many times faster than
    /// its triangle filler); on a GPU every quad goes into the geometry batches. On by default
    /// for the software renderer only.
    void setRectCopies(bool on) { rectCopies_ = on; }

    /// Clears to the list's colour and draws every command; the caller presents.
    /// A quad whose texture is unknown draws the placeholder checkerboard (logged once per id).
    void draw(const DrawList& list);
    const RenderStats& lastStats() const { return stats_; }

private:
    void quad(const DrawCommand& cmd);
    // Upright quads on the software renderer; false when the copy cannot be made.
    bool copyRect(const DrawVertex* v, SDL_Texture* tex);
    bool fillRows(const DrawVertex* v);
    // One quad on its own (text, placeholders), after whatever was batched before it.
    void drawAlone(const DrawVertex* v, SDL_Texture* tex);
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
    bool rectCopies_ = false;
    RenderStats stats_;
};

}  // namespace eng::sdl
