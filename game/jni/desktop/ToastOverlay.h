#pragma once
// Draws the toast on screen now as a dark rounded-off box with white text near the bottom of the
// window, over everything the scene drew. The text is as large as the dialogs' body text and
// wraps onto more lines, centred, rather than grow wider than the window.
#include <string>

#include "engine/Geometry.h"

namespace eng {
struct DrawList;
}

namespace desktop {

class ToastQueue;

struct ToastStyle {
    std::string font = "fonts/comicbd.ttf";
    float fontSize = 42;         // design units: the smallest dialog body text is drawn at 41
    float padding = 18;          // design units around the text
    float sideMargin = 24;       // design units between the box and the window's sides, at least
    float bottomMargin = 70;     // design units from the window's bottom edge to the box
    float fadeSeconds = 0.2f;    // fade in and out at both ends
    eng::Color4B background{0, 0, 0, 190};
    eng::Color4B textColor{255, 255, 255, 255};
};

/// Appends the current toast of queue (if one is on screen at now) to list. The window is
/// windowWidth x windowHeight pixels; design units scale with its height (768 design units).
void appendToastOverlay(eng::DrawList& list, ToastQueue& queue, int windowWidth, int windowHeight, double now,
                        const ToastStyle& style = {});

}  // namespace desktop
