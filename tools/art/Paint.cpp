/*
 * Supplies colours, outlines and ways of painting them. A Shape is a function that adds its
 * outline to the context's path and paints nothing; the painting functions clear the path, run the
 * shape and then fill, stroke or clip. One shape can thus be used for shadow, rim, fill and gloss
 * in turn, as paintBlob() does.
 */
#include "tools/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

Rgb hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Moves the colour towards white for a positive amount and towards black for a negative one,
// keeping its opacity. A channel of 0.8 becomes 0.85 at 0.25 and 0.36 at -0.55.
Rgb shade(Rgb c, double amount) {
    double t = std::clamp(amount, -1.0, 1.0);
    double target = t > 0 ? 1.0 : 0.0;
    double k = std::fabs(t);
    return {c.r + (target - c.r) * k, c.g + (target - c.g) * k, c.b + (target - c.b) * k, c.a};
}

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Shape roundRect(double x, double y, double w, double h, double radius) {
    return [=](cairo_t* cr) {
        // Corners cannot exceed half the shorter side: a height of 40 limits a radius of 30 to 20,
        // giving round ends.
        double r = std::min({radius, w / 2, h / 2});
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
}

Shape circle(double cx, double cy, double radius) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_close_path(cr);
    };
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        // Restoring before the caller strokes keeps the line equally wide all round; under the
        // stretched matrix it would be thicker along one axis. Neither radius may be 0, as Cairo
        // rejects such a scale.
        cairo_restore(cr);
    };
}

Shape star(double cx, double cy, double outer, double inner, int points, double turn) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < points * 2; ++i) {
            double r = (i % 2 == 0) ? outer : inner;
            double a = -M_PI / 2 + turn + i * M_PI / points;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
}

Shape polygon(std::initializer_list<double> xy) {
    // The list's values may be gone when the shape runs, so they are copied. A trailing x without
    // y is ignored.
    std::vector<double> pts(xy);
    return [pts](cairo_t* cr) {
        cairo_new_sub_path(cr);
        for (size_t i = 0; i + 1 < pts.size(); i += 2) cairo_line_to(cr, pts[i], pts[i + 1]);
        cairo_close_path(cr);
    };
}

// Outside y0 to y1 the end colours simply continue.
void fillVertical(cairo_t* cr, const Shape& shape, Rgb top, Rgb bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr);
    shape(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fill(cairo_t* cr, const Shape& shape, Rgb c) {
    cairo_new_path(cr);
    shape(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, const Shape& shape, Rgb c, double width) {
    cairo_new_path(cr);
    shape(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void softShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double spread, double alpha) {
    // Layers of ever wider, fainter strokes approximate a blur without a convolution pass.
    const int steps = 6;
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    for (int i = steps; i >= 1; --i) {
        cairo_new_path(cr);
        shape(cr);
        // The six layers add up to slightly less than alpha: 0.35 gives about 0.30 in the middle.
        // Towards the outside fewer strokes reach, hence the fade.
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_set_line_width(cr, spread * i / steps);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void gloss(cairo_t* cr, const Shape& shape, double y0, double y1, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    // The shine covers the upper half and fades to nothing at the middle; the clip trims the
    // oversized rectangle to the shape.
    double mid = y0 + (y1 - y0) * 0.5;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, mid);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, -1e4, y0, 2e4, mid - y0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void paintBlob(cairo_t* cr, const Shape& shape, double y0, double y1, const Blob& blob) {
    // A rim with opacity 0 means none was chosen, so one is derived from the body colour.
    Rgb rim = blob.rim.a > 0 ? blob.rim : shade(blob.body, -0.55);
    if (blob.shadow > 0) softShadow(cr, shape, 0, blob.depth + 3, 8, blob.shadow);
    // The lip: the same shape lower down in a darker shade gives buttons their thickness.
    if (blob.depth > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, blob.depth);
        stroke(cr, shape, rim, blob.rimWidth);
        fill(cr, shape, shade(blob.body, -0.35));
        cairo_restore(cr);
    }
    stroke(cr, shape, rim, blob.rimWidth);
    fillVertical(cr, shape, shade(blob.body, 0.25), shade(blob.body, -0.12), y0, y1);
    gloss(cr, shape, y0, y1, 0.45);
}

}  // namespace art
