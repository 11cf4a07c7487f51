#include "engine/sdl/SdlPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

// x / 255 for x up to 255 * 255, exactly, as the software renderer divides.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// The same for the two channels of 0x00XX00YY at once (each lane up to 255 * 255), rounded.
inline uint32_t div255Pair(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// `s` (alpha `a`, colours not premultiplied) over `d`, with the alpha of the result as the
// renderer computes it.
inline uint32_t blend(uint32_t s, uint32_t a, uint32_t d) {
    const uint32_t inv = 255u - a;
    const uint32_t rb = div255Pair((s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * inv);
    const uint32_t g = div255Pair(((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * inv);
    const uint32_t outA = a + div255((d >> 24) * inv);
    return (outA << 24) | rb | (g << 8);
}

// One texel tinted and faded by `mod` (unless `plain`: white and opaque) over the pixel `d`.
inline void texelOver(uint32_t texel, Color4B mod, bool plain, uint32_t keep, uint32_t& d) {
    uint32_t a = texel >> 24;
    if (!plain) {
        a = div255(a * mod.a);
        texel = (div255(((texel >> 16) & 0xff) * mod.r) << 16) | (div255(((texel >> 8) & 0xff) * mod.g) << 8) |
                div255((texel & 0xff) * mod.b);
    }
    if (a != 0) d = (a == 255 ? (texel | 0xff000000u) : blend(texel, a, d)) & keep;
}

uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch);
}

// `r` cut to the clip and to the surface; false when nothing is left.
bool clipTo(SDL_Rect& r, const SDL_Rect& clip, const SDL_Surface* s) {
    const SDL_Rect whole{0, 0, s->w, s->h};
    SDL_Rect inClip, out;
    if (!SDL_IntersectRect(&r, &clip, &inClip) || !SDL_IntersectRect(&inClip, &whole, &out)) return false;
    r = out;
    return true;
}

// Every channel: d * scale / 255 + add, four pixels at a time where SSE2 is there.
#ifdef __SSE2__
inline __m128i scaleAdd(__m128i d16, __m128i scale16, __m128i add16) {
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d16, scale16), _mm_set1_epi16(short(0x8081))), 7);
    return _mm_add_epi16(q, add16);
}
#endif

struct SurfaceLock {
    SDL_Surface* s;
    bool locked;
    explicit SurfaceLock(SDL_Surface* surface) : s(surface), locked(SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0) {}
    ~SurfaceLock() {
        if (locked) SDL_UnlockSurface(s);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool ok() const { return !SDL_MUSTLOCK(s) || locked; }
};

// The pixel indices x (centres at x + 0.5) where 0 <= a + b * (x + 0.5) < 1, cut to [from, to).
void narrow(float a, float b, int& from, int& to) {
    if (std::fabs(b) < 1e-9f) {
        if (a < 0 || a >= 1) to = from;
        return;
    }
    float lo = -a / b, hi = (1 - a) / b;  // centres where the value is 0 and 1
    if (b < 0) std::swap(lo, hi);
    from = std::max(from, int(std::ceil(lo - 0.5f)));
    to = std::min(to, int(std::ceil(hi - 0.5f)));
}

bool same(float a, float b) { return std::fabs(a - b) < 1e-2f; }

// `n` texels from `s` tinted and faded by `mod` and blended over `p`.
void blendRow(const uint32_t* s, uint32_t* p, int n, Color4B mod, uint32_t keep) {
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i mod16 = _mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
    const __m128i keepMask = _mm_set1_epi32(int(keep));
    // x / 255, rounded, for 16-bit lanes up to 255 * 255.
    auto div255x8 = [half](__m128i v) {
        const __m128i t = _mm_add_epi16(v, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; n >= 4; n -= 4, p += 4, s += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), alphaMask));
        if (plain && alphas == 0xffff) {  // four opaque texels
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_and_si128(sv, keepMask));
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), zero)) == 0xffff) continue;  // four clear ones
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i out[2];
        for (int half8 = 0; half8 < 2; ++half8) {
            __m128i s16 = half8 == 0 ? _mm_unpacklo_epi8(sv, zero) : _mm_unpackhi_epi8(sv, zero);
            const __m128i d16 = half8 == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            if (!plain) s16 = div255x8(_mm_mullo_epi16(s16, mod16));
            const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
            // The alpha lane blends 255 in, so the result's alpha is a + d * (255 - a) / 255.
            s16 = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi16(alphaLane, full), s16), alphaLane);
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a16)));
            out[half8] = div255x8(sum);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_and_si128(_mm_packus_epi16(out[0], out[1]), keepMask));
    }
#endif
    for (; n > 0; --n, ++p, ++s) texelOver(*s, mod, plain, keep, *p);
}

}  // namespace

bool partInside(const PixelSource& src, const SDL_Rect& part) {
    return src.pixels && part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 && part.x + part.w <= src.w &&
           part.y + part.h <= src.h;
}

bool isPlainXrgb(const SDL_Surface* s) {
    return s && s->format && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00ff0000u &&
           s->format->Gmask == 0x0000ff00u && s->format->Bmask == 0x000000ffu &&
           (s->format->Amask == 0 || s->format->Amask == 0xff000000u);
}

void fillRect(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& rect, Color4B c) {
    SDL_Rect r = rect;
    if (!isPlainXrgb(dst) || !clipTo(r, clip, dst)) return;
    SurfaceLock lock(dst);
    if (!lock.ok()) return;
    // Without an alpha channel the renderer writes the top byte as zero.
    const bool hasAlpha = dst->format->Amask != 0;
    const uint32_t keep = hasAlpha ? 0xffffffffu : 0x00ffffffu;
    if (c.a == 255) {
        const uint32_t px = ((0xffu << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b) & keep;
        for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(row(dst, y) + r.x, r.w, px);
        return;
    }
    const uint32_t inva = 255u - c.a;
    const uint32_t pr = c.r * c.a / 255u, pg = c.g * c.a / 255u, pb = c.b * c.a / 255u;
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* p = row(dst, y) + r.x;
        int n = r.w;
#ifdef __SSE2__
        const __m128i scale = _mm_set1_epi16(short(inva));
        const __m128i add = _mm_setr_epi16(short(pb), short(pg), short(pr), short(c.a), short(pb), short(pg), short(pr), short(c.a));
        const __m128i mask = _mm_set1_epi32(int(keep));
        const __m128i zero = _mm_setzero_si128();
        for (; n >= 4; n -= 4, p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lo = scaleAdd(_mm_unpacklo_epi8(d, zero), scale, add);
            const __m128i hi = scaleAdd(_mm_unpackhi_epi8(d, zero), scale, add);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_and_si128(_mm_packus_epi16(lo, hi), mask));
        }
#endif
        for (; n > 0; --n, ++p) {
            const uint32_t d = *p;
            const uint32_t b = div255(inva * (d & 0xff)) + pb, g = div255(inva * ((d >> 8) & 0xff)) + pg;
            const uint32_t rr = div255(inva * ((d >> 16) & 0xff)) + pr, a = div255(inva * (d >> 24)) + c.a;
            *p = ((a << 24) | (rr << 16) | (g << 8) | b) & keep;
        }
    }
}

bool isAffineQuad(const DrawVertex* v) {
    return same(v[0].x + v[2].x, v[1].x + v[3].x) && same(v[0].y + v[2].y, v[1].y + v[3].y) &&
           std::fabs(v[0].u + v[2].u - v[1].u - v[3].u) < 1e-5f && std::fabs(v[0].v + v[2].v - v[1].v - v[3].v) < 1e-5f &&
           v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
}

void drawQuad(SDL_Surface* dst, const SDL_Rect& clip, const DrawVertex* v, const PixelSource& src) {
    const Color4B c = v[0].color;
    if (c.a == 0 || !src.pixels || src.w <= 0 || src.h <= 0 || !isPlainXrgb(dst)) return;
    // Screen point P(s, t) = P0 + s (P1 - P0) + t (P3 - P0), s and t in [0, 1); solved for s, t.
    const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y, fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;
    const float det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-6f) return;
    const float sdx = fy / det, tdx = -ey / det, sdy = -fx / det, tdy = ex / det;
    // Texel coordinates along s and t.
    const float tw = float(src.w), th = float(src.h);
    const float u0 = v[0].u * tw, us = (v[1].u - v[0].u) * tw, ut = (v[3].u - v[0].u) * tw;
    const float w0 = v[0].v * th, ws = (v[1].v - v[0].v) * th, wt = (v[3].v - v[0].v) * th;
    // The quad's own texels: its corners' coordinates, as whole texels inside the picture.
    float uMin = v[0].u, uMax = v[0].u, vMin = v[0].v, vMax = v[0].v;
    float xMin = v[0].x, xMax = v[0].x, yMin = v[0].y, yMax = v[0].y;
    for (int i = 1; i < 4; ++i) {
        uMin = std::min(uMin, v[i].u), uMax = std::max(uMax, v[i].u), vMin = std::min(vMin, v[i].v), vMax = std::max(vMax, v[i].v);
        xMin = std::min(xMin, v[i].x), xMax = std::max(xMax, v[i].x), yMin = std::min(yMin, v[i].y), yMax = std::max(yMax, v[i].y);
    }
    const int tx0 = std::clamp(int(std::floor(uMin * tw + 1e-3f)), 0, src.w - 1);
    const int tx1 = std::clamp(int(std::ceil(uMax * tw - 1e-3f)) - 1, tx0, src.w - 1);
    const int ty0 = std::clamp(int(std::floor(vMin * th + 1e-3f)), 0, src.h - 1);
    const int ty1 = std::clamp(int(std::ceil(vMax * th - 1e-3f)) - 1, ty0, src.h - 1);
    SDL_Rect box{int(std::floor(xMin)), int(std::floor(yMin)), 0, 0};
    box.w = int(std::ceil(xMax)) - box.x + 1;
    box.h = int(std::ceil(yMax)) - box.y + 1;
    if (!clipTo(box, clip, dst)) return;
    SurfaceLock lock(dst);
    if (!lock.ok()) return;
    const uint32_t keep = dst->format->Amask != 0 ? 0xffffffffu : 0x00ffffffu;
    for (int y = box.y; y < box.y + box.h; ++y) {
        // s and t at the centre of pixel (0, y), then along the row.
        const float cy = float(y) + 0.5f - v[0].y, cx = -v[0].x;
        const float s0 = cx * sdx + cy * sdy, t0 = cx * tdx + cy * tdy;
        int from = box.x, to = box.x + box.w;
        narrow(s0, sdx, from, to);
        narrow(t0, tdx, from, to);
        if (from >= to) continue;
        // Texel coordinates at the centre of pixel (0, y) and their step along the row, each
        // pixel's worked out from them afresh: the same wherever the clip starts the row.
        const float s = s0 + sdx * 0.5f, t = t0 + tdx * 0.5f;
        const float tuRow = u0 + s * us + t * ut, tvRow = w0 + s * ws + t * wt;
        const float du = sdx * us + tdx * ut, dv = sdx * ws + tdx * wt;
        // The texels are gathered a stretch at a time and blended as an unscaled copy's are.
        uint32_t texels[256];
        uint32_t* p = row(dst, y);
        for (int x = from; x < to;) {
            const int n = std::min(to - x, int(std::size(texels)));
            for (int k = 0; k < n; ++k) {
                const float tu = tuRow + du * float(x + k), tv = tvRow + dv * float(x + k);
                const int ix = std::clamp(int(tu), tx0, tx1), iy = std::clamp(int(tv), ty0, ty1);
                texels[k] = src.pixels[ptrdiff_t(iy) * src.pitch + ix];
            }
            blendRow(texels, p + x, n, c, keep);
            x += n;
        }
    }
}

void copyOver(SDL_Surface* dst, const SDL_Rect& clip, int x, int y, const PixelSource& src, const SDL_Rect& part, Color4B mod) {
    SDL_Rect r{x, y, part.w, part.h};
    if (mod.a == 0 || !partInside(src, part) || !isPlainXrgb(dst) || !clipTo(r, clip, dst)) return;
    SurfaceLock lock(dst);
    if (!lock.ok()) return;
    const uint32_t keep = dst->format->Amask != 0 ? 0xffffffffu : 0x00ffffffu;
    for (int yy = r.y; yy < r.y + r.h; ++yy) {
        const uint32_t* s = src.pixels + ptrdiff_t(part.y + yy - y) * src.pitch + (part.x + r.x - x);
        blendRow(s, row(dst, yy) + r.x, r.w, mod, keep);
    }
}

namespace {

// The texel under the centre of pixel `at` of `out` pixels showing `n` texels from `first`.
inline int texelAt(int at, int first, int n, int out) { return first + int((int64_t(2 * at + 1) * n) / (2 * int64_t(out))); }

// For each of `w` pixels, the column of the texel it shows.
void texelColumns(const SDL_Rect& part, int w, int flip, int* cols) {
    for (int x = 0; x < w; ++x) cols[x] = texelAt((flip & SDL_FLIP_HORIZONTAL) ? w - 1 - x : x, part.x, part.w, w);
}
int texelRow(const SDL_Rect& part, int y, int h, int flip) {
    return texelAt((flip & SDL_FLIP_VERTICAL) ? h - 1 - y : y, part.y, part.h, h);
}

}  // namespace

void scalePart(const PixelSource& src, const SDL_Rect& part, int w, int h, int flip, uint32_t* out) {
    if (!partInside(src, part) || w <= 0 || h <= 0) return;
    std::vector<int> cols(static_cast<size_t>(w));
    texelColumns(part, w, flip, cols.data());
    for (int y = 0; y < h; ++y) {
        const uint32_t* texels = src.pixels + ptrdiff_t(texelRow(part, y, h, flip)) * src.pitch;
        uint32_t* o = out + ptrdiff_t(y) * w;
        for (int x = 0; x < w; ++x) o[x] = texels[cols[size_t(x)]];
    }
}

void copyScaled(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& at, const PixelSource& src, const SDL_Rect& part,
                int flip, Color4B mod) {
    SDL_Rect r = at;
    if (mod.a == 0 || at.w <= 0 || at.h <= 0 || !partInside(src, part) || !isPlainXrgb(dst) || !clipTo(r, clip, dst)) return;
    SurfaceLock lock(dst);
    if (!lock.ok()) return;
    const uint32_t keep = dst->format->Amask != 0 ? 0xffffffffu : 0x00ffffffu;
    std::vector<int> cols(static_cast<size_t>(at.w));
    texelColumns(part, at.w, flip, cols.data());
    std::vector<uint32_t> texels(static_cast<size_t>(r.w));
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* line = src.pixels + ptrdiff_t(texelRow(part, y - at.y, at.h, flip)) * src.pitch;
        for (int x = 0; x < r.w; ++x) texels[size_t(x)] = line[cols[size_t(r.x - at.x + x)]];
        blendRow(texels.data(), row(dst, y) + r.x, r.w, mod, keep);
    }
}

RunPicture toRuns(const uint32_t* pixels, int w, int h) {
    RunPicture pic;
    pic.w = w, pic.h = h;
    pic.opaqueFrom = h;
    bool opaqueBelow = true;
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* r = pixels + ptrdiff_t(y) * w;
        opaqueBelow = opaqueBelow && std::all_of(r, r + w, [](uint32_t p) { return p >> 24 == 255; });
        if (opaqueBelow) pic.opaqueFrom = y;
    }
    pic.rowStart.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        pic.rowStart.push_back(uint32_t(pic.runs.size()));
        const uint32_t* r = pixels + ptrdiff_t(y) * w;
        for (int x = 0; x < w;) {
            const uint32_t a = r[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            int end = x + 1;
            if (a == 255) {
                while (end < w && r[end] >> 24 == 255) ++end;
            } else {
                // Short gaps of clear pixels stay in a blended run: a run costs more than a few reads.
                int clear = 0;
                for (; end < w && r[end] >> 24 != 255 && clear < 16; ++end) clear = r[end] >> 24 == 0 ? clear + 1 : 0;
                end -= clear;
            }
            pic.runs.push_back({x, y, end - x, uint32_t(pic.pixels.size()), a == 255});
            pic.pixels.insert(pic.pixels.end(), r + x, r + end);
            x = end;
        }
    }
    pic.rowStart.push_back(uint32_t(pic.runs.size()));
    pic.pixels.shrink_to_fit();
    pic.runs.shrink_to_fit();
    return pic;
}

void drawRuns(SDL_Surface* dst, const SDL_Rect& clip, const RunPicture& pic) {
    SDL_Rect all{0, 0, pic.w, pic.h};
    if (pic.runs.empty() || !isPlainXrgb(dst) || !clipTo(all, clip, dst)) return;
    SurfaceLock lock(dst);
    if (!lock.ok()) return;
    const uint32_t keep = dst->format->Amask != 0 ? 0xffffffffu : 0x00ffffffu;
    const size_t from = pic.rowStart[size_t(all.y)], to = pic.rowStart[size_t(all.y + all.h)];
    for (size_t k = from; k < to; ++k) {
        const RunPicture::Run& run = pic.runs[k];
        const int x0 = std::max(run.x, all.x), x1 = std::min(run.x + run.n, all.x + all.w);
        if (x1 <= x0) continue;
        const uint32_t* s = pic.pixels.data() + run.offset + (x0 - run.x);
        uint32_t* p = row(dst, run.y) + x0;
        if (run.opaque && keep == 0xffffffffu) std::memcpy(p, s, size_t(x1 - x0) * 4);
        else blendRow(s, p, x1 - x0, {255, 255, 255, 255}, keep);
    }
}

}  // namespace eng::sdl
