#pragma once
// Draws its children only inside a rectangle stencil (content-space coordinates).
#include <memory>
#include "engine/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static std::unique_ptr<ClippingNode> create(const Rect& stencil);
    explicit ClippingNode(const Rect& stencil) : stencil_(stencil) {}
    void setStencilRect(const Rect& r) { stencil_ = r; }
    const Rect& getStencilRect() const { return stencil_; }
    const Rect* clipRect() const override { return &stencil_; }
    /// The stencil is placed in the parent's window space, and moves with the children.
    bool placesChildrenInWindow() const override { return true; }
    void onChildrenFollowed(Vec2 d) override { stencil_.origin += d; }

private:
    Rect stencil_;
};

}  // namespace eng
