#include "tools/art/BoardArt.h"

#include <cmath>
#include <string>

#include "tools/art/Paint.h"
#include "tools/art/Seats.h"
#include "tools/art/Text.h"
#include "tools/art/Widgets.h"
#include "game/rules/Board.h"

namespace art {
namespace {

// Design point (origin bottom-left, y up) to board-picture pixel (y down).
struct P {
    double x, y;
};
P px(board::Vec2 v) { return {kBoardOriginX + v.x, kDesignHeight - v.y}; }

constexpr double kCell = kSquare - 3.0;  // drawn square, leaving a groove between squares
const Rgb kTrack = hex(0xfffdf6);
const Rgb kGroove = hex(0xc9a77a);

// The die's pips: offsets in units of the pip spacing, per value 1 to 6.
const int kPips[7][6][2] = {
    {}, {{0, 0}}, {{-1, -1}, {1, 1}}, {{-1, -1}, {0, 0}, {1, 1}}, {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
    {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}, {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}};

void pips(cairo_t* cr, int value, double cx, double cy, double spacing, double radius) {
    for (int i = 0; i < value; ++i) {
        double x = cx + kPips[value][i][0] * spacing, y = cy + kPips[value][i][1] * spacing;
        fill(cr, circle(x, y, radius), hex(0x2a1e18));
        fill(cr, circle(x - radius * 0.3, y - radius * 0.3, radius * 0.33), hex(0xffffff, 0.35));
    }
}

void square(cairo_t* cr, P c, Rgb fillColour) {
    Shape s = roundRect(c.x - kCell / 2, c.y - kCell / 2, kCell, kCell, 8);
    fillVertical(cr, s, shade(fillColour, 0.12), shade(fillColour, -0.06), c.y - kCell / 2, c.y + kCell / 2);
    stroke(cr, s, shade(fillColour, -0.35), 1.5);
}

void seatSquare(cairo_t* cr, int seat, P c) {
    square(cr, c, seatColour(seat));
    seatPattern(cr, seat, roundRect(c.x - kCell / 2, c.y - kCell / 2, kCell, kCell, 8), c.x, c.y, kCell);
}

// The white star that marks a safe start square.
void safeStar(cairo_t* cr, P c) {
    Shape s = star(c.x, c.y + 1, kCell * 0.4, kCell * 0.19, 5);
    stroke(cr, s, hex(0x5a2a0a, 0.7), 3);
    fill(cr, s, hex(0xffffff));
}

// An arrow on the shared square where a seat turns into its home column, pointing inwards.
void entryArrow(cairo_t* cr, int seat, P c) {
    static const double angle[4] = {M_PI / 2, M_PI, -M_PI / 2, 0};
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle[seat]);
    Shape a = polygon({16, 0, -2, -14, -2, -6, -15, -6, -15, 6, -2, 6, -2, 14});
    stroke(cr, a, shade(seatColour(seat), -0.5), 3);
    fill(cr, a, seatColour(seat));
    cairo_restore(cr);
}

void yard(cairo_t* cr, int seat) {
    // The yard fills the seat's 6 x 6 corner; its spots come from the table.
    const auto& spots = board::posRumah;
    double sx = 0, sy = 0;
    for (int k = 0; k < 4; ++k) {
        sx += spots[4 * seat + k].x;
        sy += spots[4 * seat + k].y;
    }
    P centre = px({float(sx / 4), float(sy / 4)});
    double boardLeft = kBoardOriginX + 405 - 7.5 * kSquare;
    double left = centre.x < kBoardOriginX + 405 ? boardLeft : boardLeft + 9 * kSquare;
    double top = centre.y < 384 ? 0 : 9 * kSquare;
    double side = 6 * kSquare - 4;
    Rgb colour = seatColour(seat);
    Shape outer = roundRect(left + 2, top + 2, side, side, 22);
    fillVertical(cr, outer, shade(colour, 0.1), shade(colour, -0.12), top, top + side);
    seatPattern(cr, seat, outer, left + side / 2, top + side / 2, side);
    stroke(cr, outer, shade(colour, -0.5), 3);
    Shape inner = roundRect(left + 16, top + 16, side - 28, side - 28, 28);
    softShadow(cr, inner, 0, 3, 8, 0.25);
    fillVertical(cr, inner, hex(0xfffaf0), hex(0xf6e7c8), top + 16, top + side - 12);
    stroke(cr, inner, shade(colour, -0.45), 3);
    for (int k = 0; k < 4; ++k) {
        P c = px(spots[4 * seat + k]);
        Shape spot = seatSpot(seat, c.x, c.y, 27);
        softShadow(cr, spot, 0, 2, 5, 0.2);
        fillVertical(cr, spot, shade(colour, -0.2), shade(colour, 0.15), c.y - 27, c.y + 27);
        seatPattern(cr, seat, spot, c.x, c.y, 54);
        stroke(cr, spot, shade(colour, -0.55), 3);
        fill(cr, circle(c.x, c.y, 5), hex(0xffffff, 0.6));
    }
}

// Triangle corners of each seat's quarter of the centre, relative to the centre, picture axes.
const double kQuarter[4][4] = {{-1, -1, 1, -1}, {1, -1, 1, 1}, {1, 1, -1, 1}, {-1, 1, -1, -1}};

// The centre's four triangles; home cell 7 of each seat is the centroid of its triangle.
void centre(cairo_t* cr) {
    P o = px(board::kOverlayCentre);
    double h = 1.5 * kSquare - 3;  // inset, so a groove surrounds the centre as it does a square
    for (int s = 0; s < 4; ++s) {
        const double* q = kQuarter[s];
        Shape tri = polygon({o.x + q[0] * h, o.y + q[1] * h, o.x + q[2] * h, o.y + q[3] * h, o.x, o.y});
        fill(cr, tri, seatColour(s));
        seatPattern(cr, s, tri, o.x, o.y, 2 * h);
        stroke(cr, tri, shade(seatColour(s), -0.5), 2);
        P c = px(board::posFinish[7 * s + 6]);
        fill(cr, seatSpot(s, c.x, c.y, 14), hex(0xffffff, 0.55));
    }
}

void sidePanel(cairo_t* cr) {
    // The seat column behind the pawn buttons (x 870) and the seat icons (x 962).
    P tl = px({826, 632}), br = px({1008, 286});
    Shape s = roundRect(tl.x, tl.y, br.x - tl.x, br.y - tl.y, 26);
    paintWood(cr, s, tl.y, br.y, 12);
    Shape inner = roundRect(tl.x + 12, tl.y + 12, br.x - tl.x - 24, br.y - tl.y - 24, 18);
    fillVertical(cr, inner, hex(0xfff7e4), hex(0xf7e2b6), tl.y, br.y);
    stroke(cr, inner, hex(0x9c4d17), 3);
}

void backdrop(cairo_t* cr) {
    const double h = kBoardPictureHeight;
    fillVertical(cr, roundRect(0, 0, kBoardPictureWidth, h, 0), hex(0x7fd4ff), hex(0x4fb84a), 0, h);
    // Soft light rays and polka dots keep the backdrop lively without stealing attention.
    double mx = kBoardPictureWidth / 2.0, my = h / 2;
    for (int i = 0; i < 24; ++i) {
        double a0 = i * M_PI / 12, a1 = a0 + M_PI / 24;
        fill(cr, polygon({mx, my, mx + 1600 * std::cos(a0), my + 1600 * std::sin(a0), mx + 1600 * std::cos(a1),
                          my + 1600 * std::sin(a1)}),
             hex(0xffffff, 0.06));
    }
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 28; ++x) fill(cr, circle(x * 56 + (y % 2) * 28 + 14, y * 56 + 20, 6), hex(0xffffff, 0.08));
}

}  // namespace

Canvas boardBackground() {
    Canvas c(kBoardPictureWidth, kBoardPictureHeight);
    cairo_t* cr = c.cr();
    backdrop(cr);
    // Everything else is drawn in the design area's rows; a taller window sees the base end.
    cairo_translate(cr, 0, kBoardOriginY);
    // The board: a wooden base under the 15 x 15 grid, as tall as the design area.
    double left = kBoardOriginX + 405 - 7.5 * kSquare, width = 15 * kSquare;
    Shape base = roundRect(left - 10, -30, width + 20, kDesignHeight + 60, 30);
    softShadow(cr, base, 0, 0, 24, 0.45);
    fill(cr, base, hex(0x8d4a1a));
    fill(cr, roundRect(left - 4, -30, width + 8, kDesignHeight + 60, 26), kGroove);
    for (int s = 0; s < 4; ++s) yard(cr, s);
    for (int i = 0; i < board::kTrack; ++i) square(cr, px(board::posNormal[i]), kTrack);
    for (int s = 0; s < 4; ++s) {
        P start = px(board::posNormal[board::idPosStart[s]]);
        seatSquare(cr, s, start);
        safeStar(cr, start);
        // Home cells 2 to 6 are the seat's column; cell 1 is the shared track square, cell 7 the centre.
        for (int cell = 2; cell <= 6; ++cell) seatSquare(cr, s, px(board::posFinish[7 * s + cell - 1]));
        P entry = px(board::posFinish[7 * s]);
        square(cr, entry, shade(seatColour(s), 0.75));
        entryArrow(cr, s, entry);
    }
    centre(cr);
    sidePanel(cr);
    return c;
}

Canvas boardRoof() {
    // The centre's 3 x 3 cells plus a small rim; the picture is centred on the board's centre.
    const int size = 162;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double m = size / 2.0, h = 1.5 * kSquare - 1;
    const double light[4] = {0.25, 0.0, -0.15, 0.1};  // sun from the top left
    softShadow(cr, roundRect(m - h, m - h, 2 * h, 2 * h, 10), 0, 2, 6, 0.3);
    for (int s = 0; s < 4; ++s) {
        const double* q = kQuarter[s];
        Shape tri = polygon({m + q[0] * h, m + q[1] * h, m + q[2] * h, m + q[3] * h, m, m});
        fill(cr, tri, shade(seatColour(s), light[s]));
        seatPattern(cr, s, tri, m, m, 2 * h);
        stroke(cr, tri, shade(seatColour(s), -0.55), 3);
        // A glass window over home cell 7 shows the pawns inside; the game writes the count on it.
        Shape glass = circle(m + (q[0] + q[2]) * h / 3, m + (q[1] + q[3]) * h / 3, 19);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        fill(cr, glass, hex(0));
        cairo_restore(cr);
        fill(cr, glass, hex(0x1d3557, 0.38));  // tinted, so the white count on it reads
        stroke(cr, glass, hex(0xffffff, 0.9), 3);
    }
    fill(cr, circle(m, m, 12), hex(0x6b3210));
    fillVertical(cr, circle(m, m, 9), hex(0xffe27a), hex(0xf0a020), m - 9, m + 9);
    return c;
}

Canvas dieFace(int value) {
    Canvas c(100, 100);
    cairo_t* cr = c.cr();
    Shape body = roundRect(8, 6, 84, 84, 20);
    softShadow(cr, body, 0, 4, 8, 0.35);
    stroke(cr, body, hex(0x9a9a9a), 4);
    fillVertical(cr, body, hex(0xffffff), hex(0xe6e6e6), 6, 90);
    gloss(cr, body, 6, 90, 0.5);
    pips(cr, value, 50, 48, 22, 9);
    return c;
}

Canvas dieTumble(int frame) {
    Canvas c(110, 110);
    cairo_t* cr = c.cr();
    double angle = frame * 0.31, squash = 1.0 - 0.08 * (frame % 2);
    // Motion streaks behind the spinning die.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        Shape arc = [=](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_arc(k, 55, 55, 46 + i * 3, angle + M_PI * (0.2 + i * 0.6), angle + M_PI * (0.55 + i * 0.6));
        };
        stroke(cr, arc, hex(0xffffff, 0.7), 4);
    }
    cairo_save(cr);
    cairo_translate(cr, 55, 55);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 1.0, squash);
    Shape body = roundRect(-36, -36, 72, 72, 18);
    stroke(cr, body, hex(0x9a9a9a), 4);
    fillVertical(cr, body, hex(0xffffff), hex(0xe4e4e4), -36, 36);
    pips(cr, frame % 6 + 1, 0, 0, 19, 7.5);
    cairo_restore(cr);
    return c;
}

Canvas dieBase() {
    Canvas c(160, 160);
    cairo_t* cr = c.cr();
    Shape tray = roundRect(8, 8, 144, 140, 36);
    paintWood(cr, tray, 8, 148, 10);
    Shape felt = roundRect(22, 20, 116, 114, 26);
    fillVertical(cr, felt, hex(0x2f7d3a), hex(0x3f9c4a), 20, 134);
    stroke(cr, felt, hex(0x9c4d17), 3);
    return c;
}

Canvas dieLining(int seat) {
    // Exactly the felt of the tray (dieBase), darker than the die's own tint so the die stands
    // out on it, with the seat's pattern drawn bold.
    Canvas c(116, 114);
    cairo_t* cr = c.cr();
    Shape felt = roundRect(0, 0, 116, 114, 26);
    fill(cr, felt, shade(seatColour(seat), -0.25));
    for (int pass = 0; pass < 2; ++pass) seatPattern(cr, seat, felt, 58, 57, 116);
    stroke(cr, felt, shade(seatColour(seat), -0.45), 4);
    return c;
}

Canvas pawnRing() {
    Canvas c(200, 200);
    cairo_t* cr = c.cr();
    fill(cr, circle(100, 100, 92), hex(0xffffff, 0.88));
    stroke(cr, circle(100, 100, 88), hex(0x2a1a10), 16);
    return c;
}

Canvas seatIcon(int seat) {
    Canvas c(76, 76);
    cairo_t* cr = c.cr();
    Shape badge = seatSpot(seat, 38, 37, 31);
    softShadow(cr, badge, 0, 3, 6, 0.3);
    stroke(cr, badge, shade(seatColour(seat), -0.55), 4);
    fill(cr, badge, hex(0xfff7e4));
    seatPattern(cr, seat, badge, 38, 37, 62);
    characterFace(cr, seat, 38, 42, 19);
    return c;
}

Canvas turnFrame() {
    const int w = 100, h = 90;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // A golden ring with a clear middle: it is drawn over the current seat's icon.
    Shape outer = roundRect(8, 6, w - 16, h - 14, 24), inner = roundRect(16, 14, w - 32, h - 30, 18);
    Shape frame = [&](cairo_t* k) {
        outer(k);
        inner(k);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillVertical(cr, frame, hex(0xfff27a), hex(0xffb21f), 6, h - 8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    stroke(cr, outer, hex(0x9c4d17), 2.5);
    stroke(cr, inner, hex(0x9c4d17), 2.5);
    fill(cr, star(14, 12, 9, 3, 4), hex(0xffffff));
    fill(cr, star(w - 14, h - 16, 7, 2.5, 4), hex(0xffffff));
    return c;
}

Canvas pawnButton(int number) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    Blob blob{.body = palette::orange, .rimWidth = 3.5, .shadow = 0.3, .depth = 4};
    paintBlob(cr, circle(32, 29, 25), 4, 54, blob);
    TextStyle st;
    st.size = 40;
    st.outlineWidth = 6;
    drawText(cr, std::to_string(number), 32, 30, 40, 42, st);
    return c;
}

Canvas pawnMarker(int number) {
    Canvas c(46, 46);
    cairo_t* cr = c.cr();
    // A speech bubble whose tail points down-left, towards the pawn it marks.
    Shape bubble = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, 25, 20, 16, -M_PI * 0.35, M_PI * 0.55);
        cairo_line_to(k, 5, 42);
        cairo_arc(k, 25, 20, 16, M_PI * 0.8, M_PI * 1.65);
        cairo_close_path(k);
    };
    softShadow(cr, bubble, 0, 2, 4, 0.3);
    stroke(cr, bubble, hex(0x7a3b12), 3.5);
    fillVertical(cr, bubble, hex(0xffffff), hex(0xffe9a8), 4, 36);
    TextStyle st = inkStyle(26);
    st.outlineWidth = 0;
    drawText(cr, std::to_string(number), 25, 21, 24, 26, st);
    return c;
}

}  // namespace art
