#pragma once
// The main menu. (Declaration only for now; the scene itself comes with the menu's own work.)
#include <memory>

namespace eng { class Scene; }

class SceneMenu {
public:
    static std::unique_ptr<eng::Scene> scene();
};
