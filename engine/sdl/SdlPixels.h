#pragma once
// Pixel work straight on the software renderer's own surface, for what its blitters and its
// triangle filler do slowly: a see-through colour over a large area, turned and scaled pictures
// (the filler works per pixel through generic code), and unscaled copies, which blend four
// pixels at a time here.
// Pixels are 32-bit 0xAARRGGBB (ARGB8888, or RGB888 whose top byte nobody reads). Blending is the
// renderer's own: colour times alpha plus what lies below times the rest, divided by 255.
#include <SDL.h>

#include <cstdint>
#include <vector>
#include "engine/DrawList.h"

namespace eng::sdl {

/// A picture's pixels as the software renderer holds them: 0xAARRGGBB, not premultiplied.
struct PixelSource {
    const uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels a row
    int w = 0, h = 0;
};

/// True when `part` is a non-empty rectangle of the picture's pixels.
bool partInside(const PixelSource& src, const SDL_Rect& part);

/// True for the surface layouts these functions write.
bool isPlainXrgb(const SDL_Surface* surface);

/// Fills `rect` (cut to `clip` and the surface) with `color`, blended over what is there unless
/// it is opaque.
void fillRect(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& rect, Color4B color);

/// True when the four corners (bottom-left, bottom-right, top-right, top-left) form a
/// parallelogram on screen and in the picture, and share one colour: a picture turned, scaled
/// or sheared by one affine transform, which drawQuad fills.
bool isAffineQuad(const DrawVertex* v);

/// Draws the picture part of an affine quad, cut to `clip`: each pixel whose centre lies inside
/// takes the texel under that centre (nearest, as the renderer's triangles sample), tinted and
/// faded by the corners' colour and blended over the frame. Texels outside the quad's own part
/// of the picture are never read.
void drawQuad(SDL_Surface* dst, const SDL_Rect& clip, const DrawVertex* v, const PixelSource& src);

/// Copies the `part` of the picture unscaled to (x, y), cut to `clip`, tinted and faded by
/// `mod` and blended over the frame; runs of opaque or clear texels are stored or skipped whole.
void copyOver(SDL_Surface* dst, const SDL_Rect& clip, int x, int y, const PixelSource& src, const SDL_Rect& part, Color4B mod);

/// Writes the `part` of `src` scaled to w x h into `out` (w * h pixels), mirrored by `flip`
/// (SDL_FLIP_* bits): each pixel takes the texel under its centre.
void scalePart(const PixelSource& src, const SDL_Rect& part, int w, int h, int flip, uint32_t* out);
/// The same part scaled to the rectangle `at` and blended over the frame, cut to `clip`, tinted
/// and faded by `mod`: the pixels of scalePart's picture copied there by copyOver.
void copyScaled(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& at, const PixelSource& src, const SDL_Rect& part,
                int flip, Color4B mod);

/// A frame-sized picture kept as the runs of pixels it covers, row by row (straight 0xAARRGGBB):
/// opaque runs are copied, the others blended, and clear pixels are neither kept nor read.
struct RunPicture {
    struct Run {
        int x, y, n;
        uint32_t offset;  // of the run's first pixel in `pixels`
        bool opaque;
    };
    int w = 0, h = 0;
    int opaqueFrom = 0;  // the rows from here to the bottom are opaque all across
    std::vector<Run> runs;
    std::vector<uint32_t> rowStart;  // the first run of each row, and the count of runs at the end
    std::vector<uint32_t> pixels;
};
RunPicture toRuns(const uint32_t* pixels, int w, int h);
/// Draws the picture at the frame's top-left corner, cut to `clip`.
void drawRuns(SDL_Surface* dst, const SDL_Rect& clip, const RunPicture& pic);

}  // namespace eng::sdl
