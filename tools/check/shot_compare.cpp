// tabula_shot_compare: compares screenshots of the same scenes, as drawn by two renderers or by
// one renderer before and after a change.
//   tabula_shot_compare [options] REFERENCE CANDIDATE
// REFERENCE and CANDIDATE are two PNG files, or two folders: then every PNG in REFERENCE is
// compared with the one of the same name in CANDIDATE. One line of figures a picture; the exit
// code is 0 when all match, 1 when one does not (or is missing), 2 on bad use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/ShotCompare.h"

namespace fs = std::filesystem;

namespace {

// The defaults quoted here are plain text. The values in force are those a fresh CompareLimits
// holds in main(), so a change to one needs the same change in the other.
const char* kUsage =
    "usage: tabula_shot_compare [options] REFERENCE CANDIDATE\n"
    "  REFERENCE, CANDIDATE  two PNG files, or two folders of PNGs compared by name\n"
    "  --tolerance N         levels a channel may differ and still agree (default 8)\n"
    "  --radius N            pixels away a pixel's match may lie (default 1)\n"
    "  --within SHARE        share of pixels that must agree within the radius, 0 to 1 (default 0.99)\n"
    "  --in-place SHARE      share of pixels that must agree where they stand (default 0.95)\n"
    "  --dark N              a pixel with no channel above N is black (default 16)\n"
    "  --mostly-dark SHARE   more black than this share fails a picture (default 0.5)\n"
    "  --diff PATH           write the differences (magenta) as PNG: a file, or a folder in folder mode\n";

// Accepts text only when strtod reads all of it: "0.95" passes, "8px" stops early, and "" reads
// nothing, which leaves end at text. out is written even when the result is false.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

// Compares one pair and prints its line; true when it matches.
bool comparePair(const std::string& name, const std::string& refPath, const std::string& candPath,
                 const check::CompareLimits& limits, const std::string& diffPath) {
    // The candidate is read only once the reference has loaded, so error comes from the first read
    // that failed. The failure costs one FAIL line and a false result; a folder run goes on to its
    // next picture.
    std::string error;
    auto ref = check::readPicture(refPath, &error);
    auto cand = ref ? check::readPicture(candPath, &error) : std::nullopt;
    if (!ref || !cand) {
        std::printf("%-24s FAIL: %s\n", name.c_str(), error.c_str());
        return false;
    }
    check::Picture diff;
    const check::Comparison c = check::compare(*ref, *cand, limits, diffPath.empty() ? nullptr : &diff);
    // An empty verdict means a match; otherwise it is the reason printed after FAIL.
    const std::string wrong = check::verdict(c, limits);
    std::printf("%-24s %s  %s\n", name.c_str(), check::describe(c).c_str(), wrong.empty() ? "ok" : ("FAIL: " + wrong).c_str());
    // Failing to write the diff only warns: the result stays that of the comparison.
    if (!diffPath.empty() && !diff.rgb.empty() && !check::writePicture(diff, diffPath))
        std::fprintf(stderr, "tabula_shot_compare: cannot write %s\n", diffPath.c_str());
    return wrong.empty();
}

}  // namespace

int main(int argc, char** argv) {
    check::CompareLimits limits;
    std::string diff;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option listed here must also have a branch in the chain below, whose last else takes
        // whatever is left as --diff.
        const bool takesValue = a == "--tolerance" || a == "--radius" || a == "--within" || a == "--in-place" || a == "--dark" || a == "--mostly-dark" || a == "--diff";
        if (!takesValue) {
            if (a.rfind("--", 0) == 0) {
                std::fprintf(stderr, "tabula_shot_compare: unknown option %s\n%s", a.c_str(), kUsage);
                return 2;
            }
            paths.push_back(a);
            continue;
        }
        double v = 0;
        // The value must exist and, except for the --diff path, be a number. v then holds it for
        // the chain below.
        if (i + 1 >= argc || (a != "--diff" && !number(argv[i + 1], v))) {
            std::fprintf(stderr, "tabula_shot_compare: %s needs a %s\n%s", a.c_str(), a == "--diff" ? "path" : "number", kUsage);
            return 2;
        }
        const char* value = argv[++i];
        // The whole-number limits drop any fraction, so 2.9 becomes 2.
        if (a == "--tolerance") limits.tolerance = int(v);
        else if (a == "--radius") limits.radius = int(v);
        else if (a == "--within") limits.within = v;
        else if (a == "--in-place") limits.inPlace = v;
        else if (a == "--dark") limits.darkLevel = int(v);
        else if (a == "--mostly-dark") limits.mostlyDark = v;
        else diff = value;
    }
    if (paths.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A path that does not exist is no directory either, so it takes the file route and fails when
    // read.
    if (!fs::is_directory(paths[0])) {
        if (fs::is_directory(paths[1])) {
            std::fprintf(stderr, "tabula_shot_compare: compare a file with a file, or a folder with a folder\n");
            return 2;
        }
        return comparePair(fs::path(paths[1]).filename().string(), paths[0], paths[1], limits, diff) ? 0 : 1;
    }
    if (!fs::is_directory(paths[1])) {
        std::fprintf(stderr, "tabula_shot_compare: %s is not a folder\n", paths[1].c_str());
        return 2;
    }
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(paths[0]))
        if (e.is_regular_file() && e.path().extension() == ".png") names.push_back(e.path().filename());
    // directory_iterator gives no set order; sorting keeps the report the same from run to run.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "tabula_shot_compare: no PNG in %s\n", paths[0].c_str());
        // An empty reference folder counts as a failure, so a run that compared nothing cannot
        // pass.
        return 1;
    }
    if (!diff.empty()) fs::create_directories(diff);
    bool all = true;
    for (const fs::path& n : names) {
        const std::string d = diff.empty() ? "" : (fs::path(diff) / n).string();
        // comparePair stands left of && so that it still runs after an earlier mismatch, and each
        // picture gets its line.
        all = comparePair(n.string(), (fs::path(paths[0]) / n).string(), (fs::path(paths[1]) / n).string(), limits, d) && all;
    }
    return all ? 0 : 1;
}
