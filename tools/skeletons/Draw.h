#pragma once
// Cairo helpers for the character parts: the outlined, shaded fill that gives every part the
// same look, on top of the shared drawing primitives of tools/art.
#include <cairo.h>
#include "tools/art/Paint.h"

namespace skel {

using Colour = art::Rgb;

/// 0..255 channels.
Colour rgb(int r, int g, int b, double a = 1);

/// Fills the current path with a top-left lit radial shade of `base`, then outlines it.
/// The path is consumed; (cx, cy) is the part's middle and size its diameter.
void shadedFill(cairo_t* cr, Colour base, double cx, double cy, double size, double outline);
/// Plain fill then outline of the current path (consumed).
void flatFill(cairo_t* cr, Colour fill, Colour line, double outline);
/// A stroked open curve of the current path (consumed), with round caps.
void strokeLine(cairo_t* cr, Colour line, double width);
/// An elliptic spot of colour c (its alpha at the middle) fading out to its rim.
void softSpot(cairo_t* cr, double cx, double cy, double rx, double ry, Colour c);

}  // namespace skel
