/*
 * Creates a clipping node from its stencil, owned by the caller.
 */
#include "engine/ClippingNode.h"

namespace eng {

std::unique_ptr<ClippingNode> ClippingNode::create(const Rect& stencil) {
    return std::make_unique<ClippingNode>(stencil);
}

}  // namespace eng
