#include "game/rules/SavedGame.h"

#include <cstdio>

namespace rules {
namespace {

// Visits every stored field of the save with its key, in the order of writing.
template <class Game, class Visit>
void forEachField(Game& g, Visit visit) {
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
    out.push_back({kSaveExist, true});
    return out;
}

SavedGameRead readSavedGame(const SavedLookup& lookup) {
    SavedGameRead result;
    SavedGame game;
    forEachField(game, [&](std::string key, auto& field) {
        if (!result.missingKey.empty()) return;
        using Field = std::decay_t<decltype(field)>;
        const std::optional<SavedValue> v = lookup(key, SavedValue(field));
        if (v && std::holds_alternative<Field>(*v)) field = std::get<Field>(*v);
        else result.missingKey = std::move(key);
    });
    if (!result.missingKey.empty()) return result;
    result.unsound = savedGameError(game);
    if (!result.unsound) result.game = std::move(game);
    return result;
}

}  // namespace rules
