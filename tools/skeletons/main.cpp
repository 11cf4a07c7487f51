// Writes the game's skeletons: <out>/<Name>.json, <Name>.atlas and <Name>.png for each character.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/skeletons/AtlasWriter.h"
#include "tools/skeletons/Characters.h"

namespace {

// Pixels per skeleton unit: the largest use (the result dialog, at 1.3) stays sharp on a large
// window too.
constexpr double kDensity = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "skeletons: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    for (const skel::Character& c : skel::gameCharacters()) {
        const std::string base = out + "/" + c.look.name;
        std::string error;
        if (!skel::writeAtlas(skel::characterParts(c.look), kDensity, base + ".png", base + ".atlas",
                              error)) {
            std::fprintf(stderr, "skeletons: %s\n", error.c_str());
            return 1;
        }
        std::ofstream json(base + ".json");
        json << skel::skeletonJson(c) << '\n';
        if (!json) {
            std::fprintf(stderr, "skeletons: cannot write %s.json\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
