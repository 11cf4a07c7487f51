#pragma once
// The keys of the saved game in the store: prefixes, and the indexed keys built from them.
#include <cstddef>
#include <string>

namespace rules {

// Key prefixes; indexed keys are built by savedKey.
inline constexpr const char* kSaveExist = "save_exist";
inline constexpr const char* kSavePlayerName = "save_player_name_";  // + seat
inline constexpr const char* kSaveTypePlayer = "save_type_player_";  // + seat
inline constexpr const char* kSaveOnFinish = "save_on_finish_";      // + seat_pawn
inline constexpr const char* kSaveFinished = "save_finished_";       // + seat_pawn
inline constexpr const char* kSavePos = "save_pos_";                 // + seat_pawn
inline constexpr const char* kSaveStep = "save_step";
inline constexpr const char* kSaveCurrentPlayer = "save_current_player";
inline constexpr const char* kSaveRolls = "save_rolls";         // how many rolls the record holds
inline constexpr const char* kSaveRollsPart = "save_rolls_";    // + part number, kRollsPerKey rolls each

/// Longest seat name a save or the name keys may hold: names are entered with at most 8
/// characters, so anything longer than this is damage, not a name.
inline constexpr size_t kMaxSavedNameBytes = 64;

/// Rolls per stored part of the roll record, one letter each: as long as a stored string may be.
inline constexpr size_t kRollsPerKey = 256;

/// prefix followed by n in decimal.
std::string savedKey(const char* prefix, int n);
/// prefix, a, "_", b.
std::string savedKey(const char* prefix, int a, int b);

}  // namespace rules
