#include "tools/skeletons/Draw.h"

#include <algorithm>
#include <cmath>

namespace skel {

Colour rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

Colour tone(Colour c, double amount) {
    auto mix = [amount](double v) { return amount >= 0 ? v + (1 - v) * amount : v * (1 + amount); };
    return {std::clamp(mix(c.r), 0.0, 1.0), std::clamp(mix(c.g), 0.0, 1.0),
            std::clamp(mix(c.b), 0.0, 1.0), c.a};
}

void use(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void shadedFill(cairo_t* cr, Colour base, double cx, double cy, double size, double outline) {
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - size * 0.3, cy - size * 0.35, size * 0.05,
                                                         cx, cy, size * 0.75);
    const Colour light = tone(base, 0.35), dark = tone(base, -0.18);
    cairo_pattern_add_color_stop_rgba(shade, 0, light.r, light.g, light.b, base.a);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, dark.r, dark.g, dark.b, base.a);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    const Colour line = tone(base, -0.55);
    use(cr, line);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void flatFill(cairo_t* cr, Colour fill, Colour line, double outline) {
    use(cr, fill);
    if (outline <= 0) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    use(cr, line);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void strokeLine(cairo_t* cr, Colour line, double width) {
    use(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void glossSpot(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace skel
