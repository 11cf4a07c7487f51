#pragma once
// The match pictures: the board drawn from the rule tables, its roof, the die and the side panel.
#include "tools/art/Canvas.h"

namespace art {

/// Size of the board picture: it is centred on the window and covers windows from 2:1 to just
/// below 5:4 (whose desktop window shows 1164 design units across and 931 up).
inline constexpr int kBoardPictureWidth = 1536, kBoardPictureHeight = 944;
inline constexpr int kDesignWidth = 1024, kDesignHeight = 768;
/// Pixel x and y in the board picture of the design area's top-left corner.
inline constexpr double kBoardOriginX = (kBoardPictureWidth - kDesignWidth) / 2.0;
inline constexpr double kBoardOriginY = (kBoardPictureHeight - kDesignHeight) / 2.0;
/// Side of one board square in design units.
inline constexpr double kSquare = 768.0 / 15.0;

Canvas boardBackground();
/// The roof over the board's centre; transparent everywhere but over the centre's 3 x 3 cells.
Canvas boardRoof();
Canvas dieFace(int value);
/// One frame (1 to 5) of the tumbling die.
Canvas dieTumble(int frame);
Canvas dieBase();
/// The lining of the die's tray in a seat's colour and pattern, so that whose die it is shows
/// without colour too (seat 0 to 3).
Canvas dieLining(int seat);
/// The light base with a dark rim that every pawn stands on, so a pawn shows on any square,
/// its own colour included, and in greyscale.
Canvas pawnRing();
Canvas seatIcon(int seat);
Canvas turnFrame();
/// Pawn-choice button k (1 to 4) of the side panel.
Canvas pawnButton(int number);
/// Marker k (1 to 4) shown next to a pawn that may move.
Canvas pawnMarker(int number);

}  // namespace art
