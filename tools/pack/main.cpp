// tabula_pack: packs the frames of one texture pack into tpack/<pack>.png and tpack/<pack>.plist.
//   tabula_pack <manifest> <assets folder> <pack>
// The frames are read from <assets folder>/gfx/<frame name>, where the art tool wrote them.
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/pack/Packer.h"
#include "tools/manifest/Manifest.h"

namespace {

constexpr int kPadding = 2;
constexpr int kMaxSide = 4096;

struct Frame {
    pack::Item item;
    cairo_surface_t* surface = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tabula_pack <manifest> <assets folder> <pack>\n");
        return 2;
    }
    auto entries = manifest::load(argv[1]);
    if (!entries) return 1;
    const std::string dir = argv[2], name = argv[3];
    std::vector<Frame> frames;
    for (const auto& e : *entries) {
        if (e.kind != manifest::Kind::Frame || e.pack != name) continue;
        std::string path = dir + "/gfx/" + e.name;
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "pack: cannot read %s\n", path.c_str());
            return 1;
        }
        frames.push_back({{e.name, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)}, s});
    }
    std::vector<pack::Item> items;
    for (const auto& f : frames) items.push_back(f.item);
    auto size = pack::place(items, kPadding, kMaxSide);
    if (!size) {
        std::fprintf(stderr, "pack: the frames of %s do not fit in %d x %d\n", name.c_str(), kMaxSide, kMaxSide);
        return 1;
    }
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size->width, size->height);
    cairo_t* cr = cairo_create(atlas);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const auto& it : items)
        for (const auto& f : frames)
            if (f.item.name == it.name) {
                cairo_set_source_surface(cr, f.surface, it.x, it.y);
                cairo_rectangle(cr, it.x, it.y, it.width, it.height);
                cairo_fill(cr);
            }
    cairo_destroy(cr);
    std::string base = dir + "/tpack/" + name;
    bool ok = cairo_surface_write_to_png(atlas, (base + ".png").c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(atlas);
    for (auto& f : frames) cairo_surface_destroy(f.surface);
    std::ofstream out(base + ".plist", std::ios::binary);
    out << pack::plist(items, name + ".png", *size);
    if (!ok || !out) {
        std::fprintf(stderr, "pack: cannot write %s\n", base.c_str());
        return 1;
    }
    std::printf("pack: %s %d x %d, %zu frames\n", name.c_str(), size->width, size->height, items.size());
    return 0;
}
