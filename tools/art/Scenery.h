#pragma once
// The landscape behind the menus: clouds, hills, bushes, trees and the ground strips.
#include "tools/art/Canvas.h"

namespace art {

/// A strip of clouds that tiles seamlessly from its right edge to its left edge.
Canvas cloudStrip(int w, int h);
Canvas smallCloud(int w, int h);
/// A rounded hill; variant changes its green and its flowers. crest is the y of its top in the
/// picture; negative keeps the classic low dome.
Canvas hill(int w, int h, int variant, double crest = -1);
Canvas bush(int w, int h, int variant);
/// A tall tree at a screen edge, its crown hanging outwards; mirrored for the right side. A
/// branch carries a character standing at (perchX, perchY), given in unmirrored picture pixels.
Canvas tree(int w, int h, bool mirrored, double perchX, double perchY);
/// Ground strip: layer 1 is the farthest and palest, 4 the nearest.
Canvas groundStrip(int w, int h, int layer);
/// The splash scene's full-window landscape.
Canvas splashLandscape(int w, int h);

}  // namespace art
