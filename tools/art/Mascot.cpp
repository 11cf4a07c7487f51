/*
 * Draws the water-drop mascot in its poses, the logos and icon built around it or the seats, and
 * the round effect pictures. Measures are mostly fractions of the requested size, so a picture can
 * be made larger without redrawing it. drawMascot() works in its own coordinates with the origin
 * at the feet and serves both the greeting frames and the studio logo; radial() gives the glows a
 * fade towards the rim. Drawing runs from back to front, and outlines are stroked before their
 * fills, which then cover the inner half of the line.
 */
#include "tools/art/Mascot.h"

#include <array>
#include <cmath>

#include "tools/art/Paint.h"
#include "tools/art/Seats.h"
#include "tools/art/Text.h"
#include "tools/art/Widgets.h"

namespace art {
namespace {

const Rgb kMascot = hex(0x35b8f0);

// The mascot is a water drop with a face; a pose bends its body and arms.
struct Pose {
    // Scaling is done about the feet, so they stay put: 1.25 and 0.72 make the drop a quarter
    // wider and 28 percent lower.
    double sx = 1, sy = 1;  // body squash and stretch
    bool wink = false;
    bool openMouth = false;
    double armUp = 0;       // 0 arms down, 1 right arm waving
    // A positive lean tips the figure clockwise, since y points down.
    double lean = 0;        // radians
};

// cx and base give the point between the feet and size sets the scale through r. At size 258, r is
// 77.4 and the tip stands 2.6 r, about 201, above base; the round belly reaches 0.1 r below it.
// The caller's transform and pen settings are restored at the end.
void drawMascot(cairo_t* cr, double cx, double base, double size, const Pose& p) {
    cairo_save(cr);
    // Cairo applies the last transform to the points first: the figure is squashed along its own
    // axis, then leaned, then moved to its place. In another order the lean would skew the body or
    // swing it around the picture's corner.
    cairo_translate(cr, cx, base);
    cairo_rotate(cr, p.lean);
    cairo_scale(cr, p.sx, p.sy);
    double r = size * 0.3;
    // Traced from the tip down the right side, around the belly and up again. The first curve ends
    // at 1.05 r, -0.95 r, exactly where the half circle starts, so no straight joint shows.
    Shape body = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, -r * 2.6);
        cairo_curve_to(c, r * 0.4, -r * 2.0, r * 1.05, -r * 1.5, r * 1.05, -r * 0.95);
        cairo_arc(c, 0, -r * 0.95, r * 1.05, 0, M_PI);
        cairo_curve_to(c, -r * 1.05, -r * 1.5, -r * 0.4, -r * 2.0, 0, -r * 2.6);
        cairo_close_path(c);
    };
    fill(cr, ellipse(0, 0, r * 0.9, r * 0.16), hex(0x000000, 0.18));
    // Arms behind the body; theta is the arm's direction with y up.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s = -1; s <= 1; s += 2) {
        // The right arm alone follows armUp: from -0.5 radians, hanging down, to 1.2, almost
        // straight up. The sign s mirrors the x offsets, so one formula serves both sides.
        double theta = s > 0 ? -0.5 + p.armUp * 1.7 : -0.5;
        double x0 = s * r * 0.8, y0 = -r * 1.0;
        double x1 = x0 + s * r * 0.75 * std::cos(theta), y1 = y0 - r * 0.75 * std::sin(theta);
        Shape arm = [=](cairo_t* c) {
            cairo_move_to(c, x0, y0);
            cairo_line_to(c, x1, y1);
        };
        // The dark line is wider by 0.12 r, which leaves a rim of 0.06 r on either side. The
        // body's outline, 0.12 r wide and half covered by its fill, shows the same 0.06 r.
        stroke(cr, arm, shade(kMascot, -0.55), r * 0.34);
        stroke(cr, arm, kMascot, r * 0.22);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    stroke(cr, body, shade(kMascot, -0.55), r * 0.12);
    fillVertical(cr, body, shade(kMascot, 0.35), shade(kMascot, -0.1), -r * 2.6, 0);
    gloss(cr, body, -r * 2.6, 0, 0.35);
    fill(cr, ellipse(-r * 0.45, -r * 1.75, r * 0.14, r * 0.28), hex(0xffffff, 0.7));
    double ey = -r * 1.05;
    for (int s = -1; s <= 1; s += 2) {
        double ex = s * r * 0.38;
        if (p.wink && s > 0) {
            Shape lid = [=](cairo_t* c) {
                cairo_new_sub_path(c);
                // With y down, angles from 1.1 to 1.9 pi pass over the top, giving a lid arched
                // upwards; the smile's 0.15 to 0.85 pi pass through the bottom.
                cairo_arc(c, ex, ey + r * 0.05, r * 0.16, M_PI * 1.1, M_PI * 1.9);
            };
            stroke(cr, lid, hex(0x1e2a40), r * 0.08);
        } else {
            fill(cr, ellipse(ex, ey, r * 0.15, r * 0.2), hex(0x1e2a40));
            fill(cr, circle(ex + r * 0.05, ey - r * 0.07, r * 0.06), hex(0xffffff));
        }
    }
    fill(cr, circle(-r * 0.68, ey + r * 0.3, r * 0.13), hex(0xff8fa8, 0.6));
    fill(cr, circle(r * 0.68, ey + r * 0.3, r * 0.13), hex(0xff8fa8, 0.6));
    if (p.openMouth) {
        Shape mouth = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, 0, ey + r * 0.32, r * 0.26, 0, M_PI);
            cairo_close_path(c);
        };
        fill(cr, mouth, hex(0x7a1c2a));
        fill(cr, ellipse(0, ey + r * 0.48, r * 0.12, r * 0.06), hex(0xff7a8a));
    } else {
        Shape smile = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, 0, ey + r * 0.2, r * 0.25, M_PI * 0.15, M_PI * 0.85);
        };
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        stroke(cr, smile, hex(0x1e2a40), r * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    cairo_restore(cr);
}

// Each stop is offset, red, green, blue, opacity. The gradient is centred on m, m with radius m
// whatever the shape, so offset 1 is the edge of a picture 2 m wide and a smaller shape shows just
// the inner part.
void radial(cairo_t* cr, double m, std::initializer_list<std::array<double, 5>> stops, const Shape& shape) {
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, m);
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s[0], s[1], s[2], s[3], s[4]);
    cairo_new_path(cr);
    shape(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Entry 0 is the neutral pose, so frames 1 to 7 index the table directly. The mask keeps other
// numbers inside its eight entries: 8 gives the neutral pose and 9 the squash again.
Canvas mascotFrame(int frame) {
    const int size = 300;
    Canvas c(size, size);
    static const Pose poses[8] = {
        {},
        {1.25, 0.72, false, false, 0, 0},       // 1 squashed, about to jump
        {1.0, 1.0, false, false, 0, 0},         // 2 standing
        {0.86, 1.16, false, true, 0.3, 0},      // 3 stretched up
        {1.0, 1.0, true, false, 0, 0.05},       // 4 wink
        {1.04, 0.98, false, true, 0.2, -0.05},  // 5 big smile
        {1.0, 1.0, false, true, 1.0, 0.04},     // 6 wave
        {1.0, 1.0, true, true, 1.0, 0.0},       // 7 final pose
    };
    drawMascot(c.cr(), size / 2.0, size - 22, size * 0.86, poses[frame & 7]);
    return c;
}

Canvas mascotBackdrop(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double m = size / 2.0;
    // The outer stop repeats the previous colour at opacity 0, so the disc fades away without a
    // visible edge or a change of tint.
    radial(cr, m, {{0, 1, 1, 1, 0.95}, {0.6, 0.75, 0.92, 1, 0.7}, {1, 0.75, 0.92, 1, 0}}, circle(m, m, m));
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + 0.2;
        fill(cr, circle(m + m * 0.78 * std::cos(a), m + m * 0.78 * std::sin(a), size * 0.03), hex(0x35b8f0, 0.5));
    }
    return c;
}

Canvas gameLogo(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Four faces peeking over the name, one per seat.
    for (int s = 0; s < 4; ++s) characterFace(cr, s, w * (0.2 + 0.2 * s), h * 0.28, h * 0.13);
    // Painted after the faces, so the plaque covers whatever of them reaches below its top edge.
    Shape plaque = roundRect(w * 0.06, h * 0.34, w * 0.88, h * 0.44, h * 0.16);
    softShadow(cr, plaque, 0, 8, 14, 0.35);
    stroke(cr, plaque, hex(0x6b3210), 8);
    fillVertical(cr, plaque, hex(0xffb347), hex(0xe06a1a), h * 0.34, h * 0.78);
    gloss(cr, plaque, h * 0.34, h * 0.78, 0.4);
    TextStyle st;
    st.size = h * 0.36;
    st.outline = hex(0x5a1f08);
    st.outlineWidth = h * 0.05;
    drawText(cr, "Tabula", w / 2.0, h * 0.56, w * 0.8, h * 0.42, st);
    // The ribbon is a picture of its own, pasted on the plaque. Its left edge at 0.22 w plus half
    // its width of 0.56 w gives 0.5 w, so it sits centred, apart from the fraction lost in the int
    // casts.
    Canvas ribbon = banner(int(w * 0.56), int(h * 0.26), "LUDO", seatColour(1));
    cairo_set_source_surface(cr, ribbon.surface(), w * 0.22, h * 0.72);
    cairo_paint(cr);
    return c;
}

Canvas studioLogo(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double m = size / 2.0;
    Shape disc = circle(m, m - 3, m - 8);
    softShadow(cr, disc, 0, 4, 8, 0.3);
    stroke(cr, disc, hex(0x1d6f96), 5);
    fillVertical(cr, disc, hex(0xfff8e0), hex(0xffe2a0), 0, size);
    cairo_save(cr);
    cairo_new_path(cr);
    disc(cr);
    // Keeps the mascot inside the disc; the restore below lifts the clip again.
    cairo_clip(cr);
    drawMascot(cr, m, size * 0.9, size * 0.75, {});
    cairo_restore(cr);
    return c;
}

Canvas appIcon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double pad = size * 0.06, s = size - 2 * pad;
    Shape tile = roundRect(pad, pad, s, s, s * 0.22);
    softShadow(cr, tile, 0, size * 0.015, size * 0.03, 0.35);
    stroke(cr, tile, hex(0x6b3210), size * 0.025);
    fill(cr, tile, hex(0xfff7e4));
    // The four seats' corners, placed as on the board.
    static const int seatAt[4] = {3, 0, 2, 1};  // top-left, top-right, bottom-left, bottom-right
    for (int q = 0; q < 4; ++q) {
        // q runs row by row: q % 2 is the column, q / 2 the row. Tiles of 0.42 s starting at 0.04
        // s and 0.54 s leave 0.04 s at the outer edges and 0.08 s between them. For q = 1 that is
        // the top-right tile, seat 0.
        double x = pad + s * 0.04 + (q % 2) * s * 0.5, y = pad + s * 0.04 + (q / 2) * s * 0.5;
        Shape corner = roundRect(x, y, s * 0.42, s * 0.42, s * 0.12);
        fill(cr, corner, seatColour(seatAt[q]));
        seatPattern(cr, seatAt[q], corner, x + s * 0.21, y + s * 0.21, s * 0.42);
    }
    double m = size / 2.0, d = size * 0.36;
    cairo_save(cr);
    // With the origin at the die's centre, the tilt turns it on the spot and its pips can be
    // placed by sign.
    cairo_translate(cr, m, m);
    cairo_rotate(cr, -0.2);
    Shape die = roundRect(-d / 2, -d / 2, d, d, d * 0.2);
    softShadow(cr, die, 0, size * 0.02, size * 0.04, 0.4);
    stroke(cr, die, hex(0x3b1f0c), size * 0.02);
    fillVertical(cr, die, hex(0xffffff), hex(0xe4e4e4), -d / 2, d / 2);
    static const double at[5][2] = {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
    for (const auto& a : at) fill(cr, circle(a[0] * d * 0.26, a[1] * d * 0.26, d * 0.08), hex(0x2a1e18));
    cairo_restore(cr);
    return c;
}

Canvas sparkle(int size) {
    Canvas c(size, size);
    double m = size / 2.0;
    radial(c.cr(), m, {{0, 1, 1, 1, 1}, {0.4, 1, 0.95, 0.7, 0.8}, {1, 1, 0.9, 0.5, 0}}, circle(m, m, m));
    return c;
}

Canvas petal(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double m = size / 2.0;
    radial(cr, m, {{0, 1, 1, 1, 0.9}, {0.45, 1, 1, 1, 0.45}, {1, 1, 1, 1, 0}}, circle(m, m, m));
    // The points are transformed as they enter the path, so the matrix can be restored after each
    // petal while its stretched, turned outline stays. Petals sit 72 degrees apart, the first
    // pointing up.
    Shape bloom = [=](cairo_t* k) {
        for (int i = 0; i < 5; ++i) {
            double a = -M_PI / 2 + i * 2 * M_PI / 5;
            cairo_new_sub_path(k);
            cairo_save(k);
            cairo_translate(k, m + std::cos(a) * m * 0.36, m + std::sin(a) * m * 0.36);
            cairo_rotate(k, a);
            cairo_scale(k, m * 0.36, m * 0.24);
            cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(k);
        }
    };
    // Near-white, so the particle colours show through; the core stays a shade warmer.
    fill(cr, bloom, hex(0xffffff, 0.95));
    // This fade reaches opacity 0 at 0.34 m, inside the circle of 0.4 m, so the core has no hard
    // edge.
    radial(cr, m, {{0, 1, 0.93, 0.7, 1}, {0.22, 1, 0.96, 0.8, 0.9}, {0.34, 1, 1, 1, 0}}, circle(m, m, m * 0.4));
    return c;
}

Canvas winnerStar(int size) {
    Canvas c(size, size);
    double m = size / 2.0;
    Shape s = star(m, m + 2, m * 0.9, m * 0.42, 5);
    stroke(c.cr(), s, hex(0xb86e00), size * 0.06);
    fillVertical(c.cr(), s, hex(0xfff6a0), hex(0xffb400), 0, size);
    gloss(c.cr(), s, 0, size, 0.5);
    return c;
}

Canvas glow(int size) {
    Canvas c(size, size);
    double m = size / 2.0;
    // Sixteen rays and a round core; the dialog turns it slowly.
    Shape rays = [=](cairo_t* k) {
        // A ray covers 11.25 degrees and is followed by a gap just as wide.
        for (int i = 0; i < 16; ++i) {
            double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
            cairo_move_to(k, m, m);
            cairo_line_to(k, m + m * std::cos(a0), m + m * std::sin(a0));
            cairo_line_to(k, m + m * std::cos(a1), m + m * std::sin(a1));
            cairo_close_path(k);
        }
        cairo_new_sub_path(k);
        cairo_arc(k, m, m, m * 0.45, 0, 2 * M_PI);
    };
    // Rays and core overlap in one path. The winding rule fills the overlap; even-odd would punch
    // the rays out of the core.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    radial(c.cr(), m, {{0, 1, 0.95, 0.6, 0.9}, {1, 1, 0.85, 0.3, 0}}, rays);
    return c;
}

Canvas spinner(int size) {
    Canvas c(size, size);
    double m = size / 2.0;
    // Twelve dots: the scene turns it 30 degrees a step, so it reads as a smooth spin.
    for (int i = 0; i < 12; ++i) {
        // Dots grow brighter and larger clockwise from the top: opacity runs from 0.25 to 1 and,
        // at size 96, the radius from 4.8 to 8.64. The divisor 11 makes the last dot reach the
        // full values.
        double a = -M_PI / 2 + i * M_PI / 6, alpha = 0.25 + 0.75 * (i / 11.0);
        Shape dot = circle(m + m * 0.7 * std::cos(a), m + m * 0.7 * std::sin(a), size * (0.05 + 0.04 * i / 11.0));
        stroke(c.cr(), dot, hex(0x3b1f0c, alpha * 0.6), 3);
        fill(c.cr(), dot, hex(0xffffff, alpha));
    }
    return c;
}

}  // namespace art
