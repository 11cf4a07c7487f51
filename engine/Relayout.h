#pragma once
// Following a change of the visible design area (a window resized, full screen switched): the
// tree keeps its layout instead of being rebuilt. Every node moves by its follow share of the
// change (Node::setLayoutFollow), a node that covered the whole window is stretched to cover it
// again, and the children of such full-window frames, menus and clipping nodes are placed in
// window space, so they follow in turn. Moves and places that actions aim at move along, and a
// node's relayout hook (Node::setRelayoutHook) is called once it has followed.
#include "engine/Geometry.h"

namespace eng {

class Node;

/// How the children of a scene follow unless told otherwise: they keep their place against
/// the middle of the window.
inline constexpr Vec2 kFollowMiddle{0.5f, 0.5f};

/// Lays `root` (a scene, whose children are placed in window space) out again for a visible
/// area that went from `before` to `after` design units.
void relayoutTree(Node& root, Size before, Size after);

}  // namespace eng
