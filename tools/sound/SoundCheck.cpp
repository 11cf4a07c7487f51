/*
 * Parses the level table and judges measured sounds against it. The table is built line by line
 * and the first bad line rejects it whole, whereas judging a sound gathers its faults as printable
 * texts. Measuring is kept apart from judging, so the numbers can be reported even for a sound
 * that passes.
 */
#include "tools/sound/SoundCheck.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace sound {

std::optional<LevelTable> parseLevelTable(const std::string& text, std::string* error) {
    LevelTable table;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names the line being parsed, counting from 1
    // with blank and comment lines included.
    auto fault = [&](const char* why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "family") {
            Family f;
            std::string flag;
            if (!(words >> f.name >> f.loudness >> f.ceiling)) return fault("expected: family <name> <LUFS> <ceiling>");
            if (words >> flag) {
                if (flag != "loop") return fault("the only flag is \"loop\"");
                f.loop = true;
            }
            // A repeated family name replaces the earlier entry, and sounds already assigned to it
            // follow, since they store only the name.
            table.families[f.name] = f;
        } else if (kind == "sound") {
            std::string name, family, extra;
            if (!(words >> name >> family) || (words >> extra)) return fault("expected: sound <name> <family>");
            // Families must come before their sounds. This also guarantees that every family named
            // in familyOf exists in families, which lets callers look it up without a check.
            if (!table.families.count(family)) return fault("family not declared above");
            // emplace keeps the first entry and reports false for a second one.
            if (!table.familyOf.emplace(name, family).second) return fault("sound listed twice");
        } else {
            return fault("a line starts with family, sound or #");
        }
    }
    return table;
}

// The values fill SoundReport in field order; seam and tail are both doubles, so swapping them
// would still compile.
SoundReport examine(const Pcm& pcm) { return {measure(pcm), seamJump(pcm), trailingSilence(pcm)}; }

std::vector<std::string> problems(const Family& family, const SoundReport& r) {
    std::vector<std::string> out;
    char text[160];
    // Silence ends the judging here, so it is reported as a single fault.
    if (r.levels.loudness == kSilent) {
        out.push_back("silent");
        return out;
    }
    if (r.levels.clipped > 0) {
        std::snprintf(text, sizeof text, "%zu samples at full scale", r.levels.clipped);
        out.push_back(text);
    }
    if (toDb(r.levels.peak) > family.ceiling) {
        std::snprintf(text, sizeof text, "peak %.1f dBFS above the family's ceiling %.1f", toDb(r.levels.peak),
                      family.ceiling);
        out.push_back(text);
    }
    // The limit itself passes: with a target of -20, -23.0 is accepted and -23.1 is reported.
    if (std::fabs(r.levels.loudness - family.loudness) > kTolerance) {
        std::snprintf(text, sizeof text, "loudness %.1f LUFS, more than %.0f dB from the family's %.1f",
                      r.levels.loudness, kTolerance, family.loudness);
        out.push_back(text);
    }
    if (family.loop && r.seam > kMaxSeamJump) {
        std::snprintf(text, sizeof text, "loop seam jumps %.3f of full scale", r.seam);
        out.push_back(text);
    }
    // One-shots only, as the seam rule is for loops only; a sound never gets both faults.
    if (!family.loop && r.tail > kMaxTailSilence) {
        std::snprintf(text, sizeof text, "%.2f s of silence at the end", r.tail);
        out.push_back(text);
    }
    return out;
}

}  // namespace sound
