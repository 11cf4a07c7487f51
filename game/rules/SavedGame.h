#pragma once
// The one saved offline match as stored keys: which key holds what, in the order of writing,
// and the way back from stored values to a match, refusing anything play could not reach.
// Pure: the store itself is the caller's.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/rules/Match.h"
#include "game/rules/Rolls.h"
#include "game/rules/SaveKeys.h"

namespace rules {

/// What one save slot holds: the seat names, the match and the rolls that led to it.
struct SavedGame {
    std::array<std::string, board::kSeats> names;
    Match match;
    RollRecord rolls;
    bool operator==(const SavedGame&) const = default;
};

using SavedValue = std::variant<bool, int, std::string>;
struct SavedEntry {
    std::string key;
    SavedValue value;
    bool operator==(const SavedEntry&) const = default;
};

/// Null when the save can be written and played back, else a short reason for the log. The roll
/// record is not asked: one that does not fit is left out when the save is read.
const char* savedGameError(const SavedGame& game);

/// Every entry of the save in the order of writing: per seat the name, the type and per pawn the
/// home-column flag, the finished flag and the position; then the die and the seat to move; then
/// the number of recorded rolls and the rolls, kRollsPerKey letters per key; last
/// "save_exist" = true. 60 entries and one more per started kRollsPerKey rolls.
std::vector<SavedEntry> savedGameEntries(const SavedGame& game);

/// The stored value of key when it has the type of `like` (a string of at most maxBytes), else nothing.
using SavedLookup =
    std::function<std::optional<SavedValue>(const std::string& key, const SavedValue& like, size_t maxBytes)>;

struct SavedGameRead {
    std::optional<SavedGame> game;  // set when the save is whole and sound
    std::string missingKey;         // the first key missing or of another type
    const char* unsound = nullptr;  // why a whole save was refused
    std::string rollsDropped;       // why a damaged roll record was left out of a sound save
};

/// Reads the keys in the order of writing ("save_exist" is not read); the first missing or mistyped
/// key, or a match play could not reach, refuses the save. The roll record only adds to it: a save
/// without one (written before rolls were kept) reads with an empty record, and a damaged one is
/// left out, with the reason in rollsDropped, while the match still loads.
SavedGameRead readSavedGame(const SavedLookup& lookup);

}  // namespace rules
