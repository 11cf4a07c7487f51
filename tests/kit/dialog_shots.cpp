// Writes a picture of each standard dialog, fully open, over a piece of the menu's landscape:
//   kit_dialog_shots [DIR]            all eight and the restricted pause, DIR/<name>.png
//                                     (default /tmp/kit-shots)
//   kit_dialog_shots --one NAME FILE  one of them (what the first form runs for each)
// The SDL backend runs offscreen on a virtual clock, so the pictures are the same every run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "tests/kit/KitScene.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/sdl/SdlApp.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoRes.h"
#include "game/kit/Scenery.h"

namespace {

const char* kRestrictedPause = "pause-restricted";

int dialogByName(const std::string& name) {
    if (name == kRestrictedPause) return kit_test::kPause;
    for (int d : kit_test::kDialogs)
        if (name == kit_test::dialogName(d)) return d;
    return 0;
}

void buildScene(int dialog, bool restricted) {
    eng::Director& director = eng::Director::get();
    GlobalVar::winSize = director.getWinSize();
    GlobalVar::relativeSize = {(GlobalVar::winSize.width - 1024) / 2, (GlobalVar::winSize.height - 768) / 2};
    eng::setSharedStore(eng::Store::open(":memory:"));
    LumoAudio::setEffectsEnabled(false);  // the settings picture shows one toggle of each kind
    for (int s = 0; s < 4; ++s) CustomVar::playerName[s] = "Budi_" + std::to_string(100 + s);
    LumoRes::loadTexturePack("Wendlo-0");
    LumoRes::loadTexturePack("Wendlo-1");

    kit_test::KitScene* layer = nullptr;
    auto scene = kit_test::KitScene::scene(&layer);
    if (!layer) return;
    layer->addChild(eng::LayerGradient::create({69, 193, 255, 255}, {255, 255, 255, 255}), -1);
    static const ScenePiece kLandscape[] = {
        {"BukitA.png", 113, 314, 1}, {"BukitD.png", 917, 351, 1}, {"FG1.png", 512, 148, 1},
        {"BukitB.png", 288, 288, 1}, {"BukitC.png", 766, 262, 1}, {"FG2.png", 512, 141, 1},
        {"FG3.png", 512, 67, 1},     {"PohonA.png", 13, 384, 3},  {"PohonB.png", 1010, 384, 3},
        {"FG4.png", 512, 58, 3},
    };
    addPictures(layer, kLandscape);
    layer->resultWinner = 2;
    // A match some way in: four seats, one of them with a name of the widest letters.
    rules::RollRecord record;
    eng::Random dice(11);
    for (int i = 0; i < 180; ++i) rules::recordRoll(record, i % 4, dice.randomInt(1, 6));
    layer->rollsView = {.chart = rules::rollChart(record), .names = {"WWWWWWWW", "Rira", "Vuva", "Ruzi"},
                        .shown = {true, true, true, true}};
    layer->pauseRestricted = restricted;
    director.runWithScene(std::move(scene));
    layer->open(dialog);
}

int shootOne(const std::string& name, const std::string& file) {
    const int dialog = dialogByName(name);
    if (!dialog) {
        std::fprintf(stderr, "no dialog named %s\n", name.c_str());
        return 2;
    }
    eng::sdl::Options options;
    options.screenshot = file;
    options.at = 1.5;  // every opening animation has ended by 1 s
    options.seed = 7;
    options.assets = TABULA_ASSET_DIR;
    const bool restricted = name == kRestrictedPause;
    return eng::sdl::run(options, {.onLaunch = [dialog, restricted] { buildScene(dialog, restricted); }});
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // pictures only: no sound card needed
    if (argc == 4 && !std::strcmp(argv[1], "--one")) return shootOne(argv[2], argv[3]);
    const std::string dir = argc > 1 ? argv[1] : "/tmp/kit-shots";
    std::filesystem::create_directories(dir);
    std::vector<std::string> names;
    for (int d : kit_test::kDialogs) names.push_back(kit_test::dialogName(d));
    names.push_back(kRestrictedPause);
    int failures = 0;
    for (const std::string& name : names) {
        const std::string command = std::string("'") + argv[0] + "' --one " + name + " '" + dir + "/" + name + ".png'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "%s: failed\n", name.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
