/*
 * Finds the game's data folder by looking for a marker file in each candidate, and words the
 * message for when none has it. The candidates are kept with their reasons, so the message can
 * list what was tried.
 */
#include "engine/sdl/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace eng::sdl {
namespace fs = std::filesystem;

DataSearch findDataFolder(const std::string& given, const DataPlaces& places, const std::string& marker) {
    DataSearch search;
    // A folder given by the user is the only one tried; if it lacks the marker, the others are not
    // used instead.
    if (!given.empty()) {
        search.lookedIn.push_back({given, "given with --assets"});
    } else if (!places.program.empty()) {
        const fs::path beside = fs::path(places.program).parent_path();
        search.lookedIn.push_back({(beside / places.inBuildTree).lexically_normal().string(),
                                   "beside the program, in its build tree"});
        search.lookedIn.push_back({(beside / places.installed).lexically_normal().string(),
                                   "the installed data folder"});
    }
    for (const auto& place : search.lookedIn) {
        std::error_code ec;
        // With the error code, a folder that cannot be read counts as a miss instead of throwing.
        if (fs::is_regular_file(fs::path(place.folder) / marker, ec)) {
            search.found = place.folder;
            break;
        }
    }
    return search;
}

std::string describeMissingData(const DataSearch& search, const std::string& marker) {
    std::string text = "data: cannot find the game's data: ";
    if (search.lookedIn.empty()) {
        text += "the program cannot tell where it was started from";
    } else {
        text += "no " + marker + " in";
        for (const auto& place : search.lookedIn) text += "\n  " + place.folder + " (" + place.why + ")";
    }
    return text + "\nInstall the game, or name its data folder with --assets DIR.";
}

std::string programPath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    const std::string named = argv0 ? argv0 : "";
    // A bare name was looked up by the shell, so resolving it against the current directory could
    // give a wrong path.
    if (named.find('/') == std::string::npos) return {};
    fs::path absolute = fs::absolute(named, ec);
    return ec ? std::string() : absolute.lexically_normal().string();
}

}  // namespace eng::sdl
