// The match scene as the lobby tests see it: an empty layer named "match", so that a test can
// tell that the waiting room handed over. Weak, so that the real scene wins where it is linked.
#include <memory>

#include "game/ScenePlayOn.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

__attribute__((weak)) std::unique_ptr<eng::Scene> ScenePlayOn::scene() {
    auto layer = eng::Layer::create();
    layer->setName("match");
    return LumoScene::wrap(std::move(layer));
}
