// Each texture pack's plist describes its atlas truthfully: every frame lies inside the texture,
// frames do not overlap, and the atlas pixels under each frame are exactly the frame's picture.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>

#include "tests/assets/AssetFiles.h"

namespace assets_test {
namespace {

struct Rect {
    int x, y, w, h;
};

bool parseRect(const char* text, Rect& r) { return std::sscanf(text, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4; }

// The value node that follows <key>name</key> in a plist dict.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    return {};
}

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
        Image atlas(base + ".png");
        ASSERT_TRUE(atlas.ok()) << "atlas PNG unreadable";
        EXPECT_LE(atlas.width(), 4096);
        EXPECT_LE(atlas.height(), 4096);
        char size[32];
        std::snprintf(size, sizeof size, "{%d,%d}", atlas.width(), atlas.height());
        EXPECT_EQ(std::string(valueOf(meta, "size").text().get()), size);

        std::vector<Rect> placed;
        pugi::xml_node frames = valueOf(top, "frames");
        for (const auto& e : entries()) {
            if (e.kind != manifest::Kind::Frame || e.pack != pack) continue;
            SCOPED_TRACE("frame " + e.name);
            Rect r{};
            ASSERT_TRUE(parseRect(valueOf(valueOf(frames, e.name.c_str()), "textureRect").text().get(), r))
                << "no textureRect";
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= atlas.width() && r.y + r.h <= atlas.height())
                << "frame outside the atlas";
            for (const Rect& o : placed)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << "frames overlap";
            placed.push_back(r);
            Image picture(assetDir() + "/gfx/" + e.name);
            ASSERT_TRUE(picture.ok());
            ASSERT_EQ(picture.width(), r.w);
            ASSERT_EQ(picture.height(), r.h);
            int differing = 0;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) differing += picture.word(x, y) != atlas.word(r.x + x, r.y + y);
            EXPECT_EQ(differing, 0) << "atlas pixels differ from the picture";
        }
    }
}

}  // namespace
}  // namespace assets_test
