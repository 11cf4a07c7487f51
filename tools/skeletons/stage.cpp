// The skeletons on the SDL backend: a row per animation, a column per character, each looping
// its row's animation. Run with the desktop options, e.g.
//   tabula_skeleton_stage --assets <build>/assets --screenshot stage.png --at 0.4
#include <string>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/sdl/SdlApp.h"

namespace {

const char* const kCharacters[] = {"Rodo", "Rira", "Vuva", "Ruzi", "Ads"};
const char* const kAnimations[] = {"Idle", "Senang", "Sedih", "Klik", "Auto"};

void buildStage() {
    auto scene = eng::Scene::create();
    const eng::Size win = eng::Director::get().getWinSize();
    scene->addChild(eng::LayerColor::create({236, 242, 224, 255}, win.width, win.height), -1);
    const float columnWidth = win.width / 5, rowHeight = win.height / 5;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const std::string base = std::string("spine/") + kCharacters[col];
            auto node = eng::SkeletonNode::create(base + ".json", base + ".atlas", 0.7f);
            node->setPosition(columnWidth * (col + 0.5f), win.height - rowHeight * (row + 0.5f));
            // The mascot only ever idles; show it idling in every row.
            node->setAnimation(0, col == 4 ? "Idle" : kAnimations[row], true);
            scene->addChild(std::move(node));
        }
    }
    eng::Director::get().runWithScene(std::move(scene));
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = eng::sdl::parseOptions(argc, argv);
    if (!parsed.ok()) return 2;
    return eng::sdl::run(parsed.options, {.onLaunch = buildStage});
}
