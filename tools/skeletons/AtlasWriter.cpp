/*
 * Converts part sizes to whole pixels, arranges them on shelves in a sheet of fixed width whose
 * height follows from the layout, then paints the sheet and writes the PNG and the text atlas.
 * Parts and their placements share one index throughout; only a separate list of indices is
 * sorted.
 */
#include "tools/skeletons/AtlasWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

namespace skel {
namespace {

constexpr int kSheetWidth = 1024;
constexpr int kGap = 2;  // transparent pixels between regions, so filtering never bleeds

// A part's box in sheet pixels, measured from the top-left corner.
struct Placed {
    int x = 0, y = 0, w = 0, h = 0;
};

std::string fileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool writeAtlas(const std::vector<Part>& parts, double density, const std::string& pngPath,
                const std::string& atlasPath, std::string& error) {
    std::vector<Placed> placed(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        // Rounding up leaves room for a partly covered last pixel: 10.2 units at density 2 make
        // 20.4, so 21 pixels.
        placed[i].w = static_cast<int>(std::ceil(parts[i].width * density));
        placed[i].h = static_cast<int>(std::ceil(parts[i].height * density));
        // Refuses empty parts and those too wide for a row with a gap on both sides, which allows
        // at most 1020 pixels.
        if (placed[i].w <= 0 || placed[i].h <= 0 || placed[i].w + 2 * kGap > kSheetWidth) {
            error = "part '" + parts[i].name + "' has a bad size";
            return false;
        }
    }
    // Tallest first onto shelves; a stable sort keeps the layout the same on every run.
    std::vector<size_t> order(parts.size());
    // Sorting indices leaves placed[i] matched to parts[i], which the painting and the atlas text
    // rely on.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].h > placed[b].h; });
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i : order) {
        if (x + placed[i].w + kGap > kSheetWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        placed[i].x = x;
        placed[i].y = y;
        x += placed[i].w + kGap;
        shelf = std::max(shelf, placed[i].h);
    }
    const int height = y + shelf + kGap;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < parts.size(); ++i) {
        cairo_save(cr);
        cairo_rectangle(cr, placed[i].x, placed[i].y, placed[i].w, placed[i].h);
        // The clip is set while coordinates are still sheet pixels, so a part that paints past its
        // edge cannot touch its neighbours. The restore at the end drops the clip and the
        // transform before the next part.
        cairo_clip(cr);
        cairo_translate(cr, placed[i].x, placed[i].y);
        // Uses the rounded size rather than density, so the part fills its box exactly: 21 / 10.2
        // is about 2.06 instead of 2.
        cairo_scale(cr, placed[i].w / parts[i].width, placed[i].h / parts[i].height);
        parts[i].paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + pngPath + ": " + cairo_status_to_string(status);
        return false;
    }

    std::ofstream atlas(atlasPath);
    atlas << fileName(pngPath) << ' ' << kSheetWidth << ' ' << height << '\n';
    // Lines follow the order of the input, not that of the shelves.
    for (size_t i = 0; i < parts.size(); ++i)
        atlas << parts[i].name << ' ' << placed[i].x << ' ' << placed[i].y << ' ' << placed[i].w << ' '
              << placed[i].h << '\n';
    if (!atlas) {
        error = "cannot write " + atlasPath;
        return false;
    }
    return true;
}

}  // namespace skel
