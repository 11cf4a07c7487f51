#pragma once
// The play-mode choice. (Declaration only for now; the scene comes with the lobby's own work.)
#include <memory>

namespace eng { class Scene; }

class DialogPlaySelects {
public:
    static std::unique_ptr<eng::Scene> scene();
};
