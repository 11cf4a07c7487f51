// Every name in the manifest is built: frames in their pack and as plain files, loose files,
// sounds that decode as Ogg Vorbis with some length, fonts with their licence beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/assets/AssetFiles.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// The frame names a pack's plist lists, read once per pack.
std::string plistText(const std::string& pack) {
    // A function-local static keeps the cache alive between calls, so the text of a pack's plist
    // is read from disk when the pack is first asked for and found in the map from then on.
    static std::map<std::string, std::string> cache;
    auto it = cache.find(pack);
    // A failed read is cached as well, so a missing plist is tried once and then fails the key
    // search of each frame in that pack.
    if (it == cache.end())
        it = cache.emplace(pack, readFile(assetDir() + "/tpack/" + pack + ".plist").value_or("")).first;
    return it->second;
}

TEST(Manifest, ListsEveryKindOfAsset) {
    // Stops here on an empty list, because the counts below would then fail one by one and hide
    // the real cause.
    ASSERT_FALSE(entries().empty()) << "manifest " << TABULA_MANIFEST << " is missing or malformed";
    // Indexed by the integer value of the kind, so the array needs a slot for each value the enum
    // can take; a new kind means a larger array.
    int counts[4] = {};
    for (const auto& e : entries()) ++counts[int(e.kind)];
    EXPECT_GT(counts[int(manifest::Kind::Frame)], 100);
    EXPECT_GT(counts[int(manifest::Kind::Sound)], 20);
    EXPECT_EQ(counts[int(manifest::Kind::Font)], 8);  // the game's three and five fallbacks for other scripts
    // Compares order as well as content, so adding, renaming or reordering a pack means changing
    // this list.
    EXPECT_EQ(manifest::packs(entries()), (std::vector<std::string>{"SceneSplash", "Wendlo-0", "Wendlo-1"}));
}

TEST(Manifest, EveryNamedAssetIsBuilt) {
    const std::string dir = assetDir();
    for (const auto& e : entries()) {
        SCOPED_TRACE("manifest line " + std::to_string(e.line) + ": " + e.name);
        switch (e.kind) {
        case manifest::Kind::Frame: {
            // The search includes the tags so that a name cannot match the tail of a longer one:
            // "a.png" is not found in "<key>ba.png</key>".
            EXPECT_NE(plistText(e.pack).find("<key>" + e.name + "</key>"), std::string::npos)
                << "not a frame of tpack/" << e.pack << ".plist";
            Image plain(dir + "/gfx/" + e.name);
            EXPECT_TRUE(plain.ok()) << "gfx/" << e.name << " is not a readable PNG";
            break;
        }
        case manifest::Kind::File:
            EXPECT_TRUE(fs::is_regular_file(dir + "/" + e.name));
            // A loose file with another extension has only to exist as a regular file.
            if (e.name.ends_with(".png")) {
                EXPECT_TRUE(Image(dir + "/" + e.name).ok()) << "not a readable PNG";
            }
            break;
        case manifest::Kind::Sound: {
            // Sound names carry no extension in the manifest, so it is added here; frame, file and
            // font names are used as they stand.
            auto bytes = readFile(dir + "/" + e.name + ".ogg");
            // ASSERT leaves the whole test, so entries after this one go unchecked, but the
            // dereference below needs a value.
            ASSERT_TRUE(bytes) << e.name << ".ogg is missing";
            auto seconds = oggVorbisSeconds(*bytes);
            ASSERT_TRUE(seconds) << e.name << ".ogg is not Ogg Vorbis";
            EXPECT_GT(*seconds, 0.02);
            EXPECT_LT(*seconds, 15.0);
            break;
        }
        case manifest::Kind::Font: {
            auto font = readFile(dir + "/" + e.name);
            ASSERT_TRUE(font) << "font missing";
            EXPECT_TRUE(looksLikeFont(*font)) << "not TrueType or OpenType data";
            // The suffix follows the full font name, extension included: "x.ttf" needs
            // "x.ttf.LICENSE".
            auto licence = readFile(dir + "/" + e.name + ".LICENSE");
            ASSERT_TRUE(licence) << "licence missing";
            EXPECT_NE(licence->find("License"), std::string::npos) << "licence file names no licence";
            break;
        }
        }
    }
}

}  // namespace
}  // namespace assets_test

namespace assets_test {
namespace {

TEST(DesktopEntry, LaunchesTheGameWithItsIcon) {
    auto entry = readFile(assetDir() + "/tabula.desktop");
    ASSERT_TRUE(entry) << "tabula.desktop missing";
    // The line breaks on both sides force a whole-line match, so "Exec=tabula -x" would fail. The
    // group header has none in front because it may open the file.
    for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nExec=tabula\n", "\nIcon=tabula\n"})
        EXPECT_NE(entry->find(line), std::string::npos) << "no line " << line;
    Image icon(assetDir() + "/icon/tabula.png");
    ASSERT_TRUE(icon.ok());
    EXPECT_EQ(icon.width(), 256);
    EXPECT_EQ(icon.height(), 256);
}

}  // namespace
}  // namespace assets_test
