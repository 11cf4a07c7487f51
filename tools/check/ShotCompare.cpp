/*
 * Reads and writes PNGs as packed RGB bytes, measures how far two such pictures agree, and puts
 * the result into words. The measuring step makes no pass or fail decision: it fills a Comparison,
 * which verdict weighs against the limits and describe prints as it stands. Nothing is kept
 * between calls, so compare and verdict need the same limits; otherwise the message would quote a
 * tolerance or radius that was not the one measured with.
 */
#include "tools/check/ShotCompare.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace check {
namespace {

std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", share * 100);
    return buf;
}

}  // namespace

std::optional<Picture> readPicture(const std::string& path, std::string* error) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
        // The message is built before the surface is destroyed, because the status is read from
        // it.
        if (error) *error = path + ": " + (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS
                                               ? cairo_status_to_string(cairo_surface_status(s))
                                               : "not an RGB picture");
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    cairo_surface_flush(s);
    Picture p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    p.rgb.resize(size_t(p.width) * size_t(p.height) * 3);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Cairo keeps premultiplied 0xAARRGGBB words: exactly the picture composed over black.
    for (int y = 0; y < p.height; ++y) {
        // Rows are stepped in bytes by the stride, since cairo may pad a row beyond width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < p.width; ++x) {
            uint8_t* out = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
            // The casts keep the low byte: 0xff204060 gives 0x20, 0x40 and 0x60.
            out[0] = uint8_t(row[x] >> 16);
            out[1] = uint8_t(row[x] >> 8);
            out[2] = uint8_t(row[x]);
        }
    }
    cairo_surface_destroy(s);
    return p;
}

// Expects picture.rgb to hold width * height * 3 bytes, the layout readPicture produces.
bool writePicture(const Picture& picture, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* in = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
            row[x] = 0xff000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
    }
    // Cairo has to be told about pixels written directly into its memory before it uses the
    // surface again.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

Comparison compare(const Picture& reference, const Picture& candidate, const CompareLimits& limits, Picture* diff) {
    Comparison c;
    auto darkShare = [&limits](const Picture& p) {
        const size_t pixels = p.rgb.size() / 3;
        size_t dark = 0;
        for (size_t i = 0; i < pixels; ++i)
            dark += std::max({p.rgb[i * 3], p.rgb[i * 3 + 1], p.rgb[i * 3 + 2]}) <= limits.darkLevel;
        // A picture without pixels counts as wholly black, which also avoids dividing by zero.
        return pixels ? double(dark) / double(pixels) : 1.0;
    };
    // Measured ahead of the size check, so both black shares are filled in even when the sizes
    // differ.
    c.darkReference = darkShare(reference);
    c.darkCandidate = darkShare(candidate);
    if (diff) *diff = Picture{};
    // The buffer lengths are checked along with the sizes because the loops below index rgb
    // without bounds checks.
    c.sameSize = reference.width == candidate.width && reference.height == candidate.height &&
                 reference.rgb.size() == size_t(reference.width) * size_t(reference.height) * 3 &&
                 candidate.rgb.size() == reference.rgb.size();
    if (!c.sameSize) return c;
    if (diff) *diff = candidate;
    const int w = reference.width, h = reference.height, r = std::max(0, limits.radius);
    // Largest channel difference between pixel i of a and pixel j of b.
    auto difference = [](const Picture& a, size_t i, const Picture& b, size_t j) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.rgb[i * 3 + k]) - int(b.rgb[j * 3 + k])));
        return d;
    };
    // Whether pixel (x, y) of a has a match in b at most r pixels away.
    auto matchNear = [&](const Picture& a, const Picture& b, int x, int y) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        // The search window is clipped to the picture: with radius 1 it covers 9 pixels inside but
        // 4 in a corner.
        for (int ny = std::max(0, y - r); ny <= std::min(h - 1, y + r); ++ny)
            for (int nx = std::max(0, x - r); nx <= std::min(w - 1, x + r); ++nx)
                if (difference(a, i, b, size_t(ny) * size_t(w) + size_t(nx)) <= limits.tolerance) return true;
        return false;
    };
    size_t inPlace = 0, near = 0;
    double total = 0;
    const int side = std::max(1, limits.tile);
    // Rounded up so a partial square at the right or bottom still counts: 1366 pixels in squares
    // of 32 make 43 columns.
    const int tilesX = (w + side - 1) / side, tilesY = (h + side - 1) / side;
    std::vector<int> tileAgree(size_t(tilesX) * size_t(tilesY), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const int d = difference(reference, i, candidate, i);
            total += d;
            c.maxDifference = std::max(c.maxDifference, d);
            const bool here = d <= limits.tolerance;
            // Both directions are needed. If a lone dark dot is missing from the candidate, the
            // light pixel there still finds a light neighbour in the reference; the dot itself
            // finds no match in the candidate. The searches run just for pixels that differ in
            // place, which keeps near-identical pictures quick.
            const bool agrees = here || (matchNear(reference, candidate, x, y) && matchNear(candidate, reference, x, y));
            inPlace += here;
            near += agrees;
            tileAgree[size_t(y / side) * size_t(tilesX) + size_t(x / side)] += agrees;
            if (!diff) continue;
            uint8_t* px = &diff->rgb[i * 3];
            if (agrees) {
                // px still holds the candidate's colour, copied above. The sum is at most 765, so
                // the grey runs from 160 to 245 and cannot overflow the byte.
                const uint8_t grey = uint8_t(160 + (px[0] + px[1] + px[2]) / 9);  // light, so the magenta stands out
                px[0] = px[1] = px[2] = grey;
            } else {
                px[0] = 255, px[1] = 0, px[2] = 255;
            }
        }
    c.worstTile = 1.0;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            // Border squares are judged by their real area: at width 1366 the last column is 1366
            // - 42 * 32 = 22 pixels wide. Dividing by the full square would make them look worse
            // than they are.
            const int tw = std::min(side, w - tx * side), th = std::min(side, h - ty * side);
            const double share = double(tileAgree[size_t(ty) * size_t(tilesX) + size_t(tx)]) / double(tw * th);
            // Strictly less, so the first of equally bad squares is kept, and with full agreement
            // the position stays at 0, 0.
            if (share < c.worstTile) {
                c.worstTile = share;
                c.worstTileX = tx * side;
                c.worstTileY = ty * side;
            }
        }
    const double pixels = double(w) * double(h);
    c.within = pixels > 0 ? double(near) / pixels : 1.0;
    c.inPlace = pixels > 0 ? double(inPlace) / pixels : 1.0;
    c.meanDifference = pixels > 0 ? total / pixels : 0.0;
    return c;
}

std::string verdict(const Comparison& c, const CompareLimits& limits) {
    // The order matters: after a size mismatch the shares are still 0 and mean nothing, and two
    // black pictures would agree perfectly, so blackness is tested before agreement. The first
    // failed test is the one reported.
    if (!c.sameSize) return "the pictures differ in size";
    if (c.darkReference > limits.mostlyDark) return "the reference is mostly black (" + percent(c.darkReference) + ")";
    if (c.darkCandidate > limits.mostlyDark) return "the candidate is mostly black (" + percent(c.darkCandidate) + ")";
    const std::string levels = " of pixels within " + std::to_string(limits.tolerance) + " levels";
    // The unrounded share is compared, so 0.98996 fails a limit of 0.99 although it prints as
    // 99.00%.
    if (c.within < limits.within)
        return "only " + percent(c.within) + levels + " (" + std::to_string(limits.radius) + " pixel away at most)";
    if (c.inPlace < limits.inPlace) return "only " + percent(c.inPlace) + levels + " in place";
    if (c.worstTile < limits.tileWithin)
        return "only " + percent(c.worstTile) + levels + " in the square at (" + std::to_string(c.worstTileX) + ", " +
               std::to_string(c.worstTileY) + ")";
    return "";
}

std::string describe(const Comparison& c) {
    char buf[200];
    // The strings from percent are temporaries that live until the end of this statement, so their
    // c_str pointers stay valid during the call.
    std::snprintf(buf, sizeof buf, "near %7s  in place %7s  worst square %7s at %4d,%3d  mean %.2f  max %3d  black %s / %s",
                  percent(c.within).c_str(), percent(c.inPlace).c_str(), percent(c.worstTile).c_str(), c.worstTileX,
                  c.worstTileY, c.meanDifference, c.maxDifference, percent(c.darkReference).c_str(), percent(c.darkCandidate).c_str());
    return buf;
}

}  // namespace check
