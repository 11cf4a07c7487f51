/*
 * Gives parts their common finish: a path built by the caller is filled and, if an outline width
 * is given, stroked with round ends and joins. shadedFill and flatFill both pass the outline to
 * strokeLine, while softSpot builds its own path.
 */
#include "tools/skeletons/Draw.h"

#include <cmath>

namespace skel {

Colour rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

void shadedFill(cairo_t* cr, Colour base, double cx, double cy, double size, double outline) {
    // For size 100 around the origin, the light starts as a circle of radius 5 at (-30, -35) and
    // spreads to radius 75 around the middle.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - size * 0.3, cy - size * 0.35, size * 0.05,
                                                         cx, cy, size * 0.75);
    const Colour light = art::shade(base, 0.35), dark = art::shade(base, -0.18);
    cairo_pattern_add_color_stop_rgba(shade, 0, light.r, light.g, light.b, base.a);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, dark.r, dark.g, dark.b, base.a);
    cairo_set_source(cr, shade);
    // The context holds its own reference to the pattern, so only the local one is dropped.
    cairo_pattern_destroy(shade);
    if (outline <= 0) {
        cairo_fill(cr);
        return;
    }
    // Keeps the path alive for the stroke; a plain fill would clear it and leave no outline.
    cairo_fill_preserve(cr);
    strokeLine(cr, art::shade(base, -0.55), outline);
}

void flatFill(cairo_t* cr, Colour fill, Colour line, double outline) {
    art::setColour(cr, fill);
    if (outline <= 0) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    strokeLine(cr, line, outline);
}

void strokeLine(cairo_t* cr, Colour line, double width) {
    art::setColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void softSpot(cairo_t* cr, double cx, double cy, double rx, double ry, Colour c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turns the unit circle into an ellipse. Neither radius may be 0, as cairo puts the context
    // into an error state for such a scale.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace skel
