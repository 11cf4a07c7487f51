#pragma once
// What tells the four seats apart: colour, a pattern, a spot shape and a character face.
// Colour never carries meaning alone, so colour-blind players can still tell the seats apart.
#include "tools/art/Paint.h"

namespace art {

/// Seat colours (0 red, 1 blue, 2 yellow, 3 green), the hues the die is tinted with.
Rgb seatColour(int seat);
/// Overlays the seat's pattern (0 dots, 1 stripes, 2 zigzags, 3 rings) inside shape.
void seatPattern(cairo_t* cr, int seat, const Shape& shape, double cx, double cy, double size);
/// The seat's spot outline (0 circle, 1 rounded square, 2 hexagon, 3 diamond) of the given radius.
Shape seatSpot(int seat, double cx, double cy, double radius);
/// The face of the seat's character (Rodo, Rira, Vuva, Ruzi) in a circle of radius r.
void characterFace(cairo_t* cr, int seat, double cx, double cy, double r);

}  // namespace art
