#pragma once
// (Declaration only for now; the scene comes with the offline game's own work.)
#include <memory>

namespace eng { class Scene; }

class SceneSelectPlayer {
public:
    static std::unique_ptr<eng::Scene> scene();
};
