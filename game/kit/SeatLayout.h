#pragma once
// The four seats of the seat screens (player selection, waiting room): where each seat's hill,
// name panel and handle stand in the design area, the order they rise in, and the name colours.
#include "engine/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace seats {

inline constexpr eng::Vec2 kHills[4] = {{145, 87}, {392, 112}, {637, 112}, {886, 88}};
inline constexpr eng::Vec2 kNamePanels[4] = {{128, 496}, {382, 535}, {651, 535}, {902, 512}};
inline constexpr eng::Vec2 kHandleShadows[4] = {{146, 156}, {393, 154}, {638, 156}, {883, 156}};
inline constexpr eng::Vec2 kHandles[4] = {{147, 209}, {391, 209}, {639, 210}, {883, 210}};
inline constexpr float kEntranceDelays[4] = {0.3f, 0.2f, 0.4f, 0.25f};
inline constexpr eng::Color4B kNameColours[4] = {
    {232, 0, 0, 255}, {0, 0, 255, 255}, {255, 102, 0, 255}, {0, 128, 0, 255}};
/// The die's tint per seat: the seats' hues, each as light as needed to stay a grey of its own
/// (about 76, 129, 179 and 221 of 255) when colour cannot be seen.
inline constexpr eng::Color3B kDieTints[4] = {{255, 0, 0}, {110, 200, 255}, {255, 235, 60}, {40, 190, 50}};
/// Share of a name plate's width a seat's name may take: the plate's light inside, less a margin.
inline constexpr float kNameWidth = 0.76f;

/// A picture at `pos` in the parent; an empty sprite when it is missing, so the layout stays whole.
eng::Sprite* addSprite(eng::Node* parent, const char* name, eng::Vec2 pos, int z);

}  // namespace seats
