// The sound level tool of the asset build.
//   tabula_sound_levels gain <LUFS> <mono 44.1 kHz raw float file>
//       prints the gain in dB that brings the sound to that loudness (make_sounds.sh uses it)
//   tabula_sound_levels check <levels.txt> <manifest.txt> <asset dir> [report]
//       prints every sound's loudness and peak against its family's target and fails when a
//       sound is silent, clips, lies more than 3 dB from its target, peaks above its family's
//       ceiling, has a seam (loops) or a silent tail (one-shots); writes the report on success
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/manifest/Manifest.h"
#include "tools/sound/SoundCheck.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tabula_sound_levels gain <LUFS> <raw float file>\n"
                 "       tabula_sound_levels check <levels.txt> <manifest.txt> <asset dir> [report]\n");
    return 2;
}

std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int gain(double target, const std::string& path) {
    std::string error;
    auto pcm = sound::readRawFloat(path, 44100, 1, &error);
    if (!pcm) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const double loudness = sound::measure(*pcm).loudness;
    if (loudness == sound::kSilent) {
        std::fprintf(stderr, "%s: silent, nothing to bring up\n", path.c_str());
        return 1;
    }
    std::printf("%.3f\n", target - loudness);
    return 0;
}

int check(const std::string& levelsPath, const std::string& manifestPath, const std::string& dir,
          const char* reportPath) {
    std::string error;
    auto text = readText(levelsPath);
    auto table = text ? sound::parseLevelTable(*text, &error) : std::nullopt;
    if (!table) {
        std::fprintf(stderr, "%s: %s\n", levelsPath.c_str(), text ? error.c_str() : "cannot read");
        return 1;
    }
    auto entries = manifest::load(manifestPath);
    if (!entries) return 1;

    std::string report;
    char line[256];
    std::snprintf(line, sizeof line, "%-28s %-10s %8s %7s %7s %7s %6s %6s\n", "sound", "family", "LUFS", "target",
                  "peak", "RMS", "secs", "seam");
    report += line;
    int faults = 0;
    std::set<std::string> inManifest;
    for (const manifest::Entry& e : *entries) {
        if (e.kind != manifest::Kind::Sound) continue;
        inManifest.insert(e.name);
        auto family = table->familyOf.find(e.name);
        if (family == table->familyOf.end()) {
            std::fprintf(stderr, "%s: no family in %s\n", e.name.c_str(), levelsPath.c_str());
            ++faults;
            continue;
        }
        const sound::Family& f = table->families.at(family->second);
        auto pcm = sound::readOgg(dir + "/" + e.name + ".ogg", &error);
        if (!pcm) {
            std::fprintf(stderr, "%s.ogg: %s\n", e.name.c_str(), error.c_str());
            ++faults;
            continue;
        }
        const sound::SoundReport r = sound::examine(*pcm);
        std::snprintf(line, sizeof line, "%-28s %-10s %8.1f %7.1f %7.1f %7.1f %6.2f %6.3f\n", e.name.c_str(),
                      f.name.c_str(), r.levels.loudness, f.loudness, sound::toDb(r.levels.peak), r.levels.rmsDb,
                      r.levels.seconds, f.loop ? r.seam : 0.0);
        report += line;
        for (const std::string& p : sound::problems(f, r)) {
            std::fprintf(stderr, "%s: %s\n", e.name.c_str(), p.c_str());
            ++faults;
        }
    }
    for (const auto& [name, family] : table->familyOf) {
        if (inManifest.count(name)) continue;
        std::fprintf(stderr, "%s: in %s but not in the manifest\n", name.c_str(), levelsPath.c_str());
        ++faults;
    }
    std::fputs(report.c_str(), stdout);
    if (faults > 0) {
        std::fprintf(stderr, "%d sound level fault(s)\n", faults);
        if (reportPath) std::filesystem::remove(reportPath);
        return 1;
    }
    if (reportPath) std::ofstream(reportPath) << report;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode == "gain" && argc == 4) return gain(std::atof(argv[2]), argv[3]);
    if (mode == "check" && (argc == 5 || argc == 6)) return check(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    return usage();
}
