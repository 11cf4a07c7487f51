// The saved game, the seat names and the offline name in the persistent store. What the keys of
// a save are and when one is sound is the rules' (game/rules/SavedGame.h); this file moves it
// between the sv_ mirror and the store.
#include <optional>
#include <variant>

#include "game/CustomVar.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/rules/SavedGame.h"

namespace {

constexpr int kSeats = 4;

static_assert(rules::kRollsPerKey <= eng::Store::kMaxStringBytes, "a part of the roll record must fit a stored string");

// The store's value of key when it has the type of `like`.
std::optional<rules::SavedValue> find(eng::Store& store, const std::string& key, const rules::SavedValue& like,
                                      size_t maxBytes) {
    if (std::holds_alternative<bool>(like)) {
        if (auto v = store.findBool(key)) return *v;
    } else if (std::holds_alternative<int>(like)) {
        if (auto v = store.findInt(key)) return *v;
    } else if (auto v = store.findString(key, maxBytes)) {
        return *v;
    }
    // A lookup that finds nothing in any of the three branches falls through to here, so the
    // reader sees one kind of miss. The tests are on v and not on *v, so a stored false or 0 still
    // counts as found.
    return std::nullopt;
}

// Returns whether the store took the entry. The last line relies on string being the only
// alternative left after bool and int; with a further type in SavedValue, std::get would throw
// there.
bool put(eng::Store& store, const rules::SavedEntry& e) {
    if (const bool* b = std::get_if<bool>(&e.value)) return store.setBool(e.key, *b);
    if (const int* i = std::get_if<int>(&e.value)) return store.setInt(e.key, *i);
    return store.setString(e.key, std::get<std::string>(e.value));
}

}  // namespace

// Copies the sv_ mirror into one value without judging it; saveGame() does the check.
// setSavedGame() is its inverse, so a field added here has to be added there too, or it is lost on
// loading.
rules::SavedGame MatchSetup::savedGame() const {
    rules::SavedGame g;
    for (int s = 0; s < kSeats; ++s) {
        g.names[s] = sv_playerName[s];
        g.match.seatTypes[s] = sv_typePlayer[s];
        for (int k = 0; k < 4; ++k) g.match.players[s][k] = {sv_pos[s][k], sv_onFinish[s][k], sv_finished[s][k]};
    }
    g.match.step = sv_step;
    g.match.currentPlayer = sv_currentPlayer;
    g.rolls = sv_rolls;
    return g;
}

// Overwrites every sv_ field that savedGame() reads, with no checks of its own. loadGame() calls
// it only once the whole save has been read and accepted.
void MatchSetup::setSavedGame(const rules::SavedGame& g) {
    for (int s = 0; s < kSeats; ++s) {
        sv_playerName[s] = g.names[s];
        sv_typePlayer[s] = g.match.seatTypes[s];
        for (int k = 0; k < 4; ++k) {
            const rules::Pawn& p = g.match.players[s][k];
            sv_pos[s][k] = p.pos;
            sv_onFinish[s][k] = p.onFinish;
            sv_finished[s][k] = p.finished;
        }
    }
    sv_step = g.match.step;
    sv_currentPlayer = g.match.currentPlayer;
    sv_rolls = g.rolls;
}

std::string CustomVar::getSI(const char* prefix, int n) { return rules::savedKey(prefix, n); }

std::string CustomVar::getSI(const char* prefix, int a, int b) { return rules::savedKey(prefix, a, b); }

// Reads the flag alone, so true does not prove that the save will load; that takes loadGame().
bool CustomVar::isSavedGameExist() { return eng::sharedStore().getBool(VAR_SAVE_EXIST, false); }

// The setup is touched only after the last rejection, so a false return leaves the current sv_
// values as they were.
bool CustomVar::loadGame() {
    if (!isSavedGameExist()) return false;
    eng::Store& store = eng::sharedStore();
    const rules::SavedGameRead read = rules::readSavedGame(
        [&store](const std::string& key, const rules::SavedValue& like, size_t maxBytes) {
            return find(store, key, like, maxBytes);
        });
    if (!read.missingKey.empty()) {
        eng::log("SaveGame: saved game rejected: key \"%s\" missing, of the wrong type or out of range",
                 read.missingKey.c_str());
        return false;
    }
    if (!read.game) {
        eng::log("SaveGame: saved game rejected: %s", read.unsound);
        return false;
    }
    // Unlike the two cases above, this one is not a failure: the position is restored and true is
    // returned.
    if (!read.rollsDropped.empty())
        eng::log("SaveGame: roll record dropped, the game loads without it: %s", read.rollsDropped.c_str());
    setup.setSavedGame(*read.game);
    return true;
}

bool CustomVar::saveGame() {
    // One snapshot is both checked and written, so what reaches the store is exactly what passed.
    const rules::SavedGame game = setup.savedGame();
    // A save that could never be loaded would only replace a good one.
    if (const char* why = rules::savedGameError(game)) {
        eng::log("SaveGame: not saved, the match is unsound: %s", why);
        return false;
    }
    eng::Store& store = eng::sharedStore();
    eng::StoreBatch batch(store);
    bool ok = batch.ok();
    // After the first failed put, the && skips the remaining writes and the commit, so a save is
    // committed complete or not at all.
    for (const rules::SavedEntry& e : rules::savedGameEntries(game)) ok = ok && put(store, e);
    ok = ok && batch.commit();
    if (!ok) eng::log("SaveGame: the game could not be saved; the previous save is kept");
    return ok;
}

void CustomVar::loadPlayerName() {
    eng::Store& store = eng::sharedStore();
    // Seats count from 0 here but from 1 in the keys: seat 0 is read under number 1, and its
    // default name is built with 1 as well.
    for (int s = 0; s < kSeats; ++s) {
        playerName[s] =
            store.getString(getSI(VAR_PLAYER_NAME, s + 1), getSI("Player_", s + 1), rules::kMaxSavedNameBytes);
    }
}

void CustomVar::savePlayerName() {
    eng::Store& store = eng::sharedStore();
    eng::StoreBatch batch(store);
    bool ok = batch.ok();
    // The loop stops at the first name that fails, and the commit is then skipped. The caller gets
    // no result; a failure shows only in the log.
    for (int s = 0; s < kSeats && ok; ++s) ok = store.setString(getSI(VAR_PLAYER_NAME, s + 1), playerName[s]);
    if (!(ok && batch.commit())) eng::log("SaveGame: the seat names could not be stored");
}

bool CustomVar::hasSavedOfflineName() { return eng::sharedStore().getBool(VAR_HAS_SAVED_OFFLINE_NAME, false); }

std::string CustomVar::getSavedOfflineName() {
    return eng::sharedStore().getString(VAR_SAVED_OFFLINE_NAME, "your_name", rules::kMaxSavedNameBytes);
}

void CustomVar::saveOfflineName(const std::string& name) {
    eng::Store& store = eng::sharedStore();
    eng::StoreBatch batch(store);
    // The name and its flag share one batch, and the commit is reached only if both were accepted.
    // hasSavedOfflineName() therefore does not turn true through a call whose name was refused.
    const bool ok = batch.ok() && store.setString(VAR_SAVED_OFFLINE_NAME, name) &&
                    store.setBool(VAR_HAS_SAVED_OFFLINE_NAME, true) && batch.commit();
    if (!ok) eng::log("SaveGame: the offline name could not be stored");
}
