// The saved game and the names in the store: round trip, all-or-nothing writes, and saves that
// are cut off or damaged being refused without touching the mirror; the roll record kept with it,
// missing in older stores and dropped alone when damaged.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "game/CustomVar.h"
#include "engine/Store.h"
#include "tests/platform/LogCapture.h"
#include "tests/store/PowerCutVfs.h"
#include "tests/store/RawStore.h"

namespace {

// A copy of the sv_ mirror that can be compared and written back.
struct Mirror {
    // These fields are indexed by seat, then by pawn. They are plain copies, so a test can change
    // one without touching the live mirror.
    std::string names[4];
    int types[4] = {};
    bool onFinish[4][4] = {};
    bool finished[4][4] = {};
    int pos[4][4] = {};
    // These two initial values are also what defaults() relies on, as it sets the types and
    // positions and leaves the die at 1 and seat 0 to move.
    int step = 1, current = 0;
    rules::RollRecord rolls;

    // Takes a snapshot of the static sv_ variables, so that a test can tell afterwards whether
    // loadGame changed them.
    static Mirror read() {
        Mirror m;
        for (int s = 0; s < 4; ++s) {
            m.names[s] = CustomVar::sv_playerName[s];
            m.types[s] = CustomVar::sv_typePlayer[s];
            for (int k = 0; k < 4; ++k) {
                m.onFinish[s][k] = CustomVar::sv_onFinish[s][k];
                m.finished[s][k] = CustomVar::sv_finished[s][k];
                m.pos[s][k] = CustomVar::sv_pos[s][k];
            }
        }
        m.step = CustomVar::sv_step;
        m.current = CustomVar::sv_currentPlayer;
        m.rolls = CustomVar::sv_rolls;
        return m;
    }
    // Changes the static variables and nothing in the store. A test calls CustomVar::saveGame
    // after it to store the values, or loadGame to see them replaced.
    void write() const {
        for (int s = 0; s < 4; ++s) {
            CustomVar::sv_playerName[s] = names[s];
            CustomVar::sv_typePlayer[s] = types[s];
            for (int k = 0; k < 4; ++k) {
                CustomVar::sv_onFinish[s][k] = onFinish[s][k];
                CustomVar::sv_finished[s][k] = finished[s][k];
                CustomVar::sv_pos[s][k] = pos[s][k];
            }
        }
        CustomVar::sv_step = step;
        CustomVar::sv_currentPlayer = current;
        CustomVar::sv_rolls = rolls;
    }
    // Compares the flags and positions of empty seats too, so a load that fills those differently
    // counts as a difference.
    bool operator==(const Mirror& o) const {
        for (int s = 0; s < 4; ++s) {
            if (names[s] != o.names[s] || types[s] != o.types[s]) return false;
            for (int k = 0; k < 4; ++k) {
                if (onFinish[s][k] != o.onFinish[s][k] || finished[s][k] != o.finished[s][k] || pos[s][k] != o.pos[s][k])
                    return false;
            }
        }
        return step == o.step && current == o.current && rolls == o.rolls;
    }
};

// A two-seat match in progress: seats 0 and 2, pawns in the yard, on the track (square 52
// included), on the home column (value 0 and cell 3) and finished; seats 1 and 3 stored as the
// scene leaves them.
Mirror midMatch() {
    Mirror m;
    // The third name ends in a two-byte UTF-8 character, which shows that names come back byte for
    // byte and are not cut at a non-ASCII character.
    const std::string names[4] = {"Ana", "", "Budi\xC3\xA9", ""};
    const int types[4] = {1, 0, 2, 0};
    for (int s = 0; s < 4; ++s) {
        m.names[s] = names[s];
        m.types[s] = types[s];
        // A pawn in the yard is -1. Empty seats hold 0 instead, which would be a track position on
        // a seat in play.
        for (int k = 0; k < 4; ++k) m.pos[s][k] = types[s] ? -1 : 0;
    }
    m.pos[0][1] = 33;
    // With onFinish set, 0 is a cell of the home column. Without it, as for pawn 0 of seat 2
    // below, 0 is a track square, so the position means nothing until the flag is known.
    m.pos[0][2] = 0, m.onFinish[0][2] = true;
    // A finished pawn needs three things to agree: position 7, onFinish and finished.
    // CorruptValuesAreRejected breaks this agreement one flag at a time.
    m.pos[0][3] = 7, m.onFinish[0][3] = true, m.finished[0][3] = true;
    m.pos[2][0] = 0;
    m.pos[2][1] = 3, m.onFinish[2][1] = true;
    // The die and the seat to move match the last entry of the roll record, seat 2 with a 6. A
    // record that ends in a different roll from the saved die is dropped on loading, so change
    // them together.
    m.step = 6;
    m.current = 2;
    m.rolls.rolls = {{0, 6}, {0, 2}, {2, 5}, {2, 6}};
    return m;
}

// The same match some moves on, with every kind of key changed: names, types, flags, positions.
Mirror laterMatch() {
    Mirror m = midMatch();
    m.names[0] = "Cici";
    m.names[2] = "Dodo";
    m.types[0] = 2;
    m.pos[0][0] = 1;
    m.pos[0][1] = 40;
    // The pawn keeps onFinish from midMatch, so this moves it from home cell 0 to home cell 4 and
    // not to track square 4.
    m.pos[0][2] = 4;
    // Position and flag change together, because home cell 7 without the finished flag makes the
    // save unsound.
    m.pos[2][1] = 7, m.finished[2][1] = true;
    m.pos[2][2] = 30;
    m.step = 3;
    m.current = 0;
    m.rolls.rolls.push_back({2, 1});
    // The new last roll is seat 0 with a 3, in step with the die and the current seat set above.
    m.rolls.rolls.push_back({0, 3});
    return m;
}

// The mirror's values when the program starts.
Mirror defaults() {
    // The die, the current seat and the empty roll record come from the initial values in Mirror.
    Mirror m;
    for (int s = 0; s < 4; ++s) {
        m.types[s] = 1;
        for (int k = 0; k < 4; ++k) m.pos[s][k] = -1;
    }
    return m;
}

// Lists the keys that saveGame writes for midMatch. The order matters to the tests that use half
// of the list: the exist flag has to stay last, so that SaveCutOffHalfWayIsRejected can erase up
// to it and keep it.
std::vector<std::string> saveKeys() {
    std::vector<std::string> keys;
    for (int s = 0; s < 4; ++s) {
        keys.push_back(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_NAME, s));
        keys.push_back(CustomVar::getSI(CustomVar::VAR_SAVE_TYPE_PLAYER, s));
        for (int k = 0; k < 4; ++k) {
            keys.push_back(CustomVar::getSI(CustomVar::VAR_SAVE_ON_FINISH, s, k));
            keys.push_back(CustomVar::getSI(CustomVar::VAR_SAVE_FINISHED, s, k));
            keys.push_back(CustomVar::getSI(CustomVar::VAR_SAVE_POS, s, k));
        }
    }
    keys.push_back(CustomVar::VAR_SAVE_STEP);
    keys.push_back(CustomVar::VAR_SAVE_CURRENT_PLAYER);
    keys.push_back(CustomVar::VAR_SAVE_ROLLS);
    // The record is stored in numbered parts. Four rolls fit into part 0, so no further part is
    // listed; a longer record would need more keys here.
    keys.push_back(CustomVar::getSI(CustomVar::VAR_SAVE_ROLLS_PART, 0));  // the few rolls of midMatch
    keys.push_back(CustomVar::VAR_SAVE_EXIST);
    return keys;
}

class Save : public testing::Test {
protected:
    // The mirror and the shared store are static and outlive a test, so both are renewed before
    // it. The in-memory store starts empty.
    void SetUp() override {
        eng::setSharedStore(eng::Store::open(":memory:"));
        defaults().write();
    }
    void TearDown() override {
        defaults().write();
        // Replacing the store also lets go of a database file that a failed assertion left open,
        // as such a test returns before its own clean-up.
        eng::setSharedStore(eng::Store::open(":memory:"));
    }
    // Looks for the text anywhere in a captured line, so the tests do not depend on the full
    // wording.
    bool logged(const std::string& part) {
        for (const std::string& l : log_.lines()) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void clearLog() { log_.clear(); }
    // As a member it is constructed before SetUp runs, so lines logged while the store is opened
    // are captured too.
    testutil::LogCapture log_;
};

}  // namespace

TEST_F(Save, KeysAreBuiltAsStored) {
    EXPECT_EQ(CustomVar::getSI(CustomVar::VAR_SAVE_ON_FINISH, 2, 3), "save_on_finish_2_3");
    EXPECT_EQ(CustomVar::getSI(CustomVar::VAR_PLAYER_NAME, 4), "PLAYER_NAME_4");
    // A seat has a name, a type and three keys for each of four pawns, which makes 14. Four seats
    // give 56, and the five keys after the loop make 61.
    EXPECT_EQ(saveKeys().size(), 61u);
}

TEST_F(Save, FreshInstallHasNoSaveAndDefaultNames) {
    EXPECT_FALSE(CustomVar::isSavedGameExist());
    EXPECT_FALSE(CustomVar::loadGame());
    // A refused load must leave the mirror alone, also when there is nothing to load.
    EXPECT_TRUE(Mirror::read() == defaults());
    CustomVar::loadPlayerName();
    // The default names count from 1 while the seats count from 0, so seat 0 is Player_1.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(CustomVar::playerName[s], "Player_" + std::to_string(s + 1));
    EXPECT_FALSE(CustomVar::hasSavedOfflineName());
    // The getter returns a placeholder when nothing is stored. Code that needs to know the
    // difference has to ask hasSavedOfflineName.
    EXPECT_EQ(CustomVar::getSavedOfflineName(), "your_name");
}

TEST_F(Save, WrittenAndLoadedBackEqual) {
    const Mirror saved = midMatch();
    saved.write();
    ASSERT_TRUE(CustomVar::saveGame());
    // Checks that the list in saveKeys agrees with what saveGame writes; the tests that erase half
    // of the keys depend on it.
    for (const std::string& key : saveKeys()) EXPECT_TRUE(eng::sharedStore().has(key)) << key;
    // Wipes the mirror, so that the equality at the end can come from the store and not from
    // values left in memory.
    defaults().write();
    EXPECT_TRUE(CustomVar::isSavedGameExist());
    ASSERT_TRUE(CustomVar::loadGame());
    EXPECT_TRUE(Mirror::read() == saved);
}

TEST_F(Save, NamesAndOfflineNameRoundTrip) {
    // The empty name has to come back empty and not as the default Player_3, so a stored empty
    // string must differ from a missing key.
    const std::string names[4] = {"Rodo", "Rira", "", "Ruzi\xE2\x9C\x93"};
    for (int s = 0; s < 4; ++s) CustomVar::playerName[s] = names[s];
    CustomVar::savePlayerName();
    // Overwrites the live names, so a load that did nothing would leave x and fail.
    for (auto& n : CustomVar::playerName) n = "x";
    CustomVar::loadPlayerName();
    for (int s = 0; s < 4; ++s) EXPECT_EQ(CustomVar::playerName[s], names[s]) << "seat " << s;
    // The keys of these names count from 1, so seat 0 is under PLAYER_NAME_1. The names inside a
    // saved game count from 0, as in save_player_name_0.
    EXPECT_EQ(eng::sharedStore().getString("PLAYER_NAME_1"), "Rodo");

    CustomVar::saveOfflineName("Kiki");
    EXPECT_TRUE(CustomVar::hasSavedOfflineName());
    EXPECT_EQ(CustomVar::getSavedOfflineName(), "Kiki");
}

TEST_F(Save, SaveCutOffHalfWayIsRejected) {
    // As a writer without a transaction would leave it: the flag and the first half of the keys.
    midMatch().write();
    ASSERT_TRUE(CustomVar::saveGame());
    const std::vector<std::string> keys = saveKeys();
    // With 61 keys this erases numbers 30 to 59. Seats 0 and 1, the name and type of seat 2 and
    // the exist flag at number 60 stay.
    for (size_t i = keys.size() / 2; i + 1 < keys.size(); ++i) eng::sharedStore().erase(keys[i]);
    const Mirror before = defaults();
    before.write();
    // isSavedGameExist answers true although the save cannot be loaded, so callers still have to
    // check the result of loadGame.
    EXPECT_TRUE(CustomVar::isSavedGameExist());
    EXPECT_FALSE(CustomVar::loadGame());
    EXPECT_TRUE(Mirror::read() == before) << "the mirror is left as it was";
    EXPECT_TRUE(logged("saved game rejected")) << "the refusal is logged";
    // Key 30 is save_on_finish_2_0, the first one missing in the order of the list.
    EXPECT_TRUE(logged(keys[keys.size() / 2])) << "the log names the missing key";
}

TEST_F(Save, CorruptValuesAreRejected) {
    struct Case {
        const char* name;
        const char* key;
        int value;  // kText stores a string instead
    };
    // A marker for the table, chosen apart from the real test values, which go down to -2.
    constexpr int kText = -1000;
    // Each row spoils one key of midMatch, and the limit depends on where that pawn stands. Pawn 1
    // of seat 0 is on the track, where 51 is the highest position, so 52 is refused. Pawn 1 of
    // seat 2 is on the home column, which ends at 7, so 8 is refused. Square 25 is refused for
    // seat 2 as its own threshold. Seat 1 is empty and therefore cannot be the one to move.
    const Case cases[] = {
        {"seat type 3", "save_type_player_1", 3},
        {"seat type -1", "save_type_player_0", -1},
        {"track position 52", "save_pos_0_1", 52},
        {"position below the yard", "save_pos_2_2", -2},
        {"home position 8", "save_pos_2_1", 8},
        {"resting on its own threshold", "save_pos_2_0", 25},
        {"die 0", "save_step", 0},
        {"die 7", "save_step", 7},
        {"current seat 4", "save_current_player", 4},
        {"current seat not in play", "save_current_player", 1},
        {"only one seat in play", "save_type_player_2", 0},
        {"a position of the wrong type", "save_pos_0_0", kText},
    };
    for (const Case& c : cases) {
        midMatch().write();
        // Saving again also repairs the key that the previous row spoiled, so the rows do not
        // affect one another.
        ASSERT_TRUE(CustomVar::saveGame()) << c.name;
        // The text consists of digits, yet it must be refused: a value of the wrong type is not
        // converted to a number.
        if (c.value == kText) eng::sharedStore().setString(c.key, "12");
        else eng::sharedStore().setInt(c.key, c.value);
        const Mirror before = defaults();
        before.write();
        // Without this the line logged for the previous row would satisfy the check below.
        clearLog();
        EXPECT_FALSE(CustomVar::loadGame()) << c.name;
        EXPECT_TRUE(Mirror::read() == before) << c.name << ": mirror untouched";
        EXPECT_TRUE(logged("saved game rejected")) << c.name;
    }

    struct FlagCase {
        const char* name;
        const char* key;
        bool value;
    };
    // A pawn counts as finished exactly when it is on home cell 7. The rows break this with the
    // flag on a track pawn, a pawn on cell 7 without the flag, and the flag on cell 3.
    const FlagCase flags[] = {
        {"finished off the home column", "save_finished_0_1", true},
        {"home cell 7 not finished", "save_finished_0_3", false},
        {"finished on home cell 3", "save_finished_2_1", true},
    };
    for (const FlagCase& c : flags) {
        midMatch().write();
        ASSERT_TRUE(CustomVar::saveGame()) << c.name;
        eng::sharedStore().setBool(c.key, c.value);
        defaults().write();
        EXPECT_FALSE(CustomVar::loadGame()) << c.name;
        EXPECT_TRUE(Mirror::read() == defaults()) << c.name;
    }

    midMatch().write();
    ASSERT_TRUE(CustomVar::saveGame());
    // The store itself accepts 200 bytes, so the refusal has to come from loadGame, which checks
    // the name against its bound.
    ASSERT_TRUE(eng::sharedStore().setString("save_player_name_0", std::string(200, 'n')));
    defaults().write();
    EXPECT_FALSE(CustomVar::loadGame()) << "an absurdly long name";
}

// A store written before rolls were kept has no record: the game loads with an empty one. A damaged
// record is dropped with a log line, and the game loads all the same.
TEST_F(Save, TheRollRecordMissingOrDamagedLeavesTheGameLoading) {
    // The change is made to the store after a good save. The last field says whether a log line is
    // expected: a record that is absent is normal for an older store and stays silent, while a
    // damaged one is reported.
    const struct {
        const char* name;
        std::function<void(eng::Store&)> change;
        bool logged;
    } cases[] = {
        {"a store from before rolls were kept",
         [](eng::Store& s) {
             s.erase(CustomVar::VAR_SAVE_ROLLS);
             s.erase("save_rolls_0");
         },
         false},
        {"letters that are no rolls", [](eng::Store& s) { s.setString("save_rolls_0", "fb#r"); }, true},
        {"more rolls counted than stored", [](eng::Store& s) { s.setInt(CustomVar::VAR_SAVE_ROLLS, 300); }, true},
        {"a count past the bound", [](eng::Store& s) { s.setInt(CustomVar::VAR_SAVE_ROLLS, 1 << 20); }, true},
        {"a last roll other than the die shown", [](eng::Store& s) { s.setString("save_rolls_0", "fbqq"); }, true},
    };
    for (const auto& c : cases) {
        midMatch().write();
        ASSERT_TRUE(CustomVar::saveGame()) << c.name;
        c.change(eng::sharedStore());
        defaults().write();
        clearLog();
        ASSERT_TRUE(CustomVar::loadGame()) << c.name;
        // The board, names, die and current seat must all survive. The record alone becomes empty,
        // even when just one of its rolls is unreadable, since no part of a damaged record is
        // kept.
        Mirror expected = midMatch();
        expected.rolls = {};
        EXPECT_TRUE(Mirror::read() == expected) << c.name;
        EXPECT_EQ(logged("roll record dropped"), c.logged) << c.name;
        EXPECT_FALSE(logged("saved game rejected")) << c.name;
    }
}

TEST_F(Save, AnUnsoundMirrorIsNotWrittenOverAGoodSave) {
    const Mirror good = midMatch();
    good.write();
    ASSERT_TRUE(CustomVar::saveGame());
    Mirror bad = good;
    // 99 lies outside the track, so saveGame has to refuse the mirror before it replaces what the
    // store holds.
    bad.pos[0][1] = 99;
    bad.write();
    EXPECT_FALSE(CustomVar::saveGame());
    defaults().write();
    ASSERT_TRUE(CustomVar::loadGame());
    EXPECT_TRUE(Mirror::read() == good);
}

TEST_F(Save, CrashMidSaveLeavesTheOldSave) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("rules_save_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "store.db").string();

    const Mirror old = midMatch();
    eng::setSharedStore(eng::Store::open(path));
    old.write();
    ASSERT_TRUE(CustomVar::saveGame());
    // Closes the file before the fork. An SQLite connection must not be carried into a child
    // process, so the child opens its own.
    eng::setSharedStore(eng::Store::open(":memory:"));

    // A child process starts writing another save in the transaction saveGame uses and dies
    // half-way, without committing or closing anything.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<eng::Store> store = eng::Store::open(path);
        store->beginBatch();
        const std::vector<std::string> keys = saveKeys();
        // Covers keys 0 to 29 and writes values that differ from the old save, such as position 5
        // where pawn 1 of seat 0 stood on 33. Had any of them been committed, the comparison at
        // the end would show it.
        for (size_t i = 0; i < keys.size() / 2; ++i) {
            if (keys[i].find("type") != std::string::npos) store->setInt(keys[i], 2);
            else if (keys[i].find("pos") != std::string::npos) store->setInt(keys[i], 5);
        }
        // _exit skips destructors and exit handlers, so the batch stays open as in a crash, and
        // the child does not go on to run the remaining tests.
        _exit(0);
    }
    int status = 0;
    // The child must be gone before the file is opened again, or its lock and its open transaction
    // could still be in the way.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    eng::setSharedStore(eng::Store::open(path));
    defaults().write();
    ASSERT_TRUE(CustomVar::loadGame());
    EXPECT_TRUE(Mirror::read() == old);
    // Lets go of the database file before its directory is removed.
    eng::setSharedStore(eng::Store::open(":memory:"));
    fs::remove_all(dir);
}

// Values that only a damaged or edited store holds are missing, not some other value: a number
// beyond the int range does not load as its low bits, and a name past the bound of names is no name.
TEST_F(Save, StoredValuesBeyondTheirBoundsReadAsMissing) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rules_bounds_" + std::to_string(getpid()));
    // A process id can come round again, so a directory left by an earlier run is removed first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "store.db").string();
    // Combines two conditions: the load fails, and the mirror still holds what was there before.
    const auto saveRefused = [] {
        const Mirror before = defaults();
        before.write();
        return !CustomVar::loadGame() && Mirror::read() == before;
    };
    // PLAYER_NAME_2 belongs to index 1, and a missing name falls back to the default Player_2.
    const auto seatName = [] {
        CustomVar::loadPlayerName();
        return CustomVar::playerName[1] == "Player_2";
    };
    const auto offlineName = [] { return CustomVar::getSavedOfflineName() == "your_name"; };
    // A bad record does not stop the game from loading, so this asks for success together with an
    // empty record.
    const auto rollsDropped = [] { return CustomVar::loadGame() && CustomVar::sv_rolls.rolls.empty(); };
    struct Case {
        const char* name;
        const char* key;
        long long number;
        size_t textBytes;  // 0: the value is the number
        std::function<bool()> readAsMissing;
    };
    // The numbers are chosen so that their low 32 bits are legal: 2^32 + 3 would read as position
    // 3, and 2^32 + 6 as the die of 6 that was really saved. A reader that narrows before it
    // checks would accept them. The texts of 65 and 257 bytes are one byte past their bounds, and
    // those of 8 MiB far past them.
    const Case cases[] = {
        {"a position of 2^32 + 3", "save_pos_0_1", (1LL << 32) + 3, 0, saveRefused},
        {"a die of 2^32 + 6", "save_step", (1LL << 32) + 6, 0, saveRefused},
        {"a current seat of 2^33 + 2", "save_current_player", (1LL << 33) + 2, 0, saveRefused},
        {"a saved seat name of 8 MiB", "save_player_name_2", 0, 8u << 20, saveRefused},
        {"a seat name of 65 bytes", "PLAYER_NAME_2", 0, rules::kMaxSavedNameBytes + 1, seatName},
        {"an offline name of 65 bytes", "saved_offline_name", 0, rules::kMaxSavedNameBytes + 1, offlineName},
        {"an offline name of 8 MiB", "saved_offline_name", 0, 8u << 20, offlineName},
        {"a part of the roll record of 257 bytes", "save_rolls_0", 0, rules::kRollsPerKey + 1, rollsDropped},
        {"a roll count of 2^32 + 4", "save_rolls", (1LL << 32) + 4, 0, rollsDropped},
    };
    for (const Case& c : cases) {
        fs::remove(path);
        eng::setSharedStore(eng::Store::open(path));
        midMatch().write();
        ASSERT_TRUE(CustomVar::saveGame()) << c.name;
        CustomVar::savePlayerName();
        CustomVar::saveOfflineName("Kiki");
        const std::string text(c.textBytes, 'n');
        // Writes to the database file directly, past the checks of Store. The temporary is
        // destroyed at the end of this statement, before the value is read back.
        testutil::RawDb(path).setRaw(c.key, c.number, c.textBytes ? &text : nullptr);
        clearLog();
        EXPECT_TRUE(c.readAsMissing()) << c.name;
        EXPECT_TRUE(logged(c.key)) << c.name << ": the refusal names the key";
    }
    eng::setSharedStore(eng::Store::open(":memory:"));
    fs::remove_all(dir);
}

// A power cut at any moment of a save, the store's closing included, leaves the old save or the
// new one, never a mix, and the new one once saveGame has returned. Every write that no sync of
// its file followed is lost at the cut.
TEST_F(Save, PowerCutDuringASaveLeavesTheOldOrTheNewSave) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rules_powercut_" + std::to_string(getpid()));
    const std::string path = (dir / "store.db").string();
    const Mirror old = midMatch(), newer = laterMatch();
    int foundOld = 0, foundNew = 0;
    // Each round lets the child make one more change before the power is cut. The loop ends with
    // the first round in which the child finishes without a cut, so the cuts cover the save from
    // its first change to the closing.
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 1000) << "the save never completes";
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::setSharedStore(eng::Store::open(path));
        old.write();
        // The old save is written and its store closed without the cut in place, so it is known to
        // be complete when the child starts.
        ASSERT_TRUE(CustomVar::saveGame());
        eng::setSharedStore(eng::Store::open(":memory:"));

        int returned[2];  // the child tells whether saveGame returned before the cut
        ASSERT_EQ(pipe(returned), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(returned[0]);
            // This has to come before the store is opened, so that the changes made through the
            // store count towards the cut.
            powercut::install(allowed);
            eng::setSharedStore(eng::Store::open(path));
            newer.write();
            const bool saved = CustomVar::saveGame();
            // The byte is sent after saveGame has returned and stays in the pipe even if the child
            // dies at once. Exit code 2 keeps a failed write apart from a failed save.
            if (saved && write(returned[1], "s", 1) != 1) _exit(2);
            eng::setSharedStore(nullptr);  // closing copies the WAL into the database
            _exit(saved ? 0 : 1);
        }
        // The parent has to close its own writing end. Otherwise the read below would wait for
        // ever when the child was cut before it sent the byte.
        close(returned[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        char mark = 0;
        // One byte means that saveGame returned; end of file gives 0 and means that the cut came
        // first.
        const bool saveReturned = read(returned[0], &mark, 1) == 1;
        close(returned[0]);
        // A child killed by a signal gives -1, which the next check refuses just like the exit
        // codes 1 and 2.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ASSERT_TRUE(code == 0 || code == powercut::kCutExit) << "cut after " << allowed << ": exit " << code;

        eng::setSharedStore(eng::Store::open(path));
        defaults().write();
        ASSERT_TRUE(CustomVar::loadGame()) << "cut after " << allowed << " changes";
        const Mirror found = Mirror::read();
        EXPECT_TRUE(found == old || found == newer) << "cut after " << allowed << " changes: a mix of saves";
        // Before saveGame returns either save will do. Once it has returned true, the old one is
        // no longer acceptable.
        EXPECT_TRUE(!saveReturned || found == newer) << "cut after " << allowed << " changes: a saved game lost";
        foundOld += found == old;
        foundNew += found == newer;
        eng::setSharedStore(eng::Store::open(":memory:"));
        if (code == 0) break;
    }
    EXPECT_GT(foundOld, 0) << "no cut came before the save was durable";
    // The last round runs without a cut and adds one by itself, so more than one is needed to
    // prove that a cut after the durable point was tried as well.
    EXPECT_GT(foundNew, 1) << "no cut came after the save was durable";
    fs::remove_all(dir);
}
