#pragma once
// Text drawn from one display font file, fitted into a box, with outline and drop shadow.
#include <string>

#include "tools/art/Paint.h"

namespace art {

/// Loads the display font used for every text picture; false with a message on failure.
bool loadDisplayFont(const std::string& path);
void unloadDisplayFont();

struct TextStyle {
    double size = 48;                 // largest size; shrunk to fit the box
    Rgb top = hex(0xffffff);          // fill gradient, top to bottom
    Rgb bottom = hex(0xfff1c4);
    Rgb outline = hex(0x7a3b12);
    double outlineWidth = 8;
    double shadowAlpha = 0.35;
    double shadowDy = 4;
};

/// Draws text centred on (cx, cy), shrunk to fit maxWidth x maxHeight.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
              double maxHeight, const TextStyle& style);

}  // namespace art
