/*
 * Paints one PNG at a chosen scale, turning a position measured up from the window's bottom into
 * cairo's downward y.
 */
#include "tools/check/Compose.h"

#include <cstdio>

namespace check {

bool place(cairo_t* cr, const std::string& path, double x, double y, double windowHeight, double scale, double ax,
           double ay) {
    cairo_surface_t* p = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(p) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        double w = cairo_image_surface_get_width(p), h = cairo_image_surface_get_height(p);
        cairo_save(cr);
        cairo_translate(cr, x, windowHeight - y);
        cairo_scale(cr, scale, scale);
        // The origin is now the anchor point; with ay 0 a 40-high picture starts at -40, so its
        // bottom edge rests there.
        cairo_set_source_surface(cr, p, -w * ax, -h * (1 - ay));
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        std::fprintf(stderr, "check: cannot read %s\n", path.c_str());
    }
    cairo_surface_destroy(p);
    return ok;
}

}  // namespace check
