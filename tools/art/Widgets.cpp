/*
 * Draws glyphs, buttons, panels and banners. Glyphs are built from polygons, lines and arcs in
 * fractions of their size s around (cx, cy), passed through two inking helpers that put a dark rim
 * behind a light body. The Canvas functions compute a body that leaves room for rim, lip and
 * shadow, paint it, and then place a glyph or fitted text on top. Text needs the display font to
 * be loaded first.
 */
#include "tools/art/Widgets.h"

#include <cmath>
#include <vector>

namespace art {
namespace {

const Rgb kInkRim = hex(0x3b1f0c, 0.85);

// Strokes then fills a shape: the glyph look (dark rim, light body).
void inked(cairo_t* cr, const Shape& s, Rgb ink, double rim) {
    // The rim is centred on the outline and the fill covers its inner half, so rim / 2 stays
    // visible around the body.
    stroke(cr, s, kInkRim, rim);
    fill(cr, s, ink);
}

// For open paths, which have no body to fill: a wide dark line lies under a narrower light one.
// Width 10 gives a dark line of 16, so 3 pixels show on either side. The cap style is set back to
// butt because the context is shared with later drawing.
void inkedLine(cairo_t* cr, const Shape& s, Rgb ink, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, s, kInkRim, width * 1.6);
    stroke(cr, s, ink, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Angles grow clockwise on screen, because cairo's y axis points down. The new sub-path stops
// cairo from joining the arc to an earlier point.
Shape arcPath(double cx, double cy, double r, double a0, double a1) {
    return [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, r, a0, a1);
    };
}

Shape linePath(std::initializer_list<double> xy) {
    // The Shape outlives the braced list, whose array is gone once the call's full expression
    // ends, so the numbers are copied into a vector that the lambda holds. At least one x, y pair
    // is needed; the path stays open.
    std::vector<double> p(xy);
    return [p](cairo_t* c) {
        cairo_move_to(c, p[0], p[1]);
        for (size_t i = 2; i + 1 < p.size(); i += 2) cairo_line_to(c, p[i], p[i + 1]);
    };
}

void gear(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    Shape teeth = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        const int n = 8;
        for (int i = 0; i < n * 4; ++i) {
            double a = i * M_PI * 2 / (n * 4);
            // Of four successive points two lie on the outer radius and two on the inner, which
            // makes one tooth and one gap. Eight teeth take 32 points, 11.25 degrees apart; for s
            // 100 the radii are 48 and 36.
            double r = (i % 4 < 2) ? s * 0.48 : s * 0.36;
            cairo_line_to(c, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(c);
    };
    inked(cr, teeth, ink, s * 0.12);
    fill(cr, circle(cx, cy, s * 0.15), kInkRim);
}

}  // namespace

// Parts are painted in order, so later ones cover earlier ones. Most parts take the ink colour,
// while the podium's star, the door's arrow and the slash of UserOff have fixed colours. None
// leaves the picture untouched.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double s, Rgb ink) {
    double rim = s * 0.12;
    double w = s * 0.16;  // width of line glyphs
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Play:
        inked(cr, polygon({cx - s * 0.3, cy - s * 0.4, cx + s * 0.42, cy, cx - s * 0.3, cy + s * 0.4}), ink, rim);
        break;
    case Glyph::Close:
        inkedLine(cr, linePath({cx - s * 0.3, cy - s * 0.3, cx + s * 0.3, cy + s * 0.3}), ink, w * 1.2);
        inkedLine(cr, linePath({cx + s * 0.3, cy - s * 0.3, cx - s * 0.3, cy + s * 0.3}), ink, w * 1.2);
        break;
    case Glyph::Back:
        inked(cr, polygon({cx - s * 0.45, cy, cx - s * 0.05, cy - s * 0.38, cx - s * 0.05, cy - s * 0.15,
                           cx + s * 0.42, cy - s * 0.15, cx + s * 0.42, cy + s * 0.15, cx - s * 0.05,
                           cy + s * 0.15, cx - s * 0.05, cy + s * 0.38}),
              ink, rim);
        break;
    case Glyph::Check:
        inkedLine(cr, linePath({cx - s * 0.36, cy + s * 0.02, cx - s * 0.1, cy + s * 0.3, cx + s * 0.38, cy - s * 0.3}),
                  ink, w * 1.3);
        break;
    case Glyph::Home:
        inked(cr, polygon({cx - s * 0.45, cy - s * 0.02, cx, cy - s * 0.45, cx + s * 0.45, cy - s * 0.02,
                           cx + s * 0.32, cy - s * 0.02, cx + s * 0.32, cy + s * 0.4, cx + s * 0.1,
                           cy + s * 0.4, cx + s * 0.1, cy + s * 0.12, cx - s * 0.1, cy + s * 0.12,
                           cx - s * 0.1, cy + s * 0.4, cx - s * 0.32, cy + s * 0.4, cx - s * 0.32, cy - s * 0.02}),
              ink, rim);
        break;
    case Glyph::Replay:
    case Glyph::Refresh: {
        // The arc sweeps 1.8 * pi, or 324 degrees, and leaves a gap of 36 degrees at the top.
        inkedLine(cr, arcPath(cx, cy, s * 0.3, -M_PI * 0.35, M_PI * 1.45), ink, w);
        double a = -M_PI * 0.35, r = s * 0.3;
        // The point where the arc starts, at the upper right. The arrowhead is built around it and
        // covers the line's end, so the angle and radius here must match those of the arc.
        double tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
        inked(cr, polygon({tx - s * 0.2, ty - s * 0.08, tx + s * 0.14, ty - s * 0.2, tx + s * 0.06, ty + s * 0.16}), ink, rim * 0.7);
        if (glyph == Glyph::Refresh) fill(cr, circle(cx, cy, s * 0.07), ink);
        break;
    }
    case Glyph::Save:
        inked(cr, roundRect(cx - s * 0.38, cy - s * 0.38, s * 0.76, s * 0.76, s * 0.1), ink, rim);
        fill(cr, roundRect(cx - s * 0.22, cy - s * 0.38, s * 0.44, s * 0.26, s * 0.04), kInkRim);
        fill(cr, roundRect(cx - s * 0.24, cy + s * 0.05, s * 0.48, s * 0.25, s * 0.05), shade(ink, -0.25));
        break;
    case Glyph::Pause:
        inked(cr, roundRect(cx - s * 0.3, cy - s * 0.35, s * 0.2, s * 0.7, s * 0.06), ink, rim);
        inked(cr, roundRect(cx + s * 0.1, cy - s * 0.35, s * 0.2, s * 0.7, s * 0.06), ink, rim);
        break;
    case Glyph::Gear:
        gear(cr, cx, cy, s, ink);
        break;
    case Glyph::Info:
        inked(cr, circle(cx, cy - s * 0.3, s * 0.1), ink, rim);
        inked(cr, roundRect(cx - s * 0.09, cy - s * 0.12, s * 0.18, s * 0.52, s * 0.06), ink, rim);
        break;
    case Glyph::Star:
        inked(cr, star(cx, cy + s * 0.03, s * 0.47, s * 0.22, 5), ink, rim);
        break;
    case Glyph::Share:
        // The links come first so that the three dots cover their ends and corner.
        inkedLine(cr, linePath({cx + s * 0.25, cy - s * 0.28, cx - s * 0.25, cy, cx + s * 0.25, cy + s * 0.28}), ink, w * 0.8);
        inked(cr, circle(cx + s * 0.25, cy - s * 0.28, s * 0.14), ink, rim);
        inked(cr, circle(cx - s * 0.25, cy, s * 0.14), ink, rim);
        inked(cr, circle(cx + s * 0.25, cy + s * 0.28, s * 0.14), ink, rim);
        break;
    case Glyph::Podium:
        // The three blocks differ in height but share one base: top plus height comes to 0.38 * s
        // below the centre in all of them.
        inked(cr, roundRect(cx - s * 0.42, cy + s * 0.02, s * 0.26, s * 0.36, s * 0.04), ink, rim);
        inked(cr, roundRect(cx - s * 0.13, cy - s * 0.2, s * 0.26, s * 0.58, s * 0.04), ink, rim);
        inked(cr, roundRect(cx + s * 0.16, cy + s * 0.12, s * 0.26, s * 0.26, s * 0.04), ink, rim);
        inked(cr, star(cx, cy - s * 0.36, s * 0.13, s * 0.06, 5), hex(0xffd23f), rim * 0.5);
        break;
    case Glyph::Mail:
        inked(cr, roundRect(cx - s * 0.42, cy - s * 0.28, s * 0.84, s * 0.56, s * 0.08), ink, rim);
        stroke(cr, linePath({cx - s * 0.38, cy - s * 0.22, cx, cy + s * 0.06, cx + s * 0.38, cy - s * 0.22}), kInkRim, w * 0.6);
        break;
    case Glyph::More:
        for (int i = 0; i < 4; ++i) {
            // The remainder of i picks the column and the quotient the row. The squares span -0.37
            // to -0.05 and 0.05 to 0.37 of s, which is symmetrical about the centre.
            double x = cx + (i % 2 ? s * 0.05 : -s * 0.37), y = cy + (i / 2 ? s * 0.05 : -s * 0.37);
            inked(cr, roundRect(x, y, s * 0.32, s * 0.32, s * 0.08), ink, rim * 0.8);
        }
        break;
    case Glyph::Search:
        // The handle goes first and begins about on the lens ring, so the ring drawn after it
        // covers the joint.
        inkedLine(cr, linePath({cx + s * 0.08, cy + s * 0.08, cx + s * 0.38, cy + s * 0.38}), ink, w * 1.3);
        inkedLine(cr, arcPath(cx - s * 0.1, cy - s * 0.1, s * 0.24, 0, 2 * M_PI), ink, w);
        break;
    case Glyph::User:
    case Glyph::UserOff:
        inked(cr, circle(cx, cy - s * 0.16, s * 0.2), ink, rim);
        inked(cr, [=](cairo_t* c) {
            cairo_new_sub_path(c);
            // From pi to 2 * pi cairo passes over the top, which gives the upper half of a circle;
            // closing the path adds the flat base of the shoulders.
            cairo_arc(c, cx, cy + s * 0.42, s * 0.36, M_PI, 2 * M_PI);
            cairo_close_path(c);
        }, ink, rim);
        if (glyph == Glyph::UserOff)
            inkedLine(cr, linePath({cx - s * 0.4, cy + s * 0.4, cx + s * 0.4, cy - s * 0.4}), hex(0xf2453d), w * 0.8);
        break;
    case Glyph::Plus:
        inkedLine(cr, linePath({cx - s * 0.32, cy, cx + s * 0.32, cy}), ink, w * 1.3);
        inkedLine(cr, linePath({cx, cy - s * 0.32, cx, cy + s * 0.32}), ink, w * 1.3);
        break;
    case Glyph::Door:
        inked(cr, roundRect(cx - s * 0.3, cy - s * 0.42, s * 0.5, s * 0.84, s * 0.06), ink, rim);
        fill(cr, circle(cx + s * 0.08, cy, s * 0.06), kInkRim);
        inked(cr, polygon({cx + s * 0.2, cy - s * 0.1, cx + s * 0.46, cy, cx + s * 0.2, cy + s * 0.1}), hex(0xffd23f), rim * 0.6);
        break;
    case Glyph::Wifi:
        for (int i = 0; i < 3; ++i)
            inkedLine(cr, arcPath(cx, cy + s * 0.32, s * (0.18 + 0.16 * i), -M_PI * 0.78, -M_PI * 0.22), ink, w * 0.8);
        inked(cr, circle(cx, cy + s * 0.32, s * 0.08), ink, rim * 0.5);
        break;
    case Glyph::Dice:
        inked(cr, roundRect(cx - s * 0.4, cy - s * 0.4, s * 0.8, s * 0.8, s * 0.16), ink, rim);
        for (int i = 0; i < 3; ++i) fill(cr, circle(cx + (i - 1) * s * 0.2, cy + (i - 1) * s * 0.2, s * 0.08), kInkRim);
        break;
    case Glyph::Chart: {
        // Bars of uneven height on a base line: how often each face came up.
        const double heights[4] = {0.42, 0.7, 0.3, 0.56};
        for (int i = 0; i < 4; ++i) {
            const double h = s * heights[i];
            // The top is the base minus the height, so the bars stand on one level at cy + 0.34 *
            // s. With a step of 0.21 and a width of 0.16 a gap of 0.05 * s remains.
            inked(cr, roundRect(cx - s * 0.4 + i * s * 0.21, cy + s * 0.34 - h, s * 0.16, h, s * 0.03), ink, rim * 0.7);
        }
        inkedLine(cr, linePath({cx - s * 0.46, cy + s * 0.38, cx + s * 0.46, cy + s * 0.38}), ink, w * 0.6);
        break;
    }
    }
}

// Dark letters with a pale outline, the reverse of TextStyle's default light letters with a dark
// outline. The outline grows with the size: 12 percent, so 6 pixels at size 50.
TextStyle inkStyle(double size) {
    TextStyle s;
    s.size = size;
    s.top = hex(0x8a4a1c);
    s.bottom = hex(0x6a3212);
    s.outline = hex(0xfff4d6);
    s.outlineWidth = size * 0.12;
    s.shadowAlpha = 0.15;
    s.shadowDy = 2;
    return s;
}

Canvas roundButton(int size, Rgb colour, Glyph glyph) {
    Canvas c(size, size);
    // The 12 pixels and the lip's depth are taken off before halving. For size 100 the depth is 7
    // and r 40.5, so the body spans y 5 to 86, the lip ends at 93 and the rest is left for rim and
    // shadow.
    double depth = size * 0.07, r = (size - depth - 12) / 2.0;
    double cx = size / 2.0, cy = 5 + r;
    // No rim colour is given, so the transparent default asks paintBlob for a darker shade of the
    // body. Designated fields must keep the order in which Blob declares them.
    Blob blob{.body = colour, .rimWidth = size * 0.05, .shadow = 0.3, .depth = depth};
    paintBlob(c.cr(), circle(cx, cy, r), cy - r, cy + r, blob);
    drawGlyph(c.cr(), glyph, cx, cy, r * 1.15);
    return c;
}

// Fits a glyph, a label or both on one button. For h 100 the body is 80 high. A label alone starts
// at 30; with a glyph centred at 55.6 it starts at 90, and it ends 30 short of the right edge in
// both cases.
Canvas pillButton(int w, int h, Rgb colour, const std::string& label, Glyph glyph) {
    Canvas c(w, h);
    double depth = h * 0.08, pad = 6;
    double bw = w - 2 * pad, bh = h - depth - 2 * pad;
    Blob blob{.body = colour, .rimWidth = h * 0.06, .shadow = 0.3, .depth = depth};
    paintBlob(c.cr(), roundRect(pad, pad, bw, bh, bh * 0.42), pad, pad + bh, blob);
    double textLeft = pad + bh * 0.3;
    if (glyph != Glyph::None) {
        // Without a label the glyph moves to the middle of the button.
        double gx = label.empty() ? w / 2.0 : pad + bh * 0.62;
        drawGlyph(c.cr(), glyph, gx, pad + bh / 2, bh * 0.62);
        textLeft = pad + bh * 1.05;
    }
    if (!label.empty()) {
        TextStyle st;
        st.size = bh * 0.62;
        st.outline = shade(colour, -0.6);
        st.outlineWidth = bh * 0.12;
        double right = w - pad - bh * 0.3;
        // The label is centred in the space left beside the glyph, not on the whole button, and
        // drawText shrinks it when it is too long.
        drawText(c.cr(), label, (textLeft + right) / 2, pad + bh / 2, right - textLeft, bh * 0.8, st);
    }
    return c;
}

Canvas textPicture(int w, int h, const std::string& text, const TextStyle& style) {
    Canvas c(w, h);
    drawText(c.cr(), text, w / 2.0, h / 2.0, w, h, style);
    return c;
}

// The shadow falls by half its spread, so it shows mostly below the board. The caller's y0 and y1
// should match the shape's top and bottom, since the gradient runs between them.
void paintWood(cairo_t* cr, const Shape& shape, double y0, double y1, double shadowSpread) {
    softShadow(cr, shape, 0, shadowSpread / 2, shadowSpread, 0.35);
    stroke(cr, shape, hex(0x6b3210), 5);
    fillVertical(cr, shape, hex(0xf0a046), hex(0xc4661f), y0, y1);
}

Canvas woodPanel(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    double pad = 10, r = 34;
    Shape outer = roundRect(pad, pad, w - 2 * pad, h - 2 * pad - 6, r);
    paintWood(cr, outer, pad, h - pad, 12);
    gloss(cr, outer, pad, pad + 60, 0.35);
    double inset = 22;
    // The light field lies 22 pixels inside the wooden frame on all four sides; both heights give
    // up the same 6 pixels, kept free at the bottom for the shadow.
    Shape inner = roundRect(pad + inset, pad + inset, w - 2 * (pad + inset), h - 2 * (pad + inset) - 6, r - 14);
    stroke(cr, inner, hex(0x9c4d17), 5);
    fillVertical(cr, inner, hex(0xfffaf0), hex(0xfbe7bd), pad + inset, h - pad - inset);
    // A screw in each corner makes the board read as wood.
    for (int i = 0; i < 4; ++i) {
        // Eleven pixels is half the 22-pixel frame, so the screws sit midway between its edges.
        // The lower pair is raised by the 6 pixels the board is shorter.
        double x = (i % 2) ? w - pad - 11 : pad + 11, y = (i / 2) ? h - pad - 17 : pad + 11;
        fill(cr, circle(x, y, 4.5), hex(0x8d4615));
        fill(cr, circle(x - 1, y - 1, 2), hex(0xffd49a));
    }
    return c;
}

Canvas plate(int w, int h, Rgb colour, double radius) {
    Canvas c(w, h);
    Shape s = roundRect(5, 5, w - 10, h - 12, radius);
    softShadow(c.cr(), s, 0, 3, 6, 0.25);
    stroke(c.cr(), s, shade(colour, -0.5), 4);
    fillVertical(c.cr(), s, shade(colour, 0.15), shade(colour, -0.08), 5, h - 7);
    return c;
}

Canvas banner(int w, int h, const std::string& text, Rgb colour) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    double tail = h * 0.35, top = h * 0.12, bh = h * 0.68;
    Rgb dark = shade(colour, -0.35);
    // Folded ribbon ends behind the middle band, notched on their outer side.
    for (int side = 0; side < 2; ++side) {
        // Side 1 mirrors side 0 through sign. For h 100 the left end runs from x 4 to 60 while the
        // band starts at 35, so 25 pixels are tucked under it.
        double sign = side ? -1 : 1, x0 = side ? w - 4 : 4, x1 = x0 + sign * tail * 1.6;
        // The last point lies inwards from x0 and cuts the notch. The end reaches to 1.15 * bh,
        // below the band, which makes it look folded back.
        Shape end = polygon({x0, top + bh * 0.35, x1, top + bh * 0.35, x1, top + bh * 1.15, x0,
                             top + bh * 1.15, x0 + sign * tail * 0.5, top + bh * 0.75});
        stroke(cr, end, shade(colour, -0.6), 5);
        fill(cr, end, dark);
    }
    Shape band = roundRect(tail, top, w - 2 * tail, bh, bh * 0.22);
    softShadow(cr, band, 0, 4, 8, 0.3);
    stroke(cr, band, shade(colour, -0.6), 6);
    fillVertical(cr, band, shade(colour, 0.2), shade(colour, -0.1), top, top + bh);
    gloss(cr, band, top, top + bh, 0.4);
    TextStyle st;
    st.size = bh * 0.7;
    st.outline = shade(colour, -0.65);
    st.outlineWidth = bh * 0.12;
    // The text box stays 10 pixels inside the band on either side, clear of the ribbon ends.
    drawText(cr, text, w / 2.0, top + bh / 2, w - 2 * tail - 20, bh * 0.9, st);
    return c;
}

Canvas namePanel(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Shape s = roundRect(6, 6, w - 12, h - 14, h * 0.3);
    paintWood(cr, s, 6, h - 8, 8);
    Shape inner = roundRect(16, 14, w - 32, h - 30, h * 0.22);
    fillVertical(cr, inner, hex(0x9c4d17), hex(0xb8602a), 14, h - 16);
    // The gloss uses the outer shape and comes last, so the shine runs across both the frame and
    // the dark field.
    gloss(cr, s, 6, h - 8, 0.3);
    return c;
}

}  // namespace art
