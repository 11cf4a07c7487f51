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

private:
    Rect stencil_;
};

}  // namespace eng
