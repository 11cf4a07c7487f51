#pragma once
// (Declaration only for now; the online match scene comes with its own work.)
#include <memory>

namespace eng { class Scene; }

class ScenePlayOn {
public:
    static std::unique_ptr<eng::Scene> scene();
};
