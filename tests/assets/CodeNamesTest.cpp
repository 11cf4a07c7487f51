// Every asset name written in the game's code resolves to something built: a frame of a texture
// pack, a file, a sound (name + ".ogg") or a skeleton (name + ".json"). Format patterns such as
// "ScenePlay/Dice%d.png" must resolve for at least one number.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "AssetFiles.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

bool isAssetName(const std::string& s) {
    static const std::regex named(R"(^(sfx|fonts|particles|spine)/.+|.+\.(png|ttf|ogg)$)");
    if (!std::regex_match(s, named)) return false;
    // Generic formats ("%s.png"), paths under a run-time folder ("/SceneRead/...") and prose
    // ("fonts/...ttf") name no particular asset.
    return s.find("%s") == std::string::npos && s.find("...") == std::string::npos && s[0] != '/';
}

std::set<std::string> namesInCode() {
    std::set<std::string> out;
    static const std::regex literal("\"([^\"\\\\]*)\"");
    for (const auto& f : fs::recursive_directory_iterator(TABULA_GAME_SOURCES)) {
        auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = readFile(f.path().string()).value_or("");
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            if (isAssetName((*it)[1].str())) out.insert((*it)[1].str());
    }
    return out;
}

bool resolves(const std::string& name) {
    for (const auto& e : entries())
        if (e.kind == manifest::Kind::Frame && e.name == name) return true;
    const std::string dir = assetDir() + "/";
    for (const char* suffix : {"", ".ogg", ".json"})
        if (fs::exists(dir + name + suffix)) return true;
    return false;
}

TEST(CodeNames, EveryAssetNameInTheCodeIsBuilt) {
    auto names = namesInCode();
    EXPECT_FALSE(names.empty()) << "no asset names found under " << TABULA_GAME_SOURCES;
    for (const auto& name : names) {
        auto mark = name.find("%d");
        bool found = false;
        if (mark == std::string::npos) {
            found = resolves(name);
        } else {
            for (const char* n : {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
                found = found || resolves(name.substr(0, mark) + n + name.substr(mark + 2));
        }
        EXPECT_TRUE(found) << "\"" << name << "\" is named in the code but not built";
    }
}

}  // namespace
}  // namespace assets_test
