/*
 * Paints small interface pieces, one function per picture, with no state shared between them. A
 * function makes its own Canvas, lays its shapes from back to front (shadow, rim, body, shine) and
 * returns the Canvas. Rims are stroked before bodies are filled, so a body hides the inner half of
 * its rim. Bodies stop short of the picture's edge to leave room for rim and shadow.
 */
#include "tools/art/Pieces.h"

#include "tools/art/Widgets.h"

namespace art {

// The label keeps clear of the knob: when on, its 50-pixel box spans x 19 to 69 and the knob
// starts at 93 - 21 = 72; when off, the box starts at 55 and the knob ends at 52.
Canvas toggle(bool on) {
    const int w = 124, h = 60;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Shape track = roundRect(6, 8, w - 12, h - 18, (h - 18) / 2.0);
    softShadow(cr, track, 0, 3, 6, 0.25);
    Rgb colour = on ? palette::green : palette::grey;
    stroke(cr, track, shade(colour, -0.5), 4);
    fillVertical(cr, track, shade(colour, -0.15), shade(colour, 0.15), 8, h - 10);
    TextStyle st;
    st.size = 22;
    st.outline = shade(colour, -0.6);
    st.outlineWidth = 4;
    drawText(cr, on ? "ON" : "OFF", on ? 44 : 80, h / 2.0 - 4, 50, 26, st);
    double kx = on ? w - 31 : 31;
    Blob knob{.body = hex(0xffffff), .rim = shade(colour, -0.5), .rimWidth = 3.5, .shadow = 0.3, .depth = 3};
    paintBlob(cr, circle(kx, h / 2.0 - 4, 21), h / 2.0 - 25, h / 2.0 + 17, knob);
    return c;
}

Canvas sign() {
    const int w = 210, h = 116;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The board ends at y 104 in a picture 116 high, which leaves 12 pixels for rim and shadow.
    Shape board = roundRect(8, 8, w - 16, h - 20, 24);
    softShadow(cr, board, 0, 5, 10, 0.3);
    stroke(cr, board, hex(0x6b3210), 6);
    fillVertical(cr, board, hex(0xf6b45a), hex(0xd27a2c), 8, h - 12);
    Shape face = roundRect(22, 20, w - 44, h - 44, 14);
    fillVertical(cr, face, hex(0xfffaf0), hex(0xf4dfb2), 20, h - 24);
    stroke(cr, face, hex(0x9c4d17), 3);
    return c;
}

Canvas pole() {
    const int w = 28, h = 112;
    Canvas c(w, h);
    Shape s = roundRect(6, 2, w - 12, h - 4, 6);
    stroke(c.cr(), s, hex(0x5a2e10), 4);
    fillVertical(c.cr(), s, hex(0xb8773a), hex(0x8a4f1e), 0, h);
    return c;
}

Canvas groundShadow(int w, int h, Rgb colour) {
    Canvas c(w, h);
    // A single flat fill, so how much ground shows through depends on the alpha in colour.
    fill(c.cr(), ellipse(w / 2.0, h / 2.0, w / 2.0 - 5, h / 2.0 - 5), colour);
    return c;
}

Canvas inputBox(int w, int h, Rgb colour) {
    Canvas c(w, h);
    Shape s = roundRect(4, 4, w - 8, h - 8, (h - 8) * 0.45);
    stroke(c.cr(), s, hex(0xffffff, 0.8), 4);
    fillVertical(c.cr(), s, shade(colour, -0.25), colour, 4, h - 4);
    return c;
}

Canvas bar(int w, int h, Rgb colour) {
    Canvas c(w, h);
    Shape s = roundRect(2, 2, w - 4, h - 4, (h - 4) / 2.0);
    fillVertical(c.cr(), s, shade(colour, 0.3), shade(colour, -0.1), 2, h - 2);
    gloss(c.cr(), s, 2, h - 2, 0.5);
    return c;
}

Canvas barFrame(int w, int h) {
    Canvas c(w, h);
    Shape s = roundRect(4, 4, w - 8, h - 10, (h - 10) / 2.0);
    softShadow(c.cr(), s, 0, 3, 6, 0.3);
    stroke(c.cr(), s, hex(0x6b3210), 5);
    fill(c.cr(), s, hex(0x5a2e10, 0.55));
    return c;
}

}  // namespace art
