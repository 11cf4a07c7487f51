/*
 * Turns a saved game into a list of keyed values and back. One traversal, forEachField, serves
 * both directions, so names, seat types, pawns, die and current seat cannot differ in key or order
 * between writing and reading. The rolls travel apart from it, packed as letters into numbered
 * parts. Reading is strict about the match and lenient about the rolls: a bad field refuses the
 * save, a bad roll record is merely dropped.
 */
#include "game/rules/SavedGame.h"

#include <algorithm>
#include <cstdio>

namespace rules {
namespace {

// Visits every stored field of the save with its key, in the order of writing.
template <class Game, class Visit>
void forEachField(Game& g, Visit visit) {
    // Game is const when writing and mutable when reading, so visit either copies a field out or
    // fills it in place. A field added here is therefore both written and required on reading.
    for (int s = 0; s < board::kSeats; ++s) {
        visit(savedKey(kSavePlayerName, s), g.names[s]);
        visit(savedKey(kSaveTypePlayer, s), g.match.seatTypes[s]);
        for (int k = 0; k < board::kPawns; ++k) {
            auto& p = g.match.players[s][k];
            visit(savedKey(kSaveOnFinish, s, k), p.onFinish);
            visit(savedKey(kSaveFinished, s, k), p.finished);
            visit(savedKey(kSavePos, s, k), p.pos);
        }
    }
    visit(std::string(kSaveStep), g.match.step);
    visit(std::string(kSaveCurrentPlayer), g.match.currentPlayer);
}

// One letter per roll: 'a' + 6 * seat + value - 1, so "a" is seat 0 rolling 1 and "x" seat 3 rolling 6.
char rollLetter(const Roll& r) { return static_cast<char>('a' + 6 * r.seat + r.value - 1); }

// Undoes rollLetter: 'p' is 15 letters after 'a', so 15 / 6 gives seat 2 and 15 % 6 + 1 gives
// value 4.
std::optional<Roll> letterRoll(char c) {
    if (c < 'a' || c > 'x') return std::nullopt;
    return Roll{(c - 'a') / 6, (c - 'a') % 6 + 1};
}

// Rounds up: 0 rolls need no part, 256 need one, 257 need two.
size_t rollParts(size_t rolls) { return (rolls + kRollsPerKey - 1) / kRollsPerKey; }

// The record as stored, or why it cannot be read. No count at all is a save from before rolls
// were kept: an empty record.
std::optional<RollRecord> readRolls(const SavedLookup& lookup, std::string& why) {
    RollRecord record;
    const std::optional<SavedValue> count = lookup(kSaveRolls, SavedValue(0), 0);
    // A count of another type is treated like a missing one, and why stays empty.
    if (!count || !std::holds_alternative<int>(*count)) return record;
    const int n = std::get<int>(*count);
    // Checked before the loop, so a damaged count can neither turn into a huge size_t nor cause
    // endless lookups.
    if (n < 0 || n > kMaxRecordedRolls) {
        why = "roll count " + std::to_string(n) + " out of range";
        return std::nullopt;
    }
    for (size_t part = 0; part < rollParts(static_cast<size_t>(n)); ++part) {
        const std::string key = savedKey(kSaveRollsPart, static_cast<int>(part));
        const std::optional<SavedValue> v = lookup(key, SavedValue(std::string()), kRollsPerKey);
        const std::string* text = v ? std::get_if<std::string>(&*v) : nullptr;
        // Every part but the last must be full: 600 rolls are read as 256, 256 and 88 letters.
        const size_t expected = std::min(kRollsPerKey, static_cast<size_t>(n) - part * kRollsPerKey);
        if (!text || text->size() != expected) {
            why = "key \"" + key + "\" missing or of the wrong length";
            return std::nullopt;
        }
        for (char c : *text) {
            const std::optional<Roll> r = letterRoll(c);
            if (!r) {
                why = "key \"" + key + "\" holds no roll";
                return std::nullopt;
            }
            record.rolls.push_back(*r);
        }
    }
    return record;
}

}  // namespace

std::string savedKey(const char* prefix, int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", n);
    return std::string(prefix ? prefix : "") + buf;
}

std::string savedKey(const char* prefix, int a, int b) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d_%d", a, b);
    return std::string(prefix ? prefix : "") + buf;
}

const char* savedGameError(const SavedGame& game) {
    for (const std::string& name : game.names) {
        if (name.size() > kMaxSavedNameBytes) return "seat name too long";
    }
    return matchError(game.match);
}

std::vector<SavedEntry> savedGameEntries(const SavedGame& game) {
    std::vector<SavedEntry> out;
    forEachField(game, [&out](std::string key, const auto& field) { out.push_back({std::move(key), field}); });
    const std::vector<Roll>& rolls = game.rolls.rolls;
    out.push_back({kSaveRolls, static_cast<int>(rolls.size())});
    for (size_t part = 0; part < rollParts(rolls.size()); ++part) {
        std::string letters;
        for (size_t i = part * kRollsPerKey; i < std::min(rolls.size(), (part + 1) * kRollsPerKey); ++i)
            letters += rollLetter(rolls[i]);
        out.push_back({savedKey(kSaveRollsPart, static_cast<int>(part)), std::move(letters)});
    }
    // Added last, so a store that writes in this order sets the mark after everything it stands
    // for.
    out.push_back({kSaveExist, true});
    return out;
}

SavedGameRead readSavedGame(const SavedLookup& lookup) {
    SavedGameRead result;
    SavedGame game;
    forEachField(game, [&](std::string key, auto& field) {
        // The traversal cannot be stopped from here, so later visits do nothing and the first
        // missing key is the one reported.
        if (!result.missingKey.empty()) return;
        using Field = std::decay_t<decltype(field)>;
        // The field's default value tells lookup which type is wanted; the byte limit matters for
        // the names alone.
        const std::optional<SavedValue> v = lookup(key, SavedValue(field), kMaxSavedNameBytes);
        if (v && std::holds_alternative<Field>(*v)) field = std::get<Field>(*v);
        else result.missingKey = std::move(key);
    });
    // From here on game is completely filled; before, it could mix stored values with defaults.
    if (!result.missingKey.empty()) return result;
    result.unsound = savedGameError(game);
    if (result.unsound) return result;
    // Rolls come after the match is accepted, because rollRecordError compares them with its seats
    // and die. Either failure leaves game.rolls empty and gives the reason in rollsDropped.
    if (std::optional<RollRecord> rolls = readRolls(lookup, result.rollsDropped)) {
        if (const char* why = rollRecordError(*rolls, game.match)) result.rollsDropped = why;
        else game.rolls = std::move(*rolls);
    }
    result.game = std::move(game);
    return result;
}

}  // namespace rules
