#pragma once
// The first scene: the studio mascot with its tagline, a particle flower, the title, and the
// loading of the two main texture packs behind a progress bar; then the main menu.
#include <memory>

#include "engine/Animation.h"
#include "engine/Layer.h"

namespace eng {
class ProgressBar;
class Scene;
class Sprite;
}  // namespace eng

class SceneSplash : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<SceneSplash> create();

    void sTarvo();
    void ShowParticle();
    void ShowTitle();
    void LoadAsset();
    void StartApp();

    eng::Sprite* background = nullptr;
    eng::Sprite* drop = nullptr;
    eng::Sprite* mascot = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* web = nullptr;
    std::shared_ptr<eng::Animation> mascotAnimation;
    eng::ProgressBar* progressBar = nullptr;
    int baseY = 0;

private:
    bool init() override;
    /// A tap or key: the rest of the splash plays at once, up to the menu.
    void skipToMenu();
};
