/*
 * Turns parts that can draw themselves into one PNG and a text file of their rectangles. Sizes in
 * units become whole pixels, pack::place positions them, and each part is painted into its own
 * clipped, scaled rectangle. The picture is written before the text, and the first failure fills
 * the error message and ends the work.
 */
#include "tools/skeletons/AtlasWriter.h"

#include <cmath>
#include <fstream>

#include "tools/pack/Packer.h"

namespace skel {
namespace {

constexpr int kMaxSide = 2048;
constexpr int kGap = 2;  // transparent pixels between regions, so filtering never bleeds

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
    std::vector<pack::Item> items(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        // The index serves as the name, so a rectangle can be traced back to its part after
        // placement in whatever order the items come back.
        items[i].name = std::to_string(i);
        // Rounded up so no part loses its edge: 75.3 units at density 2 are 150.6 pixels and get
        // 151.
        items[i].width = static_cast<int>(std::ceil(parts[i].width * density));
        items[i].height = static_cast<int>(std::ceil(parts[i].height * density));
        // Also keeps zero widths and heights out of the divisions that compute the scale below.
        if (items[i].width <= 0 || items[i].height <= 0) {
            error = "part '" + parts[i].name + "' has a bad size";
            return false;
        }
    }
    // The texture packs' own placement, so the sheet is as small as the parts allow.
    const auto size = pack::place(items, kGap, kMaxSide);
    if (!size) {
        error = "the parts do not fit in one sheet";
        return false;
    }
    std::vector<Placed> placed(parts.size());
    for (const pack::Item& it : items) placed[std::stoul(it.name)] = {it.x, it.y, it.width, it.height};
    const int width = size->width, height = size->height;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < parts.size(); ++i) {
        cairo_save(cr);
        // The clip is set before the translation because its rectangle is in page pixels. It keeps
        // a part that paints past its size off its neighbours, and the restore lifts it again.
        cairo_rectangle(cr, placed[i].x, placed[i].y, placed[i].w, placed[i].h);
        cairo_clip(cr);
        cairo_translate(cr, placed[i].x, placed[i].y);
        // Uses the rounded size rather than the density, so the drawing fills its rectangle
        // exactly: 151 / 75.3 is about 2.005.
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
    atlas << fileName(pngPath) << ' ' << width << ' ' << height << '\n';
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
