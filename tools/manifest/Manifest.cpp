/*
 * Turns the manifest text into a list of entries, one for each line that is neither empty nor a
 * comment. load() reads the whole file and hands it to parse(), which gives up at the first bad
 * line, so a caller gets a complete list or none. packs() then works on that list.
 */
#include "tools/manifest/Manifest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace manifest {

std::optional<std::vector<Entry>> parse(const std::string& text) {
    std::vector<Entry> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Cuts the first word off line and leaves the rest. For "frame ui Roll Button.png" two
        // calls take "frame" and "ui", and what remains, spaces included, is the name.
        auto take = [&line]() {
            auto space = line.find(' ');
            std::string word = line.substr(0, space);
            line = space == std::string::npos ? "" : line.substr(space + 1);
            return word;
        };
        std::string kind = take();
        Entry e;
        e.line = number;
        if (kind == "frame") {
            e.kind = Kind::Frame;
            e.pack = take();
        } else if (kind == "file") {
            e.kind = Kind::File;
        } else if (kind == "sound") {
            e.kind = Kind::Sound;
        } else if (kind == "font") {
            e.kind = Kind::Font;
        } else {
            std::fprintf(stderr, "manifest: line %d: unknown kind \"%s\"\n", number, kind.c_str());
            return std::nullopt;
        }
        e.name = line;
        // Two spaces after "frame" make an empty pack, which is refused here.
        if (e.name.empty() || (e.kind == Kind::Frame && e.pack.empty())) {
            std::fprintf(stderr, "manifest: line %d: missing name\n", number);
            return std::nullopt;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::vector<Entry>> load(const std::string& path) {
    // Binary mode leaves line ends as they are; parse() strips the carriage return itself.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "manifest: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str());
}

std::vector<std::string> packs(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.kind == Kind::Frame && std::find(out.begin(), out.end(), e.pack) == out.end()) out.push_back(e.pack);
    return out;
}

}  // namespace manifest
