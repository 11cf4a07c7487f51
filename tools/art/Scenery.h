#pragma once
// The landscape behind the menus: clouds, hills, bushes, trees and the ground strips.
#include "Canvas.h"

namespace art {

/// A strip of clouds that tiles seamlessly from its right edge to its left edge.
Canvas cloudStrip(int w, int h);
Canvas smallCloud(int w, int h);
/// A rounded hill; variant changes its green and its flowers.
Canvas hill(int w, int h, int variant);
Canvas bush(int w, int h, int variant);
/// A tall tree at a screen edge; mirrored for the right side.
Canvas tree(int w, int h, bool mirrored);
/// Ground strip: layer 1 is the farthest and palest, 4 the nearest.
Canvas groundStrip(int w, int h, int layer);
/// The splash scene's full-window landscape.
Canvas splashLandscape(int w, int h);

}  // namespace art
