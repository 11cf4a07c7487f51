/*
 * Pairs a Cairo surface with the context that draws on it and writes the result as PNG. A move
 * hands both pointers over and nulls the source's, so just one Canvas frees them.
 */
#include "tools/art/Canvas.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace art {

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height) {}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& other) noexcept
    : surface_(other.surface_), cr_(other.cr_), width_(other.width_), height_(other.height_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

bool makeParentFolders(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (parent.empty()) return true;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
        std::fprintf(stderr, "art: cannot create %s: %s\n", parent.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool Canvas::save(const std::string& path) const {
    if (!makeParentFolders(path)) return false;
    // Pending drawing has to reach the surface's pixels before they are read out.
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace art
