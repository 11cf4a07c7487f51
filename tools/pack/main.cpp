// tabula_pack: packs the frames of one texture pack into its pages, tpack/<pack>.png (the first
// page) and tpack/<pack>.<page>.png, with one description tpack/<pack>.plist.
//   tabula_pack <manifest> <page list> <assets folder> <pack>
// The frames are read from <assets folder>/gfx/<frame name>, where the art tool wrote them.
// The page list (assets/pages.txt) says which frames share a page; the rest go on the first.
// Each frame is stored without its fully transparent border.
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/manifest/Manifest.h"
#include "tools/pack/Packer.h"

namespace {

constexpr int kPadding = 2;
constexpr int kTrimMargin = 1;
constexpr int kMaxSide = 2048;

// The surface is a raw cairo reference with no destructor behind it: main releases it once, after
// the last page is drawn, so a copy of a Picture must not release it too.
struct Picture {
    cairo_surface_t* surface = nullptr;
    pack::Frame frame;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives nullopt,
// while an empty one gives an empty string.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Hands pack::trimmed a lookup of the alpha at (x, y). The stride counts bytes, so the row offset
// is added to the byte pointer before the cast to 32-bit pixels.
pack::Trim trimOf(cairo_surface_t* s) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    return pack::trimmed(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), kTrimMargin,
                         [&](int x, int y) {
                             // Only ARGB32 is read for its alpha, the top 8 bits of each
                             // native-endian pixel. In RGB24, which cairo uses for a PNG without
                             // alpha, those bits are undefined, so other formats count as opaque.
                             if (!alpha) return 255u;
                             return reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24;
                         });
}

bool writePage(const std::string& path, pack::AtlasSize size, const std::vector<pack::Item>& items,
               const std::map<std::string, Picture>& pictures) {
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    cairo_t* cr = cairo_create(atlas);
    // SOURCE replaces colour and alpha together instead of blending them with what the page holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const pack::Item& it : items) {
        const Picture& p = pictures.at(it.name);
        // Shifts the whole picture so that its kept corner lands on the item's place: with kept.x
        // 5 and it.x 100 the picture starts at 95 and its column 5 falls on 100. The rectangle
        // then cuts the trimmed border away, so it cannot reach a neighbour.
        cairo_set_source_surface(cr, p.surface, it.x - p.frame.kept.x, it.y - p.frame.kept.y);
        cairo_rectangle(cr, it.x, it.y, it.width, it.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // A surface that cairo failed to create carries an error status, which is returned here too,
    // so the drawing calls above need no checks of their own.
    const bool ok = cairo_surface_write_to_png(atlas, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(atlas);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tabula_pack <manifest> <page list> <assets folder> <pack>\n");
        return 2;
    }
    auto entries = manifest::load(argv[1]);
    auto pageText = readText(argv[2]);
    if (!pageText) std::fprintf(stderr, "pack: cannot read %s\n", argv[2]);
    auto specs = pageText ? pack::parsePages(*pageText) : std::nullopt;
    if (!entries || !specs) return 1;
    const std::string dir = argv[3], name = argv[4];

    // Pages in the order the list names them; the first takes the frames it does not name.
    std::vector<std::string> pageNames;
    std::map<std::string, int> pageOf;
    for (const pack::PageSpec& s : *specs) {
        if (s.pack != name) continue;
        // The page's name is pushed only after its frames are recorded, so the size is the index
        // it is about to get: 0 for the first matching entry, 1 for the second. A frame named on
        // two pages would keep the later one.
        for (const std::string& f : s.frames) pageOf[f] = int(pageNames.size());
        pageNames.push_back(s.page);
    }
    // Without an entry for this pack there is still one page to fill. The name only shows in
    // messages, since page 0's file is named after the pack alone.
    if (pageNames.empty()) pageNames.push_back(name);

    std::map<std::string, Picture> pictures;
    for (const auto& e : *entries) {
        if (e.kind != manifest::Kind::Frame || e.pack != name) continue;
        const std::string path = dir + "/gfx/" + e.name;
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // Cairo reports a failed load through the status of the returned surface, not through a
        // null pointer.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "pack: cannot read %s\n", path.c_str());
            return 1;
        }
        Picture& p = pictures[e.name];
        p.surface = s;
        p.frame.name = e.name;
        p.frame.sourceWidth = cairo_image_surface_get_width(s);
        p.frame.sourceHeight = cairo_image_surface_get_height(s);
        p.frame.kept = trimOf(s);
        auto page = pageOf.find(e.name);
        if (page != pageOf.end()) {
            p.frame.page = page->second;
            // Each match is taken out of pageOf, so that what remains after the loop is exactly
            // the names no frame answered to.
            pageOf.erase(page);
        }
    }
    // A leftover name is an error rather than ignored, so a misspelt or removed frame in the page
    // list stops the run before any file is written.
    for (const auto& [frame, page] : pageOf) {
        std::fprintf(stderr, "pack: the page list puts %s on %s, but it is no frame of %s\n", frame.c_str(),
                     pageNames[page].c_str(), name.c_str());
        return 1;
    }

    std::vector<pack::Page> pages;
    bool ok = true;
    // The index must match the page number in each frame, because pages is filled in this same
    // order. A failed write ends the loop and is reported after it.
    for (size_t i = 0; i < pageNames.size() && ok; ++i) {
        std::vector<pack::Item> items;
        for (const auto& [frameName, p] : pictures)
            if (p.frame.page == int(i)) items.push_back({frameName, p.frame.kept.width, p.frame.kept.height});
        // Sets x and y of the items in place, for their trimmed sizes; no result means they do not
        // fit.
        auto size = pack::place(items, kPadding, kMaxSide);
        if (!size) {
            std::fprintf(stderr, "pack: page %s of %s does not fit in %d x %d\n", pageNames[i].c_str(), name.c_str(),
                         kMaxSide, kMaxSide);
            return 1;
        }
        // Matched by name, so the order in which place leaves the items does not matter. The
        // description written at the end takes its positions from these frames.
        for (const pack::Item& it : items) {
            pictures[it.name].frame.x = it.x;
            pictures[it.name].frame.y = it.y;
        }
        // For a pack "ui" with pages "main" and "extra" the files are ui.png and ui.extra.png.
        const std::string file = i == 0 ? name + ".png" : name + "." + pageNames[i] + ".png";
        pages.push_back({file, *size});
        ok = writePage(dir + "/tpack/" + file, *size, items, pictures);
        std::printf("pack: %s page %s: %d x %d, %zu frames\n", name.c_str(), file.c_str(), size->width, size->height,
                    items.size());
    }
    // The map hands the frames over in name order, whichever page they are on. The surfaces can go
    // now that no page is left to draw.
    std::vector<pack::Frame> frames;
    for (auto& [frameName, p] : pictures) {
        frames.push_back(p.frame);
        cairo_surface_destroy(p.surface);
    }
    const std::string base = dir + "/tpack/" + name;
    std::ofstream out(base + ".plist", std::ios::binary);
    out << pack::plist(frames, pages);
    if (!ok || !out) {
        std::fprintf(stderr, "pack: cannot write %s\n", base.c_str());
        return 1;
    }
    return 0;
}
