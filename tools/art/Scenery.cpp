/*
 * Builds landscape pictures out of overlapping curves. The helpers at the top return or paint path
 * shapes sized from the numbers passed in, and the public functions stack them from far to near,
 * so later layers hide the lower parts of earlier ones. Scattered details take their positions
 * from a Sequence that starts at a seed written in the function, often plus the variant or layer,
 * so there is no global random state. Adding or removing a draw from a Sequence shifts everything
 * placed after it.
 */
#include "tools/art/Scenery.h"

#include <algorithm>
#include <cmath>

#include "tools/art/Paint.h"

namespace art {
namespace {

// A fixed pseudo-random sequence keeps every run's output identical.
struct Sequence {
    // Holds the seed at first; next() overwrites it, so the struct is passed by reference where a
    // caller goes on drawing from it.
    unsigned state;
    // Returns a value from 0 up to but not including 1. The multiplication wraps at 32 bits by the
    // rules of unsigned arithmetic, and the upper 24 bits become the fraction. Seed 7 gives state
    // 1025555898, which shifted by 8 is 4006077, or about 0.239.
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

void puff(cairo_t* cr, double cx, double cy, double w, double h) {
    Shape cloud = [=](cairo_t* c) {
        const double bumps[5][3] = {{-0.32, 0.1, 0.2}, {-0.12, -0.1, 0.26}, {0.14, -0.14, 0.27}, {0.34, 0.06, 0.2}, {0.0, 0.14, 0.3}};
        for (const auto& b : bumps) {
            cairo_new_sub_path(c);
            cairo_save(c);
            cairo_translate(c, cx + b[0] * w, cy + b[1] * h);
            cairo_scale(c, b[2] * w, b[2] * h * 1.7);
            cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
            // Restoring undoes the translate and scale but keeps the arc, because cairo's path is
            // not part of the saved state.
            cairo_restore(c);
        }
    };
    softShadow(cr, cloud, 0, h * 0.08, h * 0.12, 0.08);
    fillVertical(cr, cloud, hex(0xffffff), hex(0xe4f2ff), cy - h / 2, cy + h / 2);
}

// Closed area under a wave made of two sines, the second half as high and with 0.37 of the period,
// so the edge strays at most 1.5 * amp from top. The sides and bottom run 4 pixels outside the
// picture, which keeps a stroked rim out of sight there and shows it along the wave.
Shape wavyTop(double w, double h, double top, double amp, double period, double phase) {
    return [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -4, h + 4);
        for (double x = -4; x <= w + 4; x += 8)
            cairo_line_to(c, x, top + amp * std::sin(x / period * 2 * M_PI + phase) +
                                    amp * 0.5 * std::sin(x / (period * 0.37) * 2 * M_PI + phase * 2));
        cairo_line_to(c, w + 4, h + 4);
        cairo_close_path(c);
    };
}

// Scatters n flowers with centres inside the given box. Petals sit 4 pixels from the centre with
// radius 3, so a flower reaches 7 pixels beyond its centre and may overhang the box.
void flowers(cairo_t* cr, Sequence& d, double x0, double x1, double y0, double y1, int n) {
    static const unsigned colours[4] = {0xffffff, 0xffe066, 0xff8fb8, 0xffb347};
    for (int i = 0; i < n; ++i) {
        double x = x0 + d.next() * (x1 - x0), y = y0 + d.next() * (y1 - y0);
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5;
            fill(cr, circle(x + 4 * std::cos(a), y + 4 * std::sin(a), 3), hex(colours[i % 4]));
        }
        fill(cr, circle(x, y, 2.5), hex(0xffa000));
    }
}

}  // namespace

Canvas cloudStrip(int w, int h) {
    Canvas c(w, h);
    Sequence d{7};
    // Each cloud is also drawn one strip-width to either side, so the strip wraps.
    for (int i = 0; i < 7; ++i) {
        // Size and position are drawn before the inner loop so that the three copies match;
        // drawing them per copy would break the seam. With seed 7 the first cloud is 240 + 0.239 *
        // 160, about 278 wide.
        double cw = 240 + d.next() * 160, ch = cw * 0.42;
        double x = (i + 0.5) * w / 7.0 + (d.next() - 0.5) * 60, y = h * 0.35 + d.next() * h * 0.3;
        for (int k = -1; k <= 1; ++k) puff(c.cr(), x + k * w, y, cw, ch);
    }
    return c;
}

Canvas smallCloud(int w, int h) {
    Canvas c(w, h);
    // At 0.9 of the width the farthest bump ends 0.54 * 0.9 = 0.486 of the width from the middle,
    // just inside the picture.
    puff(c.cr(), w / 2.0, h / 2.0, w * 0.9, h * 0.8);
    return c;
}

Canvas hill(int w, int h, int variant, double crest) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    static const unsigned tops[4] = {0x8fd64a, 0x7cc843, 0x9ee05a, 0x6fbf3f};
    Rgb top = hex(tops[variant & 3]);
    // The dome's middle reaches 0.75 * control + 0.25 * h, so the control height follows the crest.
    double control = crest < 0 ? h * 0.1 - 30 : (crest - 0.25 * h) / 0.75;
    Shape s = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 4, h);
        cairo_curve_to(k, w * 0.05, control, w * 0.95, control, w - 4, h);
        cairo_close_path(k);
    };
    // Where the gradient, the gloss and the flower area begin; clamped to 0 because a low picture
    // can put the dome's top above its edge.
    double y0 = std::max(0.0, 0.75 * control + 0.25 * h);
    stroke(cr, s, shade(top, -0.45), 5);
    fillVertical(cr, s, shade(top, 0.2), shade(top, -0.2), y0, h);
    gloss(cr, s, y0, y0 + (h - y0) * 0.8, 0.25);
    Sequence d{unsigned(11 + variant)};
    flowers(cr, d, w * 0.25, w * 0.75, y0 + (h - y0) * 0.4, h * 0.9, 6);
    return c;
}

Canvas bush(int w, int h, int variant) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Rgb green = hex(variant % 2 ? 0x4fae3a : 0x5cbf44);
    Shape s = [=](cairo_t* k) {
        const double b[4][3] = {{0.27, 0.62, 0.22}, {0.5, 0.48, 0.27}, {0.73, 0.62, 0.22}, {0.5, 0.75, 0.3}};
        for (const auto& e : b) {
            cairo_new_sub_path(k);
            cairo_save(k);
            cairo_translate(k, e[0] * w, e[1] * h);
            cairo_scale(k, e[2] * w, e[2] * h * 1.3);
            cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(k);
        }
    };
    // The lowest ellipse reaches below the picture, so the clip cuts the bush to a flat base 2
    // pixels above the bottom. The restore after the berries lifts it.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h - 2);
    cairo_clip(cr);
    // Stroking outlines the four ellipses separately; the fill that follows hides the lines inside
    // the bush and leaves the outer rim.
    stroke(cr, s, shade(green, -0.5), 4);
    fillVertical(cr, s, shade(green, 0.25), shade(green, -0.2), 0, h);
    gloss(cr, s, 0, h, 0.2);
    Sequence d{unsigned(31 + variant)};
    for (int i = 0; i < 3; ++i) fill(cr, circle(w * (0.3 + 0.2 * i), h * (0.45 + 0.15 * d.next()), 5), hex(0xff5a6e));
    cairo_restore(cr);
    return c;
}

Canvas tree(int w, int h, bool mirrored, double perchX, double perchY) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Maps x to w - x for all later drawing, so the code below works in unmirrored coordinates: in
    // a picture 600 wide, a perch at x 400 lands at 200. The translation must come first, or the
    // flipped tree would fall left of the picture.
    if (mirrored) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // Drawn for the left screen edge: the crown hangs out over the edge and a bare branch reaches
    // inwards, so a character standing on it at (perchX, perchY) stays in view.
    double mid = w / 2.0;
    Rgb bark = hex(0x9a5a28), barkDark = hex(0x5a2e10);
    Shape trunk = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, mid - 60, h + 4);
        cairo_curve_to(k, mid - 40, h * 0.75, mid - 70, h * 0.45, mid - 95, h * 0.15);
        cairo_line_to(k, mid - 35, h * 0.15);
        cairo_curve_to(k, mid - 20, h * 0.45, mid + 10, h * 0.75, mid + 35, h + 4);
        cairo_close_path(k);
    };
    // The branch leaves the trunk a little below the perch and rises to a flat top under the feet.
    double tip = perchX + 62, top = perchY + 3;
    Shape branch = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, mid - 50, top + 70);
        cairo_curve_to(k, mid, top + 60, perchX - 40, top + 26, tip, top + 16);
        // Rounds the tip from its underside at top + 16 to its upper side at top. Decreasing
        // angles pass through 0 and bulge outwards; cairo_arc would go round the other way and
        // bite into the branch.
        cairo_arc_negative(k, tip, top + 8, 8, M_PI / 2, -M_PI / 2);
        cairo_curve_to(k, perchX, top, mid + 10, top - 4, mid - 60, top + 10);
        cairo_close_path(k);
    };
    Shape wood = [=](cairo_t* k) {
        trunk(k);
        branch(k);
    };
    softShadow(cr, wood, 0, 8, 12, 0.2);
    // Both rims come before both bodies, so no dark line is left where the branch joins the trunk.
    stroke(cr, trunk, barkDark, 6);
    stroke(cr, branch, barkDark, 6);
    fillVertical(cr, trunk, shade(bark, 0.15), shade(bark, -0.2), h * 0.15, h);
    fillVertical(cr, branch, shade(bark, 0.2), shade(bark, -0.15), top, top + 70);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, shade(bark, -0.35));
    cairo_set_line_width(cr, 3);
    for (double y : {h * 0.62, h * 0.72, h * 0.8}) {
        double x = mid - 35 + (y - h * 0.6) * 0.12;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 8, y - 10, x + 16, y - 10, x + 22, y - 4);
        cairo_stroke(cr);
    }
    // A leaf on the branch tip, clear of the standing character.
    Shape leaf = ellipse(tip + 6, top - 6, 15, 9);
    stroke(cr, leaf, hex(0x1f5e18), 4);
    fillVertical(cr, leaf, hex(0x8ee05a), hex(0x4aa834), top - 15, top + 3);

    // Leaf balls: the outer cluster is free, the inner ones keep left of and above the perch.
    double inner = perchX - 55, over = perchY - 140;
    // Entries are centre x, centre y and radius. The balls tied to the perch either end left of
    // perchX - 59 or stay above perchY - 132, which leaves the character's space open. This holds
    // while the clamp below leaves them in place, that is with perchX at least 219 and perchY at
    // least 333.
    double balls[9][3] = {{mid - 120, 110, 115}, {mid - 175, 260, 95}, {mid - 80, 330, 82},
                          {mid - 190, 400, 70},  {inner - 70, 300, 64}, {inner - 80, 210, 76},
                          {inner - 5, over - 90, 95}, {perchX + 20, over - 62, 70}, {mid - 150, 40, 90}};
    // The crown stays inside the picture, so a window taller or wider than the design area sees
    // its top and its outer side whole.
    for (auto& b : balls) {
        // Eight pixels cover the 3 pixels of rim outside the radius and a small gap. The last
        // ball, at y 40 with radius 90, is moved down to 98.
        b[0] = std::max(b[0], b[2] + 8);
        b[1] = std::max(b[1], b[2] + 8);
    }
    Shape crown = [&](cairo_t* k) {
        for (const auto& b : balls) {
            cairo_new_sub_path(k);
            cairo_arc(k, b[0], b[1], b[2], 0, 2 * M_PI);
        }
    };
    softShadow(cr, crown, 0, 10, 16, 0.22);
    stroke(cr, crown, hex(0x1f5e18), 6);
    fillVertical(cr, crown, hex(0x7ad64a), hex(0x3c9a2c), 0, h * 0.55);
    gloss(cr, crown, 0, h * 0.45, 0.25);
    // Lighter leaf curls and red fruit, each inside one of the balls.
    Sequence d{53};
    for (int i = 0; i < 14; ++i) {
        const auto& b = balls[i % 9];
        // The distance is 0.25 to 0.7 of the ball's radius. In the smallest ball, radius 64, that
        // is at most 45, so a curl of radius 14 still fits.
        double a = d.next() * 2 * M_PI, r = b[2] * (0.25 + 0.45 * d.next());
        double x = b[0] + r * std::cos(a), y = b[1] + r * std::sin(a);
        if (i % 2) {
            fill(cr, circle(x, y, 8), hex(0xd8312e));
            fill(cr, circle(x, y, 6.5), hex(0xff4a4a));
            fill(cr, circle(x - 2, y - 2.5, 2.2), hex(0xffffff, 0.8));
        } else {
            // Drops any leftover path; otherwise the arc would be joined to its last point by a
            // line.
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 14, M_PI * 1.1, M_PI * 1.6);
            setColour(cr, hex(0xb6f07e, 0.8));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
    return c;
}

Canvas groundStrip(int w, int h, int layer) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    static const unsigned colours[4] = {0xa6e06a, 0x8fd256, 0x74c043, 0x5aa834};
    Rgb g = hex(colours[(layer - 1) & 3]);
    double amp = h * 0.07;
    // The wave rises at most 1.5 * amp above its middle line, so its highest point stays at least
    // 4 pixels below the picture's top and the rim is not cut. Layer 1 has three main waves across
    // the width, layer 4 has six.
    Shape s = wavyTop(w, h, amp * 1.6 + 4, amp, w / (2.0 + layer), layer * 1.3);
    stroke(cr, s, shade(g, -0.4), 5);
    fillVertical(cr, s, shade(g, 0.15), shade(g, -0.15), 0, h);
    Sequence d{unsigned(71 + layer)};
    // Grass tufts and flowers below the top edge.
    for (int i = 0; i < w / 60; ++i) {
        double x = d.next() * w, y = amp * 3 + 10 + d.next() * (h - amp * 3 - 20);
        fill(cr, polygon({x - 8, y + 6, x - 4, y - 8, x, y + 4, x + 4, y - 10, x + 8, y + 6}), shade(g, -0.25));
    }
    flowers(cr, d, 0, w, amp * 3 + 12, h - 8, w / 90);
    return c;
}

Canvas splashLandscape(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    fillVertical(cr, roundRect(0, 0, w, h, 0), hex(0x45c1ff), hex(0xffffff), 0, h);
    Sequence d{3};
    for (int i = 0; i < 6; ++i) puff(cr, d.next() * w, 80 + d.next() * 260, 200 + d.next() * 140, 90);
    static const unsigned colours[3] = {0xb5e87a, 0x8fd256, 0x6cb83e};
    for (int layer = 1; layer <= 3; ++layer) {
        Rgb g = hex(colours[layer - 1]);
        // The middle lines lie 185, 130 and 75 pixels above the bottom, so nearer layers cover the
        // feet of farther ones.
        double top = h - 240 + layer * 55;
        Shape s = wavyTop(w, h, top, 22, w / (1.5 + layer), layer * 2.1);
        stroke(cr, s, shade(g, -0.35), 4);
        fillVertical(cr, s, shade(g, 0.15), shade(g, -0.1), top, h);
    }
    return c;
}

}  // namespace art
