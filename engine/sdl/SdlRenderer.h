#pragma once
// Plays a DrawList on an SDL_Renderer: runs of quads that share a texture go out as one
// SDL_RenderGeometry call, clip rectangles nest as a stack, text comes from the font cache.
#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>
#include "engine/Damage.h"
#include "engine/DrawList.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlPixels.h"
#include "engine/sdl/ScaledParts.h"

namespace eng::sdl {

class SdlTextures;

struct RenderStats {
    int geometryCalls = 0;  // SDL_RenderGeometry calls (batches), text included
    int rectCopies = 0;     // quads drawn as rectangle copies or fills (software renderer)
    int pixelQuads = 0;     // turned or scaled pictures written straight into the frame
    int hidden = 0;         // commands not drawn, under an opaque quad over the whole frame
    int quads = 0;
    int texts = 0;
    int layersKept = 0;  // cached layers drawn from the picture kept of them
    int layersMade = 0;  // pictures of cached layers made this frame
    int damageRects = 0;      // rectangles redrawn, the rest kept from the last frame; 0: the whole frame drawn
    int64_t redrawnPixels = 0;  // in those rectangles, or the whole frame
};

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, SdlFonts& fonts);

    /// On the software renderer an upright one-colour quad is copied as a rectangle and an
    /// upright vertical gradient is filled row by row (its blitters are many times faster than
    /// its triangle filler); an opaque picture is copied without blending, and what an opaque
    /// quad over the whole frame hides is not drawn, nor the clear. With the frame's pixels at
    /// hand (a window's surface, or the one given below) colour fills and turned or scaled
    /// pictures are written straight into them. On a GPU every quad goes into the geometry
    /// batches. On by default for the software renderer only.
    void setRectCopies(bool on) { rectCopies_ = on; }
    /// The surface a software renderer made with SDL_CreateSoftwareRenderer draws into (SDL does
    /// not tell); a window's is found on its own.
    void setFrameSurface(SDL_Surface* surface) { frameSurface_ = surface; }
    /// Where the frame's pixels can be written straight they stay from one frame to the next,
    /// and only the parts where what is drawn changed are drawn again. On by default.
    void setDamageRedraw(bool on) { damageOn_ = on; }
    /// The next frame is drawn whole (the frame's pixels were touched by someone else).
    void redrawWhole() { damage_.redrawWhole(); }
    /// Draws the list whole again, as the last draw() drew it (the same kept pictures), without
    /// counting it as a frame: what a frame drawn in parts must equal.
    void drawWhole(const DrawList& list);

    /// Clears to the list's colour and draws every command; the caller presents.
    /// A quad whose texture is unknown draws the placeholder checkerboard (logged once per id).
    void draw(const DrawList& list);
    const RenderStats& lastStats() const { return stats_; }
    /// Where the frame's pixels can be written straight, a cached layer that drew the same two
    /// frames running is kept as a picture (the part of the window it covers) and copied while
    /// it stays the same; kept pictures of layers a frame no longer draws are let go.
    size_t keptLayerBytes() const;
    /// Parts of pictures kept at the size they are drawn scaled.
    size_t keptScaledBytes() const { return scaled_.bytes(); }

private:
    // A cached layer's picture.
    struct LayerPicture {
        uint64_t hash = 0;      // of the commands the picture shows
        uint64_t lastHash = 0;  // of the commands the layer drew last time
        uint64_t textures = 0;  // the textures' generation it was made with
        int frameW = 0, frameH = 0;
        RunPicture picture;
        bool made = false;
        bool drawn = false;  // this frame
    };
    void command(const DrawCommand& cmd);
    // The EndLayer closing the layer that opens at `begin`, or the list's end.
    static size_t layerEnd(const DrawList& list, size_t begin);
    // Once a frame before drawing: which cached layers are drawn from their picture (made
    // now when a layer drew the same twice running), marked in fromPicture_.
    void settleLayers(const DrawList& list, size_t first);
    // What changed since the last frame: nullopt to draw the whole frame.
    std::optional<std::vector<PixelRect>> damage(const DrawList& list, size_t first, bool cleared);
    // Draws the commands from `first`, on the clear colour unless `cleared` is false, in the
    // whole frame or only inside `part`.
    void paint(const DrawList& list, size_t first, bool cleared, const std::optional<PixelRect>& part);
    // Draws the layer opening at `begin` from its picture and returns its EndLayer's index, or
    // returns `begin` for its commands to be drawn one by one.
    size_t layer(const DrawList& list, size_t begin);
    // Where a text's picture lands: its four corners as a quad's, or no texture for the box
    // drawn when no font can be had.
    struct TextPlacement {
        TextTexture t;
        float xs[4] = {}, ys[4] = {};
    };
    std::optional<TextPlacement> placeText(const DrawCommand& cmd);
    Rect drawnBounds(const DrawCommand& cmd);
    // A quad the software path copies as an upright rectangle, its corners moved to the whole
    // pixels and texels the copy uses: what it draws depends on those alone.
    std::optional<DrawCommand> snapped(const DrawCommand& cmd) const;
    bool makePicture(const DrawList& list, size_t begin, size_t end, LayerPicture& pic);
    // The layer whose kept picture is opaque over the most rows at the bottom of the frame, of
    // those drawn from their picture outside any clip, and the first of those rows: what comes
    // before it is cut above them.
    std::optional<std::pair<size_t, int>> opaqueFloor(const DrawList& list, size_t from);
    bool pictureCurrent(const DrawCommand& open, const LayerPicture& pic) const;
    void quad(const DrawCommand& cmd);
    // Upright quads on the software renderer; false when the copy cannot be made.
    bool copyRect(const DrawVertex* v, TextureId id, SDL_Texture* tex);
    bool fillRows(const DrawVertex* v);
    // The frame's pixels when they can be written straight (software renderer, no target).
    SDL_Surface* findFrame() const;
    SDL_Rect currentClip() const;
    // Renderer commands queued so far reach the frame before it is written straight.
    void flushAll();
    // The last opaque quad over the whole frame, outside any clip: nothing before it shows.
    std::optional<size_t> opaqueCover(const DrawList& list);
    // True when every pixel of `src` in the texture has alpha 255 (looked at once per part).
    bool opaquePart(TextureId id, SDL_Texture* tex, const SDL_Rect& src);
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
    SDL_Surface* frameSurface_ = nullptr;
    SDL_Surface* frame_ = nullptr;  // this frame's, or null
    std::map<std::tuple<TextureId, int, int, int, int>, bool> opaqueParts_;
    RenderStats stats_;
    std::unordered_map<uint64_t, LayerPicture> layers_;
    ScaledParts scaled_;
    bool makingPicture_ = false;
    std::vector<uint8_t> fromPicture_;  // per command: inside a layer drawn from its picture
    // Redrawing only what changed.
    bool damageOn_ = true;
    FrameDamage damage_;
    std::vector<DrawItem> items_;
    std::vector<PixelRect> bounds_;  // per command, cut to its clip
    std::optional<SDL_Rect> part_;   // the rectangle being redrawn: every clip lies inside it
    struct FrameKey {
        const SDL_Surface* surface = nullptr;
        const void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0;
        uint64_t textures = 0;
        bool operator==(const FrameKey&) const = default;
    } lastFrame_;
};

}  // namespace eng::sdl
