#pragma once
// Cairo helpers for the character parts: colours, ellipse paths and the outlined, shaded fill
// that gives every part the same look.
#include <cairo.h>

namespace skel {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

/// 0..255 channels.
Colour rgb(int r, int g, int b, double a = 1);
/// Towards white (amount > 0) or black (amount < 0), amount in -1..1.
Colour tone(Colour c, double amount);
void use(cairo_t* cr, Colour c);

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

/// Fills the current path with a top-left lit radial shade of `base`, then outlines it.
/// The path is consumed; (cx, cy) is the part's middle and size its diameter.
void shadedFill(cairo_t* cr, Colour base, double cx, double cy, double size, double outline);
/// Plain fill then outline of the current path (consumed).
void flatFill(cairo_t* cr, Colour fill, Colour line, double outline);
/// A stroked open curve of the current path (consumed), with round caps.
void strokeLine(cairo_t* cr, Colour line, double width);
/// A soft white gloss spot.
void glossSpot(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

}  // namespace skel
