#pragma once
// The list of every asset name the game uses, read from assets/manifest.txt.
// Lines: "frame <pack> <name>", "file <name>", "sound <name>" (played as name + ".ogg"),
// "font <name>"; names may hold spaces; "#" starts a comment line.
#include <optional>
#include <string>
#include <vector>

namespace manifest {

enum class Kind { Frame, File, Sound, Font };

struct Entry {
    Kind kind = Kind::File;
    std::string pack;  // frames only
    std::string name;
    int line = 0;
};

/// Parses the manifest's text; nullopt (with a message on stderr) on a malformed line.
std::optional<std::vector<Entry>> parse(const std::string& text);
/// Reads and parses the file at path.
std::optional<std::vector<Entry>> load(const std::string& path);
/// The distinct pack names, in order of first appearance.
std::vector<std::string> packs(const std::vector<Entry>& entries);

}  // namespace manifest
