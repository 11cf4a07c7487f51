/*
 * Picks the lobby name and keeps the online win total in step with the leaderboard. A win is first
 * stored as a pending count with a flag, so it outlasts the run. A later trySubmitJmlMenang() adds
 * the pending wins to the score and clears both. With GPGAvailable off, the name comes from the
 * offline store and no win is counted or submitted.
 */
#include "game/CustomVar.h"

#include <cstdio>

#include "game/GlobalVar.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"

const char* CustomVar::VAR_GPLAY_LEADERBOARD_ID = "tabula_leaderboard_online_wins";

bool CustomVar::isLoggedInGPlay() { return loggedInGPlay; }

std::string CustomVar::getGPlayUsername() {
    if (!GPGAvailable) return getSavedOfflineName();
    eng::Store& store = eng::sharedStore();
    std::string name = GlobalVar::jniGPGGetPlayerName();
    if (!name.empty()) {
        loggedInGPlay = true;
        // Writes only when the stored name differs.
        if (store.getString(VAR_GPLAY_USERNAME, "your_username", rules::kMaxSavedNameBytes) != name)
            store.setString(VAR_GPLAY_USERNAME, name);
        return name;
    }
    char candidate[16];
    std::snprintf(candidate, sizeof candidate, "p%d", eng::randomInt(100000, 999999));
    std::string value = store.getString(VAR_GPLAY_USERNAME, candidate, rules::kMaxSavedNameBytes);
    // Getting the candidate back means no other name was stored, so it is saved now; later calls
    // then return this name instead of a fresh random one.
    if (value == candidate) store.setString(VAR_GPLAY_USERNAME, value);
    return value;
}

bool CustomVar::isNeedSubmitJmlMenang() { return eng::sharedStore().getBool(VAR_NEED_SUBMIT, false); }
void CustomVar::setNeedSubmitJmlMenang(bool need) { eng::sharedStore().setBool(VAR_NEED_SUBMIT, need); }
int CustomVar::loadTempJmlMenang() { return eng::sharedStore().getInt(VAR_TEMP_JML_MENANG, 0); }
void CustomVar::saveTempJmlMenang(int n) { eng::sharedStore().setInt(VAR_TEMP_JML_MENANG, n); }

bool CustomVar::trySubmitJmlMenang() {
    if (!GPGAvailable) return true;
    const char* board = VAR_GPLAY_LEADERBOARD_ID;
    // A total above 0 from earlier in this run is enough to go on, even while the score is not
    // loaded.
    if (!(GlobalVar::jniGPGIsScoreLoaded(board) || jmlMenang > 0)) {
        if (!GlobalVar::jniIsGPGSignedIn()) eng::log("GPG not connected");
        eng::log("GPG - score not loaded. listening...");
        return false;
    }
    int s = GlobalVar::jniGPGGetScore(board);
    // A score of 0 leaves the total held in memory as it is.
    if (s != 0) jmlMenang = s;
    eng::log("GPG - score loaded: %d - score: %d", jmlMenang, s);
    if (isNeedSubmitJmlMenang()) {
        tempJmlMenang = loadTempJmlMenang();
        eng::log("GPG - need submit addition: %d", tempJmlMenang);
        // With a score of 12 and 3 pending wins, 15 is submitted and the pending count returns to
        // 0, so the same wins are not added again.
        jmlMenang += tempJmlMenang;
        GlobalVar::jniGPGSubmitScore(jmlMenang, board);
        eng::log("GPG - after submit");
        tempJmlMenang = 0;
        saveTempJmlMenang(0);
        setNeedSubmitJmlMenang(false);
    }
    return true;
}

void CustomVar::countOnlineWin() {
    if (!GPGAvailable) return;
    // Counts on from the stored value, not the one in memory, so wins left by an earlier run stay
    // included: 2 stored becomes 3.
    int n = loadTempJmlMenang() + 1;
    tempJmlMenang = n;
    saveTempJmlMenang(n);
    setNeedSubmitJmlMenang(true);
    eng::log("GPG - Menang, need to submit addition score: %d", n);
}
