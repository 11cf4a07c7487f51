#pragma once
// The root of a screen: a node the size of the visible design area.
#include <memory>
#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create();
    Scene();
    bool placesChildrenInWindow() const override { return true; }
};

}  // namespace eng
