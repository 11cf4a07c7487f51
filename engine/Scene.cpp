/*
 * Builds scenes whose content size is the director's window size at construction.
 */
#include "engine/Scene.h"
#include "engine/Director.h"

namespace eng {

std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

Scene::Scene() { setContentSize(Director::get().getWinSize()); }

}  // namespace eng
