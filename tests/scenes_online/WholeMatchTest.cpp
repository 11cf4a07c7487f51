// A whole two-seat online match on one device, the other device scripted from a seeded sequence of
// rolls: every turn goes through the messages, the match ends in the result, and a win is counted
// only when this device's seat is the winner.
#include <random>

#include "tests/scenes_online/RoomFixture.h"
#include "game/SceneMenu.h"
#include "game/rules/Moves.h"

namespace {

using scenetest::RoomFixture;

// One turn as the room saw it: whose it was, the value rolled and the pawn picked (-1: no choice).
struct Turn {
    int seat, value, pawn;
    bool operator==(const Turn&) const = default;
};

class WholeMatch : public RoomFixture {
protected:
    // The turn of this device: the other device has reported, then roll, stop and pick. With a
    // value given, the die is made to stop on it, and `pawn` is picked when there is a choice.
    Turn playOwnTurn(ScenePlayOn& scene, int other, const std::string& otherSender, int value = 0, int pawn = -1) {
        receive(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + other, 1), otherSender);
        EXPECT_TRUE(runUntil([&] { return scene.stateSpin == 0 && !scene.frozen; }, 3));
        tapRoll();
        runner_.advance(0.3);
        if (value > 0) eng::sharedRandom().seed(seedDrawing(value));
        tapRoll();
        runner_.advance(0.05);
        Turn t{scene.currentPlayer(), scene.step(), -1};
        if (scene.choosing().count >= 2) {
            t.pawn = pawn >= 0 ? pawn : scene.choosing().first;
            scene.ButtonPilihPlayerCallback(scene.pawnButtons[t.pawn]);
        }
        return t;
    }
    // The other device's turn as its messages arrive; `pawn` when given, else the first offered.
    Turn playRemoteTurn(ScenePlayOn& scene, int value, const std::string& sender, int pawn = -1) {
        Turn t{scene.currentPlayer(), value, -1};
        receive("500#1;", sender);
        runner_.advance(0.2);
        receive("501#" + std::to_string(value) + ";", sender);
        runner_.advance(0.2);
        if (scene.choosing().count >= 2) {
            t.pawn = pawn >= 0 ? pawn : scene.choosing().first;
            receive("504#" + std::to_string(t.pawn) + ";", sender);
        }
        return t;
    }
    bool settle(ScenePlayOn& scene) {
        return runUntil(
            [&] {
                return scene.isGameOver() || (!scene.isMoveRunning() && !scene.isHandOverPending() &&
                                              scene.choosing().count == 0 && !scene.frozen);
            },
            15);
    }
    // A seed whose first die draw is `value`.
    static uint64_t seedDrawing(int value) {
        for (uint64_t seed = 1;; ++seed)
            if (eng::Random(seed).randomInt(1, 6) == value) return seed;
    }
};

TEST_F(WholeMatch, PlaysToTheResultAndCountsOnlyThisDevicesWin) {
    const struct {
        int me;
        unsigned seed;
    } cases[] = {{0, 2}, {0, 1}, {1, 6}, {1, 5}};  // per seat, a seed where it wins and one where it loses
    int ownWins = 0, otherWins = 0;  // both outcomes must be met, or the count goes untested
    for (const auto& c : cases) {
        SCOPED_TRACE("seat " + std::to_string(c.me) + " seed " + std::to_string(c.seed));
        eng::sharedRandom().seed(c.seed);
        std::mt19937 rolls(c.seed);
        CustomVar::GPGAvailable = true;
        CustomVar::saveTempJmlMenang(0);
        ScenePlayOn* scene = start(2, c.me);
        ASSERT_NE(scene, nullptr);
        const int other = 1 - c.me;
        const std::string otherSender = other == 0 ? "SERVER" : "ep1";
        int turns = 0;
        for (; turns < 3000 && !scene->isGameOver(); ++turns) {
            if (scene->currentPlayer() == c.me)
                playOwnTurn(*scene, other, otherSender);
            else
                playRemoteTurn(*scene, std::uniform_int_distribution<int>(1, 6)(rolls), otherSender);
            if (testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(settle(*scene)) << "turn " << turns;
            if (scene->isGameOver()) break;
            if (const char* why = rules::matchError(scene->match)) FAIL() << "turn " << turns << ": " << why;
        }
        ASSERT_TRUE(scene->isGameOver()) << "no winner after " << turns << " turns";
        runner_.advance(1);
        EXPECT_EQ(LumoGUI::STATE, 3);
        const int winner = scene->currentPlayer();
        EXPECT_EQ(rules::finishedCount(scene->match, winner), 4);
        EXPECT_EQ(CustomVar::loadTempJmlMenang(), winner == c.me ? 1 : 0) << "winner " << winner;
        (winner == c.me ? ownWins : otherWins)++;
        runner_.pressKey(eng::KeyCode::Back);
        runner_.advance(1);
        EXPECT_NE(layer<SceneMenu>(), nullptr);
    }
    EXPECT_GT(ownWins, 0) << "no case where this device wins";
    EXPECT_GT(otherWins, 0) << "no case where the other device wins";
}

// The room master's device plays a match against a scripted client; then the client's device
// replays the same match from the master's messages and its own same inputs. Both devices see
// the same turns, end on the same board and hold the same record of the rolls.
TEST_F(WholeMatch, MasterAndClientEndOnTheSameBoard) {
    std::mt19937 rolls(3);
    std::vector<Turn> turns;
    std::vector<std::string> masterSent;
    rules::Match masterBoard;
    rules::RollRecord masterRolls;
    {
        ScenePlayOn* master = start(2, 0);
        ASSERT_NE(master, nullptr);
        while (!master->isGameOver() && turns.size() < 3000) {
            sent();
            if (master->currentPlayer() == 0) {
                turns.push_back(playOwnTurn(*master, 1, "ep1"));
                for (const std::string& m : sent())
                    if (m.rfind("51", 0) != 0) masterSent.push_back(m);
            } else {
                turns.push_back(playRemoteTurn(*master, std::uniform_int_distribution<int>(1, 6)(rolls), "ep1"));
            }
            ASSERT_TRUE(settle(*master)) << "master, turn " << turns.size();
        }
        ASSERT_TRUE(master->isGameOver());
        masterBoard = master->match;
        masterRolls = master->rolls;
    }
    std::vector<Turn> seen;
    std::vector<std::string> clientInputs;  // what the master's turns sent, as the client repeats it
    ScenePlayOn* client = start(2, 1);
    ASSERT_NE(client, nullptr);
    for (const Turn& t : turns) {
        ASSERT_FALSE(client->isGameOver()) << "client, turn " << seen.size();
        ASSERT_EQ(client->currentPlayer(), t.seat) << "client, turn " << seen.size();
        if (t.seat == 1) {
            seen.push_back(playOwnTurn(*client, 0, "SERVER", t.value, t.pawn));
        } else {
            seen.push_back(playRemoteTurn(*client, t.value, "SERVER", t.pawn));
            clientInputs.push_back("500#1;");
            clientInputs.push_back("501#" + std::to_string(t.value) + ";");
            if (t.pawn >= 0) clientInputs.push_back("504#" + std::to_string(t.pawn) + ";");
        }
        ASSERT_TRUE(settle(*client)) << "client, turn " << seen.size();
    }
    EXPECT_EQ(seen, turns);
    EXPECT_EQ(clientInputs, masterSent) << "the master sent other inputs than its turns show";
    EXPECT_TRUE(client->isGameOver());
    EXPECT_EQ(client->match, masterBoard);
    EXPECT_EQ(rules::matchHash(client->match), rules::matchHash(masterBoard));
    // Both devices recorded every roll of the room, each with the seat that rolled it.
    std::vector<rules::Roll> rolled;
    for (const Turn& t : turns) rolled.push_back({t.seat, t.value});
    EXPECT_EQ(masterRolls.rolls, rolled);
    EXPECT_EQ(client->rolls, masterRolls);
}

}  // namespace
