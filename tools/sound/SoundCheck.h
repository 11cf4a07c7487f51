#pragma once
// The level rules for the game's sounds: each sound belongs to a family with a loudness target
// and a peak ceiling, read from tools/sound/levels.txt.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/sound/Levels.h"

namespace sound {

struct Family {
    std::string name;
    double loudness = -20;  // LUFS target
    double ceiling = -6;    // highest peak allowed, dBFS
    bool loop = false;      // played looping: its seam is checked, its tail may be quiet
};

struct LevelTable {
    std::map<std::string, Family> families;
    std::map<std::string, std::string> familyOf;  // sound name (as the manifest) -> family
};

/// Parses "family <name> <LUFS> <ceiling dBFS> [loop]" and "sound <name> <family>" lines;
/// nullopt with the line's fault in *error.
std::optional<LevelTable> parseLevelTable(const std::string& text, std::string* error);

inline constexpr double kTolerance = 3.0;       // dB either side of the family's target
inline constexpr double kMaxSeamJump = 0.01;    // of full scale, from a loop's end to its start
inline constexpr double kMaxTailSilence = 0.1;  // seconds of silence after a one-shot

struct SoundReport {
    Levels levels;
    double seam = 0;
    double tail = 0;
};
SoundReport examine(const Pcm& pcm);
/// What is wrong with a sound of this family; empty when it meets every rule.
std::vector<std::string> problems(const Family& family, const SoundReport& report);

}  // namespace sound
