// Each texture pack's plist describes its pages truthfully: every frame lies inside its page,
// frames do not overlap, the page pixels under each frame are exactly the kept part of the
// frame's picture, and what was trimmed away was fully transparent. Pages are mostly picture.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <memory>

#include "tests/assets/AssetFiles.h"

namespace assets_test {
namespace {

// Loads each pack's plist and page images, then walks the manifest's frames of that pack and
// compares page pixels with the source pictures. A plist value is found by its key, parsed from
// its brace notation into a rectangle or a pair, and range-checked before it is used to address
// pixels. Accepted rectangles are collected per page, which serves the overlap check while frames
// are read and the coverage check once they are done. Fatal assertions guard the steps that later
// ones depend on, so a bad page or rectangle ends the test before an image is read outside its
// bounds.
struct Rect {
    int x, y, w, h;
};

// sscanf returns the number of fields it converted, so a short or empty text gives less than 4 and
// the caller sees false. The rectangle may then be partly filled.
bool parseRect(const char* text, Rect& r) { return std::sscanf(text, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4; }
bool parsePair(const char* text, double& a, double& b) { return std::sscanf(text, "{%lf,%lf}", &a, &b) == 2; }

// The value node that follows <key>name</key> in a plist dict.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    // Steps from key to key among direct children, so keys inside nested dicts are not matched.
    // The value is whatever node comes right after the key.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    // An empty pugixml node is harmless to query: its children are empty and its text is "".
    // Callers can therefore chain lookups and let the parse or comparison at the end report what
    // is missing.
    return {};
}

// Less than this share of a page's area under pictures (padding takes some on small pages)
// would mean the packer wastes memory.
constexpr double kMinCoverage = 0.75;

TEST(TexturePacks, FramesMatchTheirPictures) {
    for (const auto& pack : manifest::packs(entries())) {
        SCOPED_TRACE("pack " + pack);
        const std::string base = assetDir() + "/tpack/" + pack;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((base + ".plist").c_str())) << "plist does not parse";
        pugi::xml_node top = doc.child("plist").child("dict");
        pugi::xml_node meta = valueOf(top, "metadata");
        EXPECT_EQ(valueOf(meta, "format").text().as_int(), 3);
        EXPECT_EQ(std::string(valueOf(meta, "textureFileName").text().get()), pack + ".png");
        std::vector<std::string> files;
        // Without a "pages" key the loop body never runs and the list stays empty, which the next
        // step treats as a pack with a single page.
        for (pugi::xml_node s = valueOf(meta, "pages").child("string"); s; s = s.next_sibling("string"))
            files.emplace_back(s.text().get());
        if (files.empty()) files.push_back(pack + ".png");
        EXPECT_EQ(files[0], pack + ".png") << "the first page is the pack's texture";
        std::vector<std::unique_ptr<Image>> pages;
        for (const std::string& f : files) {
            // The images are held by pointer, so growing the vector moves pointers and not the
            // images themselves.
            pages.push_back(std::make_unique<Image>(assetDir() + "/tpack/" + f));
            ASSERT_TRUE(pages.back()->ok()) << f << " unreadable";
            EXPECT_LE(pages.back()->width(), 2048) << f;
            EXPECT_LE(pages.back()->height(), 2048) << f;
        }
        char size[32];
        // The plist's size describes the first page, written without spaces, for example
        // "{1024,512}".
        std::snprintf(size, sizeof size, "{%d,%d}", pages[0]->width(), pages[0]->height());
        EXPECT_EQ(std::string(valueOf(meta, "size").text().get()), size);

        // One list per page, since equal coordinates on different pages do not collide.
        std::vector<std::vector<Rect>> placed(pages.size());
        pugi::xml_node frames = valueOf(top, "frames");
        for (const auto& e : entries()) {
            if (e.kind != manifest::Kind::Frame || e.pack != pack) continue;
            SCOPED_TRACE("frame " + e.name);
            pugi::xml_node f = valueOf(frames, e.name.c_str());
            // A frame without a "page" key lies on page 0. A frame missing from the plist also
            // gets 0 here and is caught by the textureRect check below.
            const int page = valueOf(f, "page").text().as_int(0);
            ASSERT_TRUE(page >= 0 && size_t(page) < pages.size()) << "no page " << page;
            const Image& atlas = *pages[size_t(page)];
            Rect r{};
            ASSERT_TRUE(parseRect(valueOf(f, "textureRect").text().get(), r)) << "no textureRect";
            // Must hold before the pixel loop, which reads the page at these coordinates.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= atlas.width() && r.y + r.h <= atlas.height())
                << "frame outside its page";
            // Edges are half-open, so frames may touch: one covering x 0 to 9 and one starting at
            // x 10 do not overlap. Comparing with the frames placed so far tests each pair once.
            for (const Rect& o : placed[size_t(page)])
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << "frames overlap";
            placed[size_t(page)].push_back(r);

            Image picture(assetDir() + "/gfx/" + e.name);
            ASSERT_TRUE(picture.ok());
            // Offsets are read as doubles because they end in .5 when the picture and its kept
            // part differ by an odd number of pixels.
            double sw = 0, sh = 0, ox = 0, oy = 0;
            ASSERT_TRUE(parsePair(valueOf(f, "spriteSourceSize").text().get(), sw, sh));
            ASSERT_TRUE(parsePair(valueOf(f, "spriteOffset").text().get(), ox, oy));
            // The kept position is computed from the plist's size while the loops run over the
            // real picture, so the two must agree.
            ASSERT_EQ(int(sw), picture.width());
            ASSERT_EQ(int(sh), picture.height());
            // Where the kept part lies in the picture (y down), from the offset of its centre.
            const double keptX = sw / 2 + ox - r.w / 2.0, keptY = sh / 2 - oy - r.h / 2.0;
            // For a 20 x 10 picture with a 3 x 3 part kept at (7, 3) the offset is (-1.5, 0.5): x
            // is 10 - 1.5 - 1.5 = 7 and y is 5 - 0.5 - 1.5 = 3. Halves are exact in a double, so
            // plain equality is enough to find a fraction.
            ASSERT_EQ(keptX, double(int(keptX))) << "kept part off the pixel grid";
            ASSERT_EQ(keptY, double(int(keptY))) << "kept part off the pixel grid";
            const int kx = int(keptX), ky = int(keptY);
            ASSERT_TRUE(kx >= 0 && ky >= 0 && kx + r.w <= picture.width() && ky + r.h <= picture.height());
            // Counting instead of asserting per pixel gives at most one message of each sort per
            // frame.
            int differing = 0, visibleCut = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const bool kept = x >= kx && x < kx + r.w && y >= ky && y < ky + r.h;
                    // Kept pixels must match in the whole word, colour under transparent pixels
                    // included. Outside the kept part only the top byte, the alpha, matters. The
                    // shift binds tighter than the comparison, so this reads (word >> 24) != 0.
                    if (kept) differing += picture.word(x, y) != atlas.word(r.x + x - kx, r.y + y - ky);
                    else visibleCut += picture.word(x, y) >> 24 != 0;
                }
            EXPECT_EQ(differing, 0) << "page pixels differ from the picture";
            EXPECT_EQ(visibleCut, 0) << "trimming cut visible pixels";
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            double covered = 0;
            // Frame areas can simply be added because overlaps were ruled out above; the double
            // keeps the product from overflowing an int.
            for (const Rect& r : placed[i]) covered += double(r.w) * r.h;
            // A 1024 x 1024 page needs at least 786432 covered pixels. A page that no frame uses
            // has a share of 0 and fails.
            EXPECT_GE(covered / (double(pages[i]->width()) * pages[i]->height()), kMinCoverage)
                << files[i] << " is mostly empty";
        }
    }
}

}  // namespace
}  // namespace assets_test
