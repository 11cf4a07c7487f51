// A whole two-seat online match on one device, the other device scripted from a seeded sequence of
// rolls: every turn goes through the messages, the match ends in the result, and a win is counted
// only when this device's seat is the winner.
#include <random>

#include "RoomFixture.h"
#include "SceneMenu.h"
#include "game/rules/Moves.h"

namespace {

using scenetest::RoomFixture;

class WholeMatch : public RoomFixture {
protected:
    // The turn of this device: the other device has reported, then roll, stop and pick.
    void playOwnTurn(ScenePlayOn& scene, int other, const std::string& otherSender) {
        receive(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + other, 1), otherSender);
        ASSERT_TRUE(runUntil([&] { return scene.stateSpin == 0 && !scene.frozen; }, 3));
        rollAndStop();
        runner_.advance(0.05);
        if (scene.choosing.count >= 2) scene.ButtonPilihPlayerCallback(scene.pawnButtons[scene.choosing.first]);
    }
    // The other device's turn as its messages arrive.
    void playRemoteTurn(ScenePlayOn& scene, int value, const std::string& sender) {
        receive("500#1;", sender);
        runner_.advance(0.2);
        receive("501#" + std::to_string(value) + ";", sender);
        runner_.advance(0.2);
        if (scene.choosing.count >= 2) receive("504#" + std::to_string(scene.choosing.first) + ";", sender);
    }
    bool settle(ScenePlayOn& scene) {
        return runUntil(
            [&] {
                return scene.isGameOver() || (!scene.moveRunning && !scene.handOverPending &&
                                              scene.choosing.count == 0 && !scene.frozen);
            },
            15);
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
            if (scene->currentPlayer == c.me)
                playOwnTurn(*scene, other, otherSender);
            else
                playRemoteTurn(*scene, std::uniform_int_distribution<int>(1, 6)(rolls), otherSender);
            ASSERT_TRUE(settle(*scene)) << "turn " << turns;
            if (scene->isGameOver()) break;
            if (const char* why = rules::matchError(scene->match)) FAIL() << "turn " << turns << ": " << why;
        }
        ASSERT_TRUE(scene->isGameOver()) << "no winner after " << turns << " turns";
        runner_.advance(1);
        EXPECT_EQ(LumoGUI::STATE, 3);
        const int winner = scene->currentPlayer;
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

}  // namespace
