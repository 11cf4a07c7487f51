#pragma once
// Drawing primitives shared by every picture: colours, rounded shapes, gradients, soft shadows.
#include <cairo.h>
#include <functional>
#include <initializer_list>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

/// Colour from 0xRRGGBB, optionally with an alpha from 0 to 1.
Rgb hex(unsigned rgb, double alpha = 1.0);
/// The colour moved towards white (amount > 0) or black (amount < 0), amount in -1..1.
Rgb shade(Rgb c, double amount);
void setColour(cairo_t* cr, Rgb c);

/// A path builder: adds a closed shape to the current path of cr.
using Shape = std::function<void(cairo_t*)>;

Shape roundRect(double x, double y, double w, double h, double radius);
Shape circle(double cx, double cy, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
/// A star with n points, outer and inner radius, first point straight up.
Shape star(double cx, double cy, double outer, double inner, int points, double turn = 0);
Shape polygon(std::initializer_list<double> xy);

/// Fills shape with a vertical gradient from top colour at y0 to bottom colour at y1.
void fillVertical(cairo_t* cr, const Shape& shape, Rgb top, Rgb bottom, double y0, double y1);
void fill(cairo_t* cr, const Shape& shape, Rgb c);
void stroke(cairo_t* cr, const Shape& shape, Rgb c, double width);
/// A soft shadow of shape moved by (dx, dy), blurred over about spread pixels.
void softShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double spread, double alpha);
/// A white highlight over the upper part of shape, for a glossy look.
void gloss(cairo_t* cr, const Shape& shape, double y0, double y1, double alpha);

/// The full treatment used by buttons and badges: shadow, dark rim, body gradient, gloss.
struct Blob {
    Rgb body;
    Rgb rim = {0, 0, 0, 0};  // transparent means: a darker shade of the body
    double rimWidth = 5;
    double shadow = 0.35;    // shadow alpha, 0 for none
    double depth = 6;        // height of the darker lip under the body
};
void paintBlob(cairo_t* cr, const Shape& shape, double y0, double y1, const Blob& blob);

}  // namespace art
