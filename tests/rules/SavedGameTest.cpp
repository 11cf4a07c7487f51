// The saved game's keys as a pure conversion: the entries written, in their order, read back to
// the same game, and the first missing, mistyped or unsound value refusing the whole save.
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
    return g;
}

using Stored = std::map<std::string, SavedValue>;

Stored store(const SavedGame& g) {
    Stored out;
    for (const rules::SavedEntry& e : rules::savedGameEntries(g)) out[e.key] = e.value;
    return out;
}

rules::SavedGameRead read(const Stored& stored) {
    return rules::readSavedGame([&stored](const std::string& key, const SavedValue& like) -> std::optional<SavedValue> {
        auto it = stored.find(key);
        if (it == stored.end() || it->second.index() != like.index()) return std::nullopt;
        return it->second;
    });
}

TEST(SavedGame, EntriesInTheOrderOfWritingReadBackToTheSameGame) {
    const SavedGame g = midMatch();
    const std::vector<rules::SavedEntry> entries = rules::savedGameEntries(g);
    ASSERT_EQ(entries.size(), 59u);
    const rules::SavedEntry expected[] = {
        {"save_player_name_0", std::string("Ana")}, {"save_type_player_0", 1}, {"save_on_finish_0_0", false},
        {"save_finished_0_0", false},               {"save_pos_0_0", -1},      {"save_on_finish_0_1", false},
    };
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(entries[i], expected[i]) << "entry " << i;
    EXPECT_EQ(entries[56], (rules::SavedEntry{"save_step", 6}));
    EXPECT_EQ(entries[57], (rules::SavedEntry{"save_current_player", 2}));
    EXPECT_EQ(entries[58], (rules::SavedEntry{"save_exist", true}));

    const rules::SavedGameRead back = read(store(g));
    ASSERT_TRUE(back.game) << back.missingKey << (back.unsound ? back.unsound : "");
    EXPECT_EQ(*back.game, g);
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
