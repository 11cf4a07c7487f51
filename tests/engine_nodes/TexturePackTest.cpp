// Texture-pack descriptions and the frame cache built from them.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TexturePack.h"

using namespace eng;
using namespace nodes_test;

namespace {

// A pack with exactly one frame and the values it must yield. The expectations have one form for
// all layouts, so a new format needs only another row.
struct FrameCase {
    const char* name;
    std::string xml;
    // As written in the pack: a rotated frame keeps its width and height unswapped, as in {8,16}
    // for b.png.
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

TEST_F(NodesTest, ParsesFramesOfEveryLayout) {
    // The same facts as in format 2 under other key names, plus an alias list. The frame is packed
    // at 6 by 5 out of an original of 10 by 9.
    const std::string format3 =
        "<key>c.png</key><dict><key>aliases</key><array><string>c2.png</string></array>"
        "<key>spriteOffset</key><string>{-1,2}</string><key>spriteSize</key><string>{6,5}</string>"
        "<key>spriteSourceSize</key><string>{10,9}</string>"
        "<key>textureRect</key><string>{{4,5},{6,5}}</string><key>textureRotated</key><true/></dict>";
    // Here each number has a key of its own. The original height is given as -6 and expected as 6,
    // so the sign of the original size has to be dropped, while the offset keeps its sign.
    const std::string format0 =
        "<key>d.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
        "<key>width</key><integer>3</integer><key>height</key><integer>4</integer>"
        "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-0.5</real>"
        "<key>originalWidth</key><integer>5</integer><key>originalHeight</key><integer>-6</integer></dict>";
    // The plain row gives no sourceSize, so its original size falls back to the 20 by 10 of the
    // rect.
    const FrameCase cases[] = {
        {"plain", plist(2, frame2("a.png", "{{2,3},{20,10}}")), Rect(2, 3, 20, 10), false, {}, Size(20, 10), {}},
        {"rotated and trimmed", plist(2, frame2("b.png", "{{30,0},{8,16}}", true, "{1.5,-2}", "{12,20}")),
         Rect(30, 0, 8, 16), true, Vec2(1.5f, -2), Size(12, 20), {}},
        {"format 3 with alias", plist(3, format3), Rect(4, 5, 6, 5), true, Vec2(-1, 2), Size(10, 9), {"c2.png"}},
        {"format 0", plist(0, format0), Rect(1, 2, 3, 4), false, Vec2(0.5f, -0.5f), Size(5, 6), {}},
    };
    for (const FrameCase& c : cases) {
        auto pack = parseTexturePack(c.xml, c.name);
        // These two checks must stop the test, because the lines after them dereference pack and
        // read frames[0].
        ASSERT_TRUE(pack) << c.name;
        ASSERT_EQ(pack->frames.size(), 1u) << c.name;
        const PackedFrame& f = pack->frames[0];
        EXPECT_EQ(f.frame.rect, c.rect) << c.name;
        EXPECT_EQ(f.frame.rotated, c.rotated) << c.name;
        EXPECT_EQ(f.frame.offset, c.offset) << c.name;
        EXPECT_EQ(f.frame.originalSize, c.original) << c.name;
        EXPECT_EQ(f.aliases, c.aliases) << c.name;
        EXPECT_EQ(pack->textureFileName, "pack.png") << c.name;
        EXPECT_EQ(pack->textureSize, Size(64, 64)) << c.name;
    }
}

TEST_F(NodesTest, MalformedPacksAreLoggedAndIgnored) {
    struct Bad {
        const char* name;
        std::string xml;
        // True when the parser returns nothing at all; false when the pack comes back and only the
        // bad frame is left out.
        bool wholePackRejected;
    };
    // The texture is 64 by 64. At {60,60} a frame of 8 ends at 68, which is outside. The rotated
    // one would fit upright, ending at 50 + 10 = 60, but on its side it takes up 20 in height and
    // ends at 70.
    const Bad cases[] = {
        {"not xml", "<plist><dict><key>frames", true},
        {"no frames dictionary", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>", true},
        {"unknown format", plist(7, frame2("a.png", "{{0,0},{4,4}}")), true},
        {"rect with three numbers", plist(2, frame2("a.png", "{{0,0},{4}}")), false},
        {"rect with words", plist(2, frame2("a.png", "{{0,0},{four,4}}")), false},
        {"outside the texture", plist(2, frame2("a.png", "{{60,60},{8,8}}")), false},
        {"rotated outside the texture", plist(2, frame2("a.png", "{{0,50},{20,10}}", true)), false},
        {"negative size", plist(2, frame2("a.png", "{{0,0},{-4,4}}")), false},
    };
    for (const Bad& c : cases) {
        // Cleared for each row, so that the count below covers this pack alone.
        logs_.clear();
        auto pack = parseTexturePack(c.xml, c.name);
        EXPECT_EQ(!pack, c.wholePackRejected) << c.name;
        if (pack) {
            EXPECT_TRUE(pack->frames.empty()) << c.name;
        }
        // The row's name was passed to the parser as the pack's name, so the message can be found
        // by it. Exactly one line is wanted, neither silence nor a repeat.
        EXPECT_EQ(logsContaining(c.name), 1u) << c.name;
    }
}

TEST_F(NodesTest, FrameCacheLoadsAndUnloadsPacks) {
    writePng("tpack/Pack.png", 64, 64);
    // The icon is packed at 20 by 10 but has a source size of 24 by 12, so the size check below
    // can tell the two apart. The bar starts at x = 20, right beside it.
    writeFile("tpack/Pack.plist", plist(2, frame2("Pack/Icon.png", "{{0,0},{20,10}}", false, "{0,0}", "{24,12}") +
                                               frame2("Pack/Bar.png", "{{20,0},{30,8}}"), "Pack.png"));
    auto& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Pack.plist", "tpack/Pack.png"));

    auto icon = Sprite::createWithSpriteFrameName("Pack/Icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getContentSize(), Size(24, 12));  // the untrimmed size
    EXPECT_NE(icon->getTexture(), 0u);

    cache.removeSpriteFramesFromFile("tpack/Pack.plist");
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("Pack/Icon.png"));
    // The failed lookup above has to leave one log line with the frame's name.
    EXPECT_EQ(logsContaining("missing frame 'Pack/Icon.png'"), 1u);
    EXPECT_FALSE(cache.hasSpriteFrame("Pack/Bar.png"));

    // Without an explicit texture the metadata name is taken beside the plist.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Pack.plist"));
    // The pack was unloaded before, so this also shows that it can be loaded a second time.
    EXPECT_TRUE(cache.hasSpriteFrame("Pack/Bar.png"));
}

TEST_F(NodesTest, FrameCacheRefusesMissingFiles) {
    // A well-formed plist whose texture is never written, so only the missing file can be the
    // cause of the refusal.
    writeFile("tpack/NoTexture.plist", plist(2, frame2("x.png", "{{0,0},{4,4}}"), "gone.png"));
    // The image exists, which leaves the unreadable plist as the only reason for this row to fail.
    writePng("tpack/Broken.png", 8, 8);
    writeFile("tpack/Broken.plist", "this is not a plist");
    // In the second message the metadata name gone.png has been put into the plist's own folder,
    // giving tpack/gone.png.
    const struct {
        const char* plist;
        const char* texture;
        const char* logged;
    } cases[] = {
        {"tpack/Missing.plist", "tpack/Missing.png", "cannot read tpack/Missing.plist"},
        {"tpack/NoTexture.plist", "", "texture tpack/gone.png of tpack/NoTexture.plist is missing"},
        {"tpack/Broken.plist", "tpack/Broken.png", "tpack/Broken.plist is not valid XML"},
    };
    for (const auto& c : cases) {
        logs_.clear();
        EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile(c.plist, c.texture)) << c.plist;
        // A refused pack must not count as loaded either.
        EXPECT_FALSE(SpriteFrameCache::shared().isPackLoaded(c.plist)) << c.plist;
        EXPECT_EQ(logsContaining(c.logged), 1u) << c.plist;
    }
    // The frame x.png was described correctly, yet it must not be registered without its texture.
    EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame("x.png"));
}

// Both packs define shared.png, at 4 by 4 in the first and 8 by 8 in the second. The later load
// replaces the entry, so unloading the first pack may remove only the frames that still come from
// it.
TEST_F(NodesTest, UnloadingOnePackKeepsFramesAnotherPackReplaced) {
    writePng("a.png", 32, 32);
    writePng("b.png", 32, 32);
    writeFile("a.plist", plist(2, frame2("shared.png", "{{0,0},{4,4}}"), "a.png", "{32,32}"));
    writeFile("b.plist", plist(2, frame2("shared.png", "{{0,0},{8,8}}"), "b.png", "{32,32}"));
    auto& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("b.plist"));
    cache.removeSpriteFramesFromFile("a.plist");
    auto f = cache.getSpriteFrameByName("shared.png");
    ASSERT_TRUE(f);
    // The size tells which pack the surviving frame belongs to.
    EXPECT_EQ(f->rect.size, Size(8, 8));
}

}  // namespace

TEST_F(NodesTest, FrameCachePlacesFramesOnTheirPages) {
    writePng("tpack/Paged.png", 16, 16);
    writePng("tpack/Paged.more.png", 64, 64);
    auto onPage = [](const std::string& name, const std::string& rect, int page) {
        // The sprite size is cut out of the rect. In "{{20,20},{30,30}}" the separator is found at
        // 7 and the length is 17, so 17 - 7 - 3 = 7 characters from position 9 give "{30,30}". The
        // rect must contain "},{" without blanks.
        return "<key>" + name + "</key><dict><key>page</key><integer>" + std::to_string(page) +
               "</integer><key>textureRect</key><string>" + rect + "</string><key>spriteSize</key><string>" +
               rect.substr(rect.find("},{") + 2, rect.size() - rect.find("},{") - 3) + "</string></dict>";
    };
    // The metadata size of 16 by 16 fits the first page only. second.png ends at 20 + 30 = 50,
    // inside its 64 by 64 page though outside 16 by 16. outside.png ends at 70, and page 2 does
    // not exist, as the list has pages 0 and 1.
    std::string xml = plist(3,
                            onPage("first.png", "{{0,0},{8,8}}", 0) + onPage("second.png", "{{20,20},{30,30}}", 1) +
                                onPage("nowhere.png", "{{0,0},{4,4}}", 2) + onPage("outside.png", "{{40,40},{30,30}}", 1),
                            "Paged.png", "{16,16}");
    const std::string pages = "<key>pages</key><array><string>Paged.png</string><string>Paged.more.png</string></array>";
    // plist() has no parameter for pages; inserting before this key puts the list inside the
    // metadata dictionary.
    xml.insert(xml.find("<key>textureFileName</key>"), pages);
    writeFile("tpack/Paged.plist", xml);

    auto& cache = SpriteFrameCache::shared();
    // The load succeeds although two of the four frames are bad: those are dropped one by one,
    // while a missing page refuses the pack.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Paged.plist", "tpack/Paged.png"));
    const struct {
        const char* frame;
        const char* texture;  // null: not registered
    } cases[] = {
        {"first.png", "tpack/Paged.png"},
        {"second.png", "tpack/Paged.more.png"},
        {"nowhere.png", nullptr},
        {"outside.png", nullptr},
    };
    for (const auto& c : cases) {
        auto f = cache.getSpriteFrameByName(c.frame);
        ASSERT_EQ(f.has_value(), c.texture != nullptr) << c.frame;
        // The check above has already compared presence with the table, so this skips only rows
        // that expect no frame.
        if (!f) continue;
        EXPECT_EQ(f->textureName, c.texture) << c.frame;
        // The size has to be that of the frame's own page. Building a std::string makes the
        // comparison one of characters and not of pointers.
        EXPECT_EQ(f->textureSize, c.texture == std::string("tpack/Paged.png") ? Size(16, 16) : Size(64, 64)) << c.frame;
    }
    EXPECT_EQ(logsContaining("'nowhere.png'"), 1u);
    EXPECT_EQ(logsContaining("'outside.png' outside its texture"), 1u);

    // A missing page refuses the whole pack.
    cache.removeSpriteFramesFromFile("tpack/Paged.plist");
    std::string lost = xml;
    // 14 is the length of "Paged.more.png". The name occurs once, in the page list, so the first
    // page and its texture stay as they were.
    lost.replace(lost.find("Paged.more.png"), 14, "Lost.more.png");
    writeFile("tpack/Lost.plist", lost);
    logs_.clear();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("tpack/Lost.plist", "tpack/Paged.png"));
    EXPECT_EQ(logsContaining("texture tpack/Lost.more.png of tpack/Lost.plist is missing"), 1u);
    // The texture of first.png exists, but the frame may not be registered when another page is
    // missing. The check depends on Paged.plist having been unloaded, since that pack has a frame
    // of the same name.
    EXPECT_FALSE(cache.hasSpriteFrame("first.png"));
}
