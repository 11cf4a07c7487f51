/*
 * Gives a seat number its colour, its overlay pattern, its spot outline and its face. The
 * functions choose their case from the low two bits of the seat, so 4 selects the same case as 0.
 * Outlines are returned as Shapes for the caller to paint, while patterns and faces are painted
 * straight onto the caller's context. Sizes are fractions of the size or radius passed in, so the
 * drawings scale freely.
 */
#include "tools/art/Seats.h"

#include <cmath>

namespace art {

Rgb seatColour(int seat) {
    static const Rgb colours[4] = {hex(0xf0362e), hex(0x1a98ff), hex(0xffd21a), hex(0x19a824)};
    return colours[seat & 3];
}

// Uses shape as a clip and draws marks over a square of side size centred on (cx, cy), which
// should therefore cover the shape. The ink is translucent, so the colours underneath show
// through. The save and restore pair removes the clip again and keeps the line settings from
// reaching the caller.
void seatPattern(cairo_t* cr, int seat, const Shape& shape, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    Rgb ink = seat == 2 ? hex(0xa86a00, 0.35) : hex(0xffffff, 0.38);
    double h = size / 2;
    switch (seat & 3) {
    case 0:  // dots on a staggered grid
        // With size 100 the rows and columns are 20 apart, odd rows shift by 10 and the dots have
        // radius 4.5.
        for (int row = 0; row * size / 5 <= size; ++row)
            for (double x = -h; x <= h; x += size / 5)
                fill(cr, circle(cx + x + (row % 2) * size / 10, cy - h + row * size / 5, size * 0.045), ink);
        break;
    case 1:  // diagonal stripes
        cairo_set_line_width(cr, size * 0.07);
        setColour(cr, ink);
        // The slanted lines start and end more than one size to either side, because a line
        // through a corner of the square is centred a full size away.
        for (double d = -size * 1.2; d <= size * 1.2; d += size * 0.2) {
            cairo_move_to(cr, cx + d - h, cy + h);
            cairo_line_to(cr, cx + d + h, cy - h);
        }
        cairo_stroke(cr);
        break;
    case 2:  // horizontal zigzags
        cairo_set_line_width(cr, size * 0.06);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        setColour(cr, ink);
        // One row is one polyline whose points alternate 0.06 * size above and below it. Rows and
        // points begin or end beyond the square, so the ends fall outside it.
        for (double y = -h; y <= h + size * 0.1; y += size * 0.22) {
            cairo_move_to(cr, cx - h - size * 0.1, cy + y);
            int i = 0;
            for (double x = -h - size * 0.1; x <= h + size * 0.1; x += size * 0.1, ++i)
                cairo_line_to(cr, cx + x, cy + y + (i % 2 ? -size * 0.06 : size * 0.06));
            cairo_stroke(cr);
        }
        break;
    default:  // concentric rings
        cairo_set_line_width(cr, size * 0.05);
        setColour(cr, ink);
        // Radii run past 0.71 * size, the distance from the centre to a corner of the square, so
        // the corners get rings too.
        for (double r = size * 0.1; r < size; r += size * 0.14) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        }
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

// The Shape runs after this function has returned, so the hexagon captures its numbers by value.
// Factors on r offset the different areas: for r 50 the circle is 100 wide, the square 90 and the
// diamond 112 from point to point.
Shape seatSpot(int seat, double cx, double cy, double r) {
    switch (seat & 3) {
    case 0:
        return circle(cx, cy, r);
    case 1:
        return roundRect(cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.35);
    case 2:
        return [=](cairo_t* c) {
            cairo_new_sub_path(c);
            for (int i = 0; i < 6; ++i) {
                // Starting at 30 degrees puts corners straight up and straight down.
                double a = M_PI / 6 + i * M_PI / 3;
                cairo_line_to(c, cx + r * 1.02 * std::cos(a), cy + r * 1.02 * std::sin(a));
            }
            cairo_close_path(c);
        };
    default:
        return polygon({cx, cy - r * 1.12, cx + r * 1.12, cy, cx, cy + r * 1.12, cx - r * 1.12, cy});
    }
}

// Paints from back to front: the head feature first, so that the head covers its lower ends, then
// head, eyes, mouth and cheeks. The features rise above the radius: the antenna's ball with its
// rim reaches about 1.4 * r over cy, so the picture needs that much room.
void characterFace(cairo_t* cr, int seat, double cx, double cy, double r) {
    Rgb body = seatColour(seat);
    Rgb dark = shade(body, -0.55);
    // Each character has its own head feature as well as its colour.
    switch (seat & 3) {
    case 0:  // Rodo: two little horns
        for (int s = -1; s <= 1; s += 2) {
            Shape horn = polygon({cx + s * r * 0.25, cy - r * 0.75, cx + s * r * 0.62, cy - r * 1.08, cx + s * r * 0.62, cy - r * 0.5});
            stroke(cr, horn, dark, r * 0.1);
            fill(cr, horn, hex(0xfff0c8));
        }
        break;
    case 1:  // Rira: round ears
        for (int s = -1; s <= 1; s += 2) {
            stroke(cr, circle(cx + s * r * 0.68, cy - r * 0.68, r * 0.3), dark, r * 0.1);
            fill(cr, circle(cx + s * r * 0.68, cy - r * 0.68, r * 0.3), body);
            fill(cr, circle(cx + s * r * 0.68, cy - r * 0.68, r * 0.15), hex(0xffb8d0));
        }
        break;
    case 2: {  // Vuva: an antenna with a ball
        Shape stem = [=](cairo_t* c) {
            cairo_move_to(c, cx, cy - r * 0.8);
            cairo_curve_to(c, cx + r * 0.1, cy - r * 1.0, cx + r * 0.3, cy - r * 1.05, cx + r * 0.35, cy - r * 1.15);
        };
        stroke(cr, stem, dark, r * 0.12);
        stroke(cr, circle(cx + r * 0.38, cy - r * 1.18, r * 0.16), dark, r * 0.1);
        fill(cr, circle(cx + r * 0.38, cy - r * 1.18, r * 0.16), hex(0xff6b9a));
        break;
    }
    default:  // Ruzi: a leaf sprout
        for (int s = -1; s <= 1; s += 2) {
            Shape leaf = [=](cairo_t* c) {
                cairo_move_to(c, cx, cy - r * 0.85);
                cairo_curve_to(c, cx + s * r * 0.2, cy - r * 1.3, cx + s * r * 0.6, cy - r * 1.25, cx + s * r * 0.62, cy - r * 1.15);
                cairo_curve_to(c, cx + s * r * 0.5, cy - r * 0.9, cx + s * r * 0.2, cy - r * 0.85, cx, cy - r * 0.85);
                cairo_close_path(c);
            };
            stroke(cr, leaf, hex(0x0b4d10), r * 0.08);
            fill(cr, leaf, hex(0x8be04e));
        }
        break;
    }
    Shape head = ellipse(cx, cy, r, r * 0.92);
    stroke(cr, head, dark, r * 0.12);
    fillVertical(cr, head, shade(body, 0.3), shade(body, -0.1), cy - r, cy + r);
    gloss(cr, head, cy - r, cy + r, 0.35);
    // Eyes: Vuva has one big eye, the others two.
    auto eye = [&](double x, double y, double er) {
        fill(cr, circle(x, y, er), hex(0xffffff));
        stroke(cr, circle(x, y, er), dark, r * 0.05);
        fill(cr, circle(x + er * 0.15, y + er * 0.1, er * 0.55), hex(0x2a1a10));
        fill(cr, circle(x + er * 0.35, y - er * 0.2, er * 0.2), hex(0xffffff));
    };
    if ((seat & 3) == 2) {
        eye(cx, cy - r * 0.15, r * 0.36);
    } else {
        eye(cx - r * 0.35, cy - r * 0.15, r * 0.24);
        eye(cx + r * 0.35, cy - r * 0.15, r * 0.24);
    }
    Shape smile = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        // In cairo y grows downwards, so these angles trace the lower part of the circle and the
        // mouth curves up.
        cairo_arc(c, cx, cy + r * 0.25, r * 0.32, 0.15 * M_PI, 0.85 * M_PI);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, smile, hex(0x3a1a10), r * 0.1);
    // There is no save and restore here, so the cap style is put back by hand for the caller's
    // next strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    fill(cr, circle(cx - r * 0.62, cy + r * 0.22, r * 0.12), hex(0xff8fa8, 0.6));
    fill(cr, circle(cx + r * 0.62, cy + r * 0.22, r * 0.12), hex(0xff8fa8, 0.6));
}

}  // namespace art
