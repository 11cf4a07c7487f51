/*
 * Carries a change of window size down the node tree. relayoutTree drops changes under half a unit
 * on both axes and stretches a root that filled the old window; relayoutFrame then shifts each
 * child by its share of the growth and descends into those whose own children sit in window space.
 */
#include "engine/Relayout.h"

#include <cmath>
#include <vector>

#include "engine/Node.h"

namespace eng {
namespace {

bool coversWindow(Size s, Size window) {
    return std::fabs(s.width - window.width) < 0.5f && std::fabs(s.height - window.height) < 0.5f;
}

void relayoutFrame(Node& frame, Vec2 inherited, Size before, Size after) {
    const Vec2 grow{after.width - before.width, after.height - before.height};
    const Vec2 def = frame.hasChildLayoutFollow() ? frame.getChildLayoutFollow() : inherited;
    frame.onChildrenFollowed({def.x * grow.x, def.y * grow.y});
    // The pointers are copied first, so a hook that adds a child to this frame does not upset the
    // loop.
    std::vector<Node*> children;
    for (const auto& c : frame.getChildren()) children.push_back(c.get());
    for (Node* child : children) {
        // Measured before the resize below, because the descent at the end still needs the old
        // answer.
        const bool full = coversWindow(child->getContentSize(), before);
        if (full) child->setContentSize(after);
        // A full-window node stays where it is (at the corner, or lifted over a keyboard).
        const Vec2 f = child->hasLayoutFollow() ? child->getLayoutFollow() : full ? Vec2{0, 0} : def;
        // With a window 100 units wider and a follow of 0.5, the child moves 50 to the right.
        const Vec2 d{f.x * grow.x, f.y * grow.y};
        if (d.x != 0 || d.y != 0) child->shiftWithActions(d);
        if (child->relayoutHook()) child->relayoutHook()(after);
        if (full || child->placesChildrenInWindow()) relayoutFrame(*child, def, before, after);
    }
}

}  // namespace

void relayoutTree(Node& root, Size before, Size after) {
    if (coversWindow(before, after)) return;
    if (coversWindow(root.getContentSize(), before)) root.setContentSize(after);
    relayoutFrame(root, kFollowMiddle, before, after);
}

}  // namespace eng
