#pragma once
// Where the desktop program finds the game's data (packs, skeletons, sounds, fonts): the folder
// named with --assets, else the build tree's data folder beside the program, else the installed
// data folder. Both are found from the program's own path, so an installed tree works wherever it
// was unpacked.
#include <string>
#include <vector>

namespace eng::sdl {

struct DataPlaces {
    std::string program;      // the running program's path; empty when unknown
    std::string inBuildTree;  // the build tree's data folder, relative to the program's folder
    std::string installed;    // the installed data folder, relative to the program's folder
};

struct DataSearch {
    struct Place {
        std::string folder, why;
    };
    std::string found;            // the first folder holding the marker; empty when none does
    std::vector<Place> lookedIn;  // every folder tried, in order
};

/// A data folder is one that holds `marker`. A `given` folder is the only one tried.
DataSearch findDataFolder(const std::string& given, const DataPlaces& places, const std::string& marker);

/// What to tell the player when no folder held the marker: the marker and every folder tried.
std::string describeMissingData(const DataSearch& search, const std::string& marker);

/// The running program's own path (/proc/self/exe), else argv0 made absolute when it names a
/// path; empty when neither tells.
std::string programPath(const char* argv0);

}  // namespace eng::sdl
