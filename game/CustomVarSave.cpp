// The saved game, the seat names and the offline name in the persistent store.
#include <cstdio>
#include <optional>

#include "game/CustomVar.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/rules/Match.h"

namespace {

// Names are entered with at most 8 characters; 64 bytes leaves room for any UTF-8 text of that
// length and keeps a damaged store from handing a label megabytes.
constexpr size_t kMaxNameBytes = 64;

constexpr int kSeats = 4;
constexpr int kPawns = 4;

// A save as read from the store, before it is allowed into the mirror.
struct SaveImage {
    std::string names[kSeats];
    rules::Match match;
};

SaveImage mirrorImage() {
    SaveImage img;
    for (int s = 0; s < kSeats; ++s) {
        img.names[s] = CustomVar::sv_playerName[s];
        img.match.seatTypes[s] = CustomVar::sv_typePlayer[s];
        for (int k = 0; k < kPawns; ++k) {
            img.match.players[s][k] = {CustomVar::sv_pos[s][k], CustomVar::sv_onFinish[s][k],
                                       CustomVar::sv_finished[s][k]};
        }
    }
    img.match.step = CustomVar::sv_step;
    img.match.currentPlayer = CustomVar::sv_currentPlayer;
    return img;
}

void setMirror(const SaveImage& img) {
    for (int s = 0; s < kSeats; ++s) {
        CustomVar::sv_playerName[s] = img.names[s];
        CustomVar::sv_typePlayer[s] = img.match.seatTypes[s];
        for (int k = 0; k < kPawns; ++k) {
            const rules::Pawn& p = img.match.players[s][k];
            CustomVar::sv_pos[s][k] = p.pos;
            CustomVar::sv_onFinish[s][k] = p.onFinish;
            CustomVar::sv_finished[s][k] = p.finished;
        }
    }
    CustomVar::sv_step = img.match.step;
    CustomVar::sv_currentPlayer = img.match.currentPlayer;
}

const char* imageError(const SaveImage& img) {
    for (const std::string& name : img.names) {
        if (name.size() > kMaxNameBytes) return "seat name too long";
    }
    return rules::matchError(img.match);
}

// Reads every key in the order of writing; the first missing or mistyped key rejects the save.
class SaveReader {
public:
    explicit SaveReader(eng::Store& store) : store_(store) {}
    const std::string& missing() const { return missing_; }

    void read(const std::string& key, std::string& out) { take(key, store_.findString(key), out); }
    void read(const std::string& key, int& out) { take(key, store_.findInt(key), out); }
    void read(const std::string& key, bool& out) { take(key, store_.findBool(key), out); }

private:
    template <class T>
    void take(const std::string& key, const std::optional<T>& v, T& out) {
        if (!missing_.empty()) return;
        if (v) out = *v;
        else missing_ = key;
    }
    eng::Store& store_;
    std::string missing_;
};

}  // namespace

std::string CustomVar::getSI(const char* prefix, int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", n);
    return std::string(prefix ? prefix : "") + buf;
}

std::string CustomVar::getSI(const char* prefix, int a, int b) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d_%d", a, b);
    return std::string(prefix ? prefix : "") + buf;
}

bool CustomVar::isSavedGameExist() { return eng::sharedStore().getBool(VAR_SAVE_EXIST, false); }

bool CustomVar::loadGame() {
    if (!isSavedGameExist()) return false;
    SaveReader in(eng::sharedStore());
    SaveImage img;
    for (int s = 0; s < kSeats; ++s) {
        in.read(getSI(VAR_SAVE_PLAYER_NAME, s), img.names[s]);
        in.read(getSI(VAR_SAVE_TYPE_PLAYER, s), img.match.seatTypes[s]);
        for (int k = 0; k < kPawns; ++k) {
            rules::Pawn& p = img.match.players[s][k];
            in.read(getSI(VAR_SAVE_ON_FINISH, s, k), p.onFinish);
            in.read(getSI(VAR_SAVE_FINISHED, s, k), p.finished);
            in.read(getSI(VAR_SAVE_POS, s, k), p.pos);
        }
    }
    in.read(VAR_SAVE_STEP, img.match.step);
    in.read(VAR_SAVE_CURRENT_PLAYER, img.match.currentPlayer);
    if (!in.missing().empty()) {
        eng::log("SaveGame: saved game rejected: key \"%s\" missing or of the wrong type", in.missing().c_str());
        return false;
    }
    if (const char* why = imageError(img)) {
        eng::log("SaveGame: saved game rejected: %s", why);
        return false;
    }
    setMirror(img);
    return true;
}

bool CustomVar::saveGame() {
    const SaveImage img = mirrorImage();
    // A save that could never be loaded would only replace a good one.
    if (const char* why = imageError(img)) {
        eng::log("SaveGame: not saved, the match is unsound: %s", why);
        return false;
    }
    eng::Store& store = eng::sharedStore();
    eng::StoreBatch batch(store);
    bool ok = batch.ok();
    for (int s = 0; s < kSeats && ok; ++s) {
        ok = store.setString(getSI(VAR_SAVE_PLAYER_NAME, s), sv_playerName[s]) &&
             store.setInt(getSI(VAR_SAVE_TYPE_PLAYER, s), sv_typePlayer[s]);
        for (int k = 0; k < kPawns && ok; ++k) {
            ok = store.setBool(getSI(VAR_SAVE_ON_FINISH, s, k), sv_onFinish[s][k]) &&
                 store.setBool(getSI(VAR_SAVE_FINISHED, s, k), sv_finished[s][k]) &&
                 store.setInt(getSI(VAR_SAVE_POS, s, k), sv_pos[s][k]);
        }
    }
    ok = ok && store.setInt(VAR_SAVE_STEP, sv_step) && store.setInt(VAR_SAVE_CURRENT_PLAYER, sv_currentPlayer) &&
         store.setBool(VAR_SAVE_EXIST, true) && batch.commit();
    if (!ok) eng::log("SaveGame: the game could not be saved; the previous save is kept");
    return ok;
}

void CustomVar::loadPlayerName() {
    eng::Store& store = eng::sharedStore();
    for (int s = 0; s < kSeats; ++s) {
        const std::string fallback = getSI("Player_", s + 1);
        std::string name = store.getString(getSI(VAR_PLAYER_NAME, s + 1), fallback);
        if (name.size() > kMaxNameBytes) {
            eng::log("SaveGame: stored name of seat %d too long, using %s", s, fallback.c_str());
            name = fallback;
        }
        playerName[s] = name;
    }
}

void CustomVar::savePlayerName() {
    eng::Store& store = eng::sharedStore();
    eng::StoreBatch batch(store);
    bool ok = batch.ok();
    for (int s = 0; s < kSeats && ok; ++s) ok = store.setString(getSI(VAR_PLAYER_NAME, s + 1), playerName[s]);
    if (!(ok && batch.commit())) eng::log("SaveGame: the seat names could not be stored");
}

bool CustomVar::hasSavedOfflineName() { return eng::sharedStore().getBool(VAR_HAS_SAVED_OFFLINE_NAME, false); }

std::string CustomVar::getSavedOfflineName() {
    return eng::sharedStore().getString(VAR_SAVED_OFFLINE_NAME, "your_name");
}

void CustomVar::saveOfflineName(const std::string& name) {
    eng::Store& store = eng::sharedStore();
    eng::StoreBatch batch(store);
    const bool ok = batch.ok() && store.setString(VAR_SAVED_OFFLINE_NAME, name) &&
                    store.setBool(VAR_HAS_SAVED_OFFLINE_NAME, true) && batch.commit();
    if (!ok) eng::log("SaveGame: the offline name could not be stored");
}
