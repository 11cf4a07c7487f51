#pragma once
// Helpers for composing stills of a scene from the built pictures, as the game places sprites.
#include <cairo.h>

#include <string>

namespace check {

/// Draws the PNG at path with its anchor (ax, ay) on window point (x, y), y up from the bottom
/// of a window windowHeight tall; false with a message when the picture cannot be read.
bool place(cairo_t* cr, const std::string& path, double x, double y, double windowHeight, double scale = 1.0,
           double ax = 0.5, double ay = 0.5);

}  // namespace check
