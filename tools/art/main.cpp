// tabula_art: draws every picture that the manifest names.
//   tabula_art <manifest> <output folder> <display font>
//   tabula_art --icon <size> <file.png>    the application icon alone, at one size
// Frames land in <output>/gfx/<name> (the packer reads them there, and the game's plain-file mode
// uses them as they are); loose files land in <output>/<name>.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tools/art/Catalogue.h"
#include "tools/art/Mascot.h"
#include "tools/art/Text.h"
#include "tools/manifest/Manifest.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        // Drawn at each size rather than scaled, so the small icons stay sharp.
        const int size = std::atoi(argv[2]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "art: icon size %s is not from 16 to 1024\n", argv[2]);
            return 2;
        }
        return art::appIcon(size).save(argv[3]) ? 0 : 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: tabula_art <manifest> <output folder> <display font>\n"
                             "       tabula_art --icon <size> <file.png>\n");
        return 2;
    }
    auto entries = manifest::load(argv[1]);
    if (!entries || !art::loadDisplayFont(argv[3])) return 1;
    const std::string out = argv[2];
    std::set<std::string> drawn;
    int failures = 0;
    for (const auto& e : *entries) {
        bool picture = e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".png") == 0;
        if (e.kind == manifest::Kind::Sound || e.kind == manifest::Kind::Font || !picture) continue;
        const art::Picture* p = art::findPicture(e.name);
        if (!p) {
            std::fprintf(stderr, "art: no painter for \"%s\" (manifest line %d)\n", e.name.c_str(), e.line);
            ++failures;
            continue;
        }
        std::string path = out + (e.kind == manifest::Kind::Frame ? "/gfx/" : "/") + e.name;
        if (!p->paint().save(path)) ++failures;
        drawn.insert(e.name);
    }
    for (const auto& p : art::catalogue())
        if (!drawn.count(p.name)) std::fprintf(stderr, "art: \"%s\" is named by no manifest line\n", p.name.c_str());
    art::unloadDisplayFont();
    return failures == 0 ? 0 : 1;
}
