// Every asset name written in the game's code resolves to something built: a frame of a texture
// pack, a file, a sound (name + ".ogg") or a skeleton (name + ".json"). Format patterns such as
// "ScenePlay/Dice%d.png" must match at least one built name.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "tests/assets/AssetFiles.h"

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

// Every name something built answers to: frame names, and each file under the asset folder by
// its path, also without ".ogg" or ".json" (sounds and skeletons are named without them).
std::vector<std::string> builtNames() {
    std::vector<std::string> out;
    for (const auto& e : entries())
        if (e.kind == manifest::Kind::Frame) out.push_back(e.name);
    const fs::path root = assetDir();
    for (const auto& f : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(f.path(), root).generic_string();
        out.push_back(rel);
        for (const char* ext : {".ogg", ".json"})
            if (rel.ends_with(ext)) out.push_back(rel.substr(0, rel.size() - std::string(ext).size()));
        // An effect with no file of its own plays the voice of the game's language (English).
        const std::string voice = "sfx/voices_en/";
        if (rel.starts_with(voice) && rel.ends_with(".ogg"))
            out.push_back("sfx/" + rel.substr(voice.size(), rel.size() - voice.size() - 4));
    }
    return out;
}

// The name as a pattern: "%d" stands for any number (or none), "%c" for one character.
std::regex pattern(const std::string& name) {
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "%d") == 0) {
            re += "-?[0-9]*";
            ++i;
        } else if (name.compare(i, 2, "%c") == 0) {
            re += ".";
            ++i;
        } else {
            if (std::string("\\^$.|?*+()[]{}").find(name[i]) != std::string::npos) re += '\\';
            re += name[i];
        }
    }
    return std::regex(re);
}

TEST(CodeNames, EveryAssetNameInTheCodeIsBuilt) {
    auto names = namesInCode();
    EXPECT_FALSE(names.empty()) << "no asset names found under " << TABULA_GAME_SOURCES;
    const auto built = builtNames();
    for (const auto& name : names) {
        std::regex re = pattern(name);
        bool found = false;
        for (const auto& b : built) found = found || std::regex_match(b, re);
        EXPECT_TRUE(found) << "\"" << name << "\" is named in the code but not built";
    }
}

}  // namespace
}  // namespace assets_test
