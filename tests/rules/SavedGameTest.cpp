// The saved game's keys as a pure conversion: the entries written, in their order, read back to
// the same game, and the first missing, mistyped or unsound value refusing the whole save; the
// roll record read back too, absent in older saves and left out alone when damaged.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/rules/SavedGame.h"
#include "tests/rules/Fixtures.h"

namespace {

using rules::SavedGame;
using rules::SavedValue;

// Seats 0 and 2 in play, pawns in the yard, on the track (square 52 written 0), on the home
// column and finished.
SavedGame midMatch() {
    SavedGame g;
    g.names = {"Ana", "", "Budi\xC3\xA9", ""};
    g.match = fx::position(2, 6,
                           {{0, 1, fx::T(33)}, {0, 2, fx::H(0)}, {0, 3, fx::F}, {2, 0, fx::T(0)}, {2, 1, fx::H(3)}},
                           {1, 0, 2, 0});
    g.rolls.rolls = {{0, 6}, {0, 2}, {2, 5}, {2, 6}};
    return g;
}

using Stored = std::map<std::string, SavedValue>;

Stored store(const SavedGame& g) {
    Stored out;
    for (const rules::SavedEntry& e : rules::savedGameEntries(g)) out[e.key] = e.value;
    return out;
}

rules::SavedGameRead read(const Stored& stored) {
    return rules::readSavedGame(
        [&stored](const std::string& key, const SavedValue& like, size_t) -> std::optional<SavedValue> {
            auto it = stored.find(key);
            if (it == stored.end() || it->second.index() != like.index()) return std::nullopt;
            return it->second;
        });
}

TEST(SavedGame, EntriesInTheOrderOfWritingReadBackToTheSameGame) {
    const SavedGame g = midMatch();
    const std::vector<rules::SavedEntry> entries = rules::savedGameEntries(g);
    ASSERT_EQ(entries.size(), 61u);
    const rules::SavedEntry expected[] = {
        {"save_player_name_0", std::string("Ana")}, {"save_type_player_0", 1}, {"save_on_finish_0_0", false},
        {"save_finished_0_0", false},               {"save_pos_0_0", -1},      {"save_on_finish_0_1", false},
    };
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(entries[i], expected[i]) << "entry " << i;
    EXPECT_EQ(entries[56], (rules::SavedEntry{"save_step", 6}));
    EXPECT_EQ(entries[57], (rules::SavedEntry{"save_current_player", 2}));
    EXPECT_EQ(entries[58], (rules::SavedEntry{"save_rolls", 4}));
    EXPECT_EQ(entries[59], (rules::SavedEntry{"save_rolls_0", std::string("fbqr")}));
    EXPECT_EQ(entries[60], (rules::SavedEntry{"save_exist", true}));

    const rules::SavedGameRead back = read(store(g));
    ASSERT_TRUE(back.game) << back.missingKey << (back.unsound ? back.unsound : "");
    EXPECT_EQ(*back.game, g);
    EXPECT_TRUE(back.rollsDropped.empty());

    // The longest record kept spans parts of kRollsPerKey letters, every seat and face among them.
    SavedGame full = g;
    full.rolls.rolls.clear();
    for (int i = 0; i < rules::kMaxRecordedRolls; ++i) full.rolls.rolls.push_back({i % 7 < 4 ? 0 : 2, i % 6 + 1});
    full.rolls.rolls.back().value = full.match.step;
    const Stored stored = store(full);
    EXPECT_EQ(stored.size(), 59 + 1 + rules::kMaxRecordedRolls / rules::kRollsPerKey);
    const rules::SavedGameRead fullBack = read(stored);
    ASSERT_TRUE(fullBack.game);
    EXPECT_EQ(fullBack.game->rolls, full.rolls);
}

// A save from before rolls were kept loads with an empty record; a damaged record is left out
// with a reason, and the match loads all the same.
TEST(SavedGame, ARecordMissingOrDamagedLeavesTheMatchLoading) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, std::optional<SavedValue>>> changes;  // none: the key is removed
        bool dropped;
    } cases[] = {
        {"no record at all", {{"save_rolls", std::nullopt}, {"save_rolls_0", std::nullopt}}, false},
        {"a count past the bound", {{"save_rolls", SavedValue(rules::kMaxRecordedRolls + 1)}}, true},
        {"a negative count", {{"save_rolls", SavedValue(-1)}}, true},
        {"a count the rolls fall short of", {{"save_rolls", SavedValue(5)}}, true},
        {"a part missing", {{"save_rolls_0", std::nullopt}}, true},
        {"a part of another type", {{"save_rolls_0", SavedValue(7)}}, true},
        {"a letter that is no roll", {{"save_rolls_0", SavedValue(std::string("fb?r"))}}, true},
        {"a roll of a seat not in play", {{"save_rolls_0", SavedValue(std::string("fhqr"))}}, true},
        {"a last roll other than the die shown", {{"save_rolls_0", SavedValue(std::string("fbqq"))}}, true},
    };
    for (const auto& c : cases) {
        Stored stored = store(midMatch());
        for (const auto& [key, value] : c.changes) {
            if (value) stored[key] = *value;
            else stored.erase(key);
        }
        const rules::SavedGameRead r = read(stored);
        ASSERT_TRUE(r.game) << c.name;
        SavedGame expected = midMatch();
        expected.rolls = {};
        EXPECT_EQ(*r.game, expected) << c.name;
        EXPECT_EQ(r.rollsDropped.empty(), !c.dropped) << c.name << ": " << r.rollsDropped;
    }
}

TEST(SavedGame, TheFirstMissingMistypedOrUnsoundValueRefusesTheSave) {
    const struct {
        const char* name;
        const char* key;
        std::optional<SavedValue> value;  // none: the key is missing
        const char* missing;              // the key named, or null when the save is refused as unsound
    } cases[] = {
        {"a missing key", "save_pos_1_2", std::nullopt, "save_pos_1_2"},
        {"a position stored as text", "save_pos_0_0", SavedValue(std::string("12")), "save_pos_0_0"},
        {"a flag stored as a number", "save_finished_3_3", SavedValue(1), "save_finished_3_3"},
        {"a name stored as a number", "save_player_name_2", SavedValue(5), "save_player_name_2"},
        {"track position 52", "save_pos_0_1", SavedValue(52), nullptr},
        {"current seat not in play", "save_current_player", SavedValue(1), nullptr},
        {"an absurdly long name", "save_player_name_0", SavedValue(std::string(1000, 'n')), nullptr},
    };
    for (const auto& c : cases) {
        Stored stored = store(midMatch());
        if (c.value) stored[c.key] = *c.value;
        else stored.erase(c.key);
        const rules::SavedGameRead r = read(stored);
        EXPECT_FALSE(r.game) << c.name;
        if (c.missing) {
            EXPECT_EQ(r.missingKey, c.missing) << c.name;
        } else {
            EXPECT_TRUE(r.missingKey.empty()) << c.name;
            EXPECT_NE(r.unsound, nullptr) << c.name;
        }
    }
    EXPECT_EQ(rules::savedGameError(midMatch()), nullptr);
}

}  // namespace
