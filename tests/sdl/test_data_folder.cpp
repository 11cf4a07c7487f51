// Where the program finds its data: the --assets folder alone when given, else the build tree's
// folder before the installed one, both from the program's own path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sdl/DataFolder.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

namespace fs = std::filesystem;

// Lays out real folders under testFolder() and checks which one findDataFolder() picks, which ones
// it reports as looked in, and what describeMissingData() then says. Each row of the table sets
// which folders hold the marker file and whether a folder is given explicitly. The list of folders
// looked in matters as much as the result, since the message for missing data is made from it.
TEST(DataFolder, TriesTheGivenFolderOrTheBuildTreeThenTheInstalledFolder) {
    const fs::path root = testFolder();
    const fs::path given = root / "given", built = root / "build/assets", installed = root / "usr/share/games/tabula";
    const std::string marker = "tpack/main.plist";
    // Clears the folder first so that no marker survives from the case before. The folder is made
    // even without data, so it is the marker that decides and not the folder's existence.
    auto fill = [&](const fs::path& dir, bool withData) {
        fs::remove_all(dir);
        fs::create_directories(dir / "tpack");
        if (withData) std::ofstream(dir / marker) << "x";
    };
    struct Case {
        const char* name;
        bool givenHas, builtHas, installedHas, giveIt;
        fs::path found;  // empty: none
        std::vector<fs::path> tried;
    } cases[] = {
        {"both trees: the build tree wins", false, true, true, false, built, {built, installed}},
        {"installed only", false, false, true, false, installed, {built, installed}},
        {"nowhere", false, false, false, false, {}, {built, installed}},
        {"given with data", true, true, true, true, given, {given}},
        {"given without data: nothing else is tried", false, true, true, true, {}, {given}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(given, c.givenHas);
        fill(built, c.builtHas);
        fill(installed, c.installedHas);
        // The relative places as a build tree and an installed tree beside each other give them.
        const DataPlaces places{(root / "build/game/tabula").string(), "../assets", "../../usr/share/games/tabula"};
        // From build/game, "../assets" leads to build/assets and "../../usr/share/games/tabula" to
        // the installed folder under the root. No program file is created there; the path serves
        // only as a starting point.
        DataSearch s = findDataFolder(c.giveIt ? given.string() : "", places, marker);
        EXPECT_EQ(s.found, c.found.string());
        // Stops the test on a wrong count, since the loop below indexes lookedIn by the expected
        // length.
        ASSERT_EQ(s.lookedIn.size(), c.tried.size());
        for (size_t i = 0; i < c.tried.size(); ++i) EXPECT_EQ(s.lookedIn[i].folder, c.tried[i].string());
        if (c.found.empty()) {
            const std::string told = describeMissingData(s, marker);
            // The user has to see every folder that was tried, the file that was looked for and
            // the option that sets another folder.
            for (const fs::path& dir : c.tried) EXPECT_NE(told.find(dir.string()), std::string::npos) << told;
            EXPECT_NE(told.find(marker), std::string::npos) << told;
            EXPECT_NE(told.find("--assets DIR"), std::string::npos) << told;
        }
    }
}

TEST(DataFolder, AnUnknownProgramPathIsSaidSo) {
    // With an empty program path the two relative places have nothing to start from, so neither
    // may be tried or listed.
    DataSearch s = findDataFolder("", {"", "../assets", "../share/games/tabula"}, "tpack/main.plist");
    EXPECT_TRUE(s.found.empty());
    EXPECT_TRUE(s.lookedIn.empty());
    EXPECT_NE(describeMissingData(s, "tpack/main.plist").find("cannot tell where"), std::string::npos);
}

}  // namespace
}  // namespace eng::sdl::test
