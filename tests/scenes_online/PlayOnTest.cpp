// The online match scene on one device of a room, the other devices scripted: the set-up from the
// session state, this device's turn and what it sends, another device's turn and the same board
// the rules compute, the done-listen wait, the shared pause, departures and the loss of the room.
#include "tests/scenes_online/RoomFixture.h"
#include "game/SceneMenu.h"
#include "game/SceneWaitingRoom.h"
#include "engine/Label.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/rules/Moves.h"
#include "game/rules/Turn.h"

namespace {

using scenetest::RoomFixture;

// Plays one device of a room against scripted partners. Tests start the scene as a given seat,
// feed in the other devices' messages with receive() and look at what this device would send with
// sent(). A message is a code, a # and a value, ended by a semicolon: 500 starts the die, 501
// gives its value, 504 the pawn, 502 and 503 pause and resume, 508 names a seat that left, and 51
// followed by a seat number reports that device ready. Expected boards are worked out with the
// rules functions on a copy of the match, so every device has to reach the same position from the
// messages alone.
class PlayOn : public RoomFixture {};

TEST_F(PlayOn, BuildsFromTheRoomAndLabelsThisDevicesSeat) {
    const struct {
        int me;
        bool rollShown;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("seat " + std::to_string(c.me));
        fake::reset();
        ScenePlayOn* scene = start(3, c.me);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->roomLabel->getString(), "Room: Den");
        for (int s = 0; s < 3; ++s) {
            ASSERT_NE(scene->players[s].nameLabel, nullptr);
            EXPECT_EQ(scene->players[s].nameLabel->getString(), s == c.me ? "Your" : CustomVar::w_playerName[s]);
        }
        EXPECT_EQ(scene->seatTypes()[3], 0);
        EXPECT_EQ(scene->currentPlayer(), 0);
        EXPECT_EQ(scene->rollButton->isVisible(), c.rollShown);
        const auto out = sent();
        // A device that does not start reports at once that it is ready.
        EXPECT_EQ(has(out, "51" + std::to_string(c.me) + "#1;"), c.me != 0);
    }
}

TEST_F(PlayOn, TheRoomMasterRollsOnlyOnceEveryDeviceHasReported) {
    ScenePlayOn* scene = start(3, 0);
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.5);
    // State 2 and picture 2 also serve for waiting on the other devices: the seat to move cannot
    // roll until each of them has reported.
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 2);
    receive("511#1;", "ep1");
    runner_.advance(0.5);
    EXPECT_EQ(scene->stateSpin, 2) << "seat 2 has not reported yet";
    tapRoll();
    EXPECT_EQ(scene->stateSpin, 2) << "a tap while waiting does nothing";
    // 512 is the report of seat 2, the last one missing, and it frees the die.
    receive("512#1;", "ep2");
    runner_.advance(0.2);
    EXPECT_EQ(scene->stateSpin, 0);
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 0);
    // The flags are cleared as soon as the wait is over. Left set, they would let the next wait
    // end before anybody had reported for it.
    for (bool done : CustomVar::w_doneListen) EXPECT_FALSE(done);
}

TEST_F(PlayOn, ADeviceThatNeverReportsIsWaitedForUntilItIsGone) {
    ScenePlayOn* scene = start(3, 0);
    ASSERT_NE(scene, nullptr);
    receive("511#1;", "ep1");
    runner_.advance(5);
    EXPECT_EQ(scene->stateSpin, 2) << "no time limit";
    NearbyVar::onDisconnected(2);
    NearbyVar::pumpCallbacks();
    // Seat 1 has reported and seat 2 is gone, so there is nobody left to wait for and the die is
    // freed without a 512.
    runner_.advance(0.3);
    EXPECT_EQ(scene->stateSpin, 0);
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 0);
}

TEST_F(PlayOn, OwnTurnSendsTheRollTheValueAndThePawn) {
    ScenePlayOn* scene = start(2, 0);
    ASSERT_NE(scene, nullptr);
    reportDone(*scene);
    runner_.advance(0.2);
    placePawns(*scene, 0, {5, 10, -1, -1});  // any value moves two pawns at least
    sent();
    tapRoll();
    runner_.advance(0.3);
    EXPECT_EQ(sent(), std::vector<std::string>{"500#1;"});
    tapRoll();
    runner_.advance(0.05);
    const int v = scene->step();
    EXPECT_EQ(sent(), std::vector<std::string>{"501#" + std::to_string(v) + ";"});
    ASSERT_GE(scene->choosing().count, 2);
    rules::Match want = scene->match;
    const int k = scene->choosing().first;
    rules::playMove(want, k);
    rules::handOver(want);
    scene->ButtonPilihPlayerCallback(scene->pawnButtons[k]);
    EXPECT_EQ(sent(), std::vector<std::string>{"504#" + std::to_string(k) + ";"});
    runner_.advance(6);
    EXPECT_EQ(scene->match, want);
}

TEST_F(PlayOn, AStopWithinATenthOfASecondSendsOnlyTheValue) {
    ScenePlayOn* scene = start(2, 0);
    ASSERT_NE(scene, nullptr);
    reportDone(*scene);
    runner_.advance(0.2);
    sent();
    tapRoll();
    runner_.stepFrames(1);
    tapRoll();
    runner_.advance(0.3);
    const auto out = sent();
    ASSERT_FALSE(out.empty());
    EXPECT_FALSE(has(out, "500#1;"));
    EXPECT_EQ(out[0], "501#" + std::to_string(scene->step()) + ";");
}

// Another device rolls v; this device shows the same face and reaches the board the rules compute.
TEST_F(PlayOn, ARemoteTurnEndsOnTheBoardTheRulesCompute) {
    const struct {
        const char* name;
        int value;
        bool withStart;
        bool pawnEarly;  // the pawn message comes with the value, before the choice is offered
    } cases[] = {{"rolled then chosen", 3, true, false},
                 {"start never sent", 4, false, false},
                 {"pawn before the choice", 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScenePlayOn* scene = start(2, 1);
        ASSERT_NE(scene, nullptr);
        placePawns(*scene, 0, {5, 10, -1, -1});
        runner_.advance(0.3);
        if (c.withStart) {
            receive("500#1;");
            runner_.advance(0.2);
            EXPECT_EQ(scene->stateSpin, 1);
            EXPECT_TRUE(scene->diceAnimation->isVisible());
        }
        rules::Match want = scene->match;
        want.step = c.value;
        const rules::Movable movable = rules::movablePawns(want);
        ASSERT_GE(movable.count, 2);
        const int k = movable.first + 1 < 4 && movable.pawn[movable.first + 1] ? movable.first + 1 : movable.first;
        rules::playMove(want, k);
        rules::handOver(want);
        receive("501#" + std::to_string(c.value) + ";");
        if (c.pawnEarly) receive("504#" + std::to_string(k) + ";");
        runner_.advance(0.2);
        EXPECT_EQ(scene->step(), c.value);
        EXPECT_FALSE(scene->diceAnimation->isVisible());
        for (int f = 0; f < 6; ++f) EXPECT_EQ(scene->diceFaces[f]->isVisible(), f == c.value - 1) << "face " << f + 1;
        if (!c.pawnEarly) receive("504#" + std::to_string(k) + ";");
        runner_.advance(6);
        EXPECT_EQ(scene->match, want);
        // The moved figure stands where the rules put its pawn.
        const eng::Vec2 at = scene->players[0].pawns[k]->getPosition();
        const eng::Vec2 to = board::drawnPoint(want.players[0][k], 0, k) + GlobalVar::relativeSize;
        EXPECT_NEAR(at.x, to.x, 0.01);
        EXPECT_NEAR(at.y, to.y, 0.01);
    }
}

TEST_F(PlayOn, AHandOverToThisDeviceWaitsForTheOthersAndAnotherDeviceReports) {
    ScenePlayOn* scene = start(3, 1);
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.3);
    sent();
    // Seat 0 rolls a 3 with every pawn in the yard: nothing moves and the turn comes here.
    receive("501#3;");
    runner_.advance(1.5);
    ASSERT_EQ(scene->currentPlayer(), 1);
    EXPECT_EQ(CustomVar::w_currentPlayer, 1);
    EXPECT_TRUE(scene->rollButton->isVisible());
    EXPECT_EQ(scene->stateSpin, 2);
    receive("510#1;");
    runner_.advance(0.3);
    EXPECT_EQ(scene->stateSpin, 2) << "seat 2 has not reported";
    receive("512#1;");
    runner_.advance(0.3);
    EXPECT_EQ(scene->stateSpin, 0);
    // Seat 1 rolls nothing usable; the turn goes on to seat 2, and this device reports.
    sent();
    rollAndStop();
    runner_.advance(1.5);
    if (scene->step() != 6) {
        EXPECT_EQ(scene->currentPlayer(), 2);
        EXPECT_FALSE(scene->rollButton->isVisible());
        EXPECT_TRUE(has(sent(), "511#1;"));
    }
}

TEST_F(PlayOn, PauseAndResumeFollowAnyDevice) {
    ScenePlayOn* scene = start(2, 1);
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.3);
    receive("502#1;");
    runner_.advance(0.15);
    // The message has been read and the dialog is on its way in, which is why the state is 99 and
    // not yet 1.
    EXPECT_EQ(LumoGUI::STATE, 99);
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 1);
    EXPECT_NE(runner_.findByName("pause"), nullptr);
    receive("503#1;");
    runner_.advance(0.8);
    EXPECT_EQ(LumoGUI::STATE, 0);
    // Back on this device pauses the room, and Back again resumes it.
    sent();
    runner_.pressKey(eng::KeyCode::Back);
    // The message leaves with the key press itself, before the dialog has finished moving, so the
    // room stops without delay.
    EXPECT_TRUE(has(sent(), "502#1;"));
    runner_.advance(0.8);
    EXPECT_EQ(LumoGUI::STATE, 1);
    runner_.pressKey(eng::KeyCode::Back);
    EXPECT_TRUE(has(sent(), "503#1;"));
    runner_.advance(0.8);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_EQ(scene->nextScene, 0);
}

// The dialog's taps, at the restricted layout: Home at x 418 and Resume at 606; Save (x 320 in
// the full layout) is not there.
TEST_F(PlayOn, ThePauseDialogOffersOnlyHomeAndResume) {
    ScenePlayOn* scene = start(2, 1);
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.3);
    pauseFromRoom();
    ASSERT_EQ(LumoGUI::STATE, 1);
    sent();
    // Taps where Save stands in the full layout. Nothing may be saved and the dialog must stay
    // open.
    runner_.tap(shifted(320, 374));
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 1);
    EXPECT_FALSE(toastShown("Game has been saved"));
    runner_.tap(shifted(606, 374));
    EXPECT_EQ(sent(), std::vector<std::string>{"503#1;"});
    runner_.advance(0.8);
    EXPECT_EQ(LumoGUI::STATE, 0);
    pauseFromRoom();
    ASSERT_EQ(LumoGUI::STATE, 1);
    runner_.tap(shifted(418, 374));
    runner_.advance(1.0);
    EXPECT_NE(layer<SceneMenu>(), nullptr);
    EXPECT_TRUE(sent().empty()) << "Home leaves without a word to the room";
    // Leaving gives up the seat: -1 means that this device holds none.
    EXPECT_EQ(CustomVar::w_idxPlayer, -1);
}

// The chart of the rolls is this device's own: opening it and going back sends nothing, and a
// resume by another device closes it along with the pause, as it closes the pause dialog.
TEST_F(PlayOn, TheChartOfTheRollsOpensOnThisDeviceAndClosesWhenTheRoomResumes) {
    ScenePlayOn* scene = start(2, 1);
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.3);
    receive("500#1;");
    receive("501#5;");
    runner_.advance(0.3);
    ASSERT_EQ(scene->rolls.rolls, (std::vector<rules::Roll>{{0, 5}})) << "the room's roll is recorded";
    pauseFromRoom();
    ASSERT_EQ(LumoGUI::STATE, 1);
    sent();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "back to the pause dialog" : "the room resumes");
        runner_.tap(shifted(512, 196));
        runner_.advance(0.6);
        ASSERT_EQ(LumoGUI::STATE, 4);
        EXPECT_NE(runner_.findByName("rolls"), nullptr);
        if (round == 0) {
            runner_.pressKey(eng::KeyCode::Back);
            runner_.advance(0.6);
            EXPECT_EQ(LumoGUI::STATE, 1);
            EXPECT_NE(runner_.findByName("pause"), nullptr);
        } else {
            receive("503#1;");
            runner_.advance(0.8);
            EXPECT_EQ(LumoGUI::STATE, 0);
            EXPECT_TRUE(scene->menu->isEnabled());
        }
        EXPECT_EQ(runner_.findByName("rolls"), nullptr);
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(PlayOn, ADepartureTakesTheSeatOutAndTheTurnSkipsIt) {
    ScenePlayOn* scene = start(3, 0);
    ASSERT_NE(scene, nullptr);
    reportDone(*scene);
    runner_.advance(0.3);
    NearbyVar::onDisconnected(1);
    NearbyVar::pumpCallbacks();
    runner_.advance(0.2);
    EXPECT_TRUE(toastShown("Bo is disconnected"));
    EXPECT_EQ(scene->seatTypes()[1], 0);
    EXPECT_FALSE(rules::isInPlay(scene->match, 1));
    runner_.advance(2.5);
    EXPECT_EQ(scene->players[1].pawns[0]->getPosition(), eng::Vec2(-100, -100));
    // Seat 0 rolls; unless it keeps the turn, it passes straight to seat 2.
    rollAndStop();
    runner_.advance(8);
    if (scene->step() != 6) {
        EXPECT_EQ(scene->currentPlayer(), 2);
    }
    EXPECT_NE(scene->currentPlayer(), 1);
}

// The start and a departure can reach a client in one poll, in either order: before the start the
// seat's gap closes, after it the seat stays and is out of play; neither is lost on the way from the
// waiting room into the match.
TEST_F(PlayOn, AStartAndADepartureInOnePollOpenTheMatchWithoutTheLeaver) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int players;        // seats of the match
        const char* types;  // seats in play
        const char* seat2;  // who sits in seat 2
    };
    const Case cases[] = {
        {"start, then departure", {"30#1;", "508#2;"}, 4, "1101", "Cy"},
        {"departure, then start", {"508#2;", "30#1;"}, 3, "1110", "Di"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomVar::room.reset();
        const char* names[4] = {"Ana", "Bo", "Cy", "Di"};
        for (int s = 0; s < 4; ++s) {
            CustomVar::w_typePlayer[s] = 1;
            CustomVar::w_playerName[s] = names[s];
            CustomVar::w_playerID[s] = s == 0 ? "SERVER" : "";
        }
        CustomVar::w_jmlBermain = 4;
        CustomVar::w_roomName = "Den";
        CustomVar::w_idxPlayer = 1;
        CustomVar::w_isServer = false;
        NearbyVar::state = NearbyVar::STATE_JOINED_ROOM;
        runner_.runScene(SceneWaitingRoom::scene());
        runner_.advance(1);
        receive("209#1;");  // this device's seat
        runner_.advance(2);
        ASSERT_NE(layer<SceneWaitingRoom>(), nullptr);
        for (const std::string& t : c.texts) NearbyVar::onMessageReceived("SERVER", t);
        NearbyVar::pumpCallbacks();
        runner_.advance(3);
        ScenePlayOn* scene = layer<ScenePlayOn>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(CustomVar::w_jmlBermain, c.players);
        std::string types;
        for (int s = 0; s < 4; ++s) types += rules::isInPlay(scene->match, s) ? '1' : '0';
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(CustomVar::w_playerName[2], c.seat2);
        // Seat 0 hands over; the turn goes to this device's seat, never to a seat out of play.
        EXPECT_EQ(scene->currentPlayer(), 0);
    }
}

TEST_F(PlayOn, ADepartureWhilePausedResumesTheRoomFromTheMaster) {
    const struct {
        int me;
        bool resumes;
    } cases[] = {{0, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("seat " + std::to_string(c.me));
        ScenePlayOn* scene = start(3, c.me);
        ASSERT_NE(scene, nullptr);
        runner_.advance(0.3);
        pauseFromRoom(c.me == 0 ? "ep2" : "SERVER");
        ASSERT_EQ(LumoGUI::STATE, 1);
        sent();
        if (c.me == 0) {
            NearbyVar::onDisconnected(1);
            NearbyVar::pumpCallbacks();
        } else {
            receive("508#1;");
        }
        runner_.advance(0.8);
        EXPECT_EQ(scene->seatTypes()[1], 0);
        EXPECT_EQ(has(sent(), "503#0;"), c.resumes);
        EXPECT_EQ(LumoGUI::STATE, c.resumes ? 0 : 1);
    }
}

// Seat 0 leaves in the middle of its turn; this device (seat 2) passes the turn to seat 1 and
// takes nothing more from the turn that was cut short. A walk already under way ends first, with
// its result (here the capture of seat 1's pawn), as on the devices where it had ended before the
// news came.
TEST_F(PlayOn, TheCurrentPlayerLeavingMidTurnPassesTheTurn) {
    const struct {
        const char* name;
        std::initializer_list<int> squares;
        const char* messages;  // seat 0's inputs before it leaves
        bool walks;
    } cases[] = {{"while rolling", {-1, -1, -1, -1}, "500#1;", false},
                 {"while choosing", {5, 10, -1, -1}, "500#1;501#3;", false},
                 {"while its pawn walks", {5, -1, -1, -1}, "500#1;501#3;", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScenePlayOn* scene = start(3, 2);
        ASSERT_NE(scene, nullptr);
        placePawns(*scene, 0, c.squares);
        placePawns(*scene, 1, {8});
        rules::Match walked = scene->match;
        walked.step = 3;
        if (c.walks) {
            ASSERT_EQ(rules::playMove(walked, 0).victims.count, 1);
        }
        runner_.advance(0.3);
        receive(c.messages);
        runner_.advance(0.2);
        ASSERT_EQ(scene->currentPlayer(), 0);
        receive("508#0;");  // how a client hears that seat 0 left
        runner_.advance(0.2);
        if (c.walks) {
            EXPECT_TRUE(scene->isMoveRunning()) << "the walk goes on";
            EXPECT_EQ(scene->currentPlayer(), 0);
            runner_.advance(2.0);
        }
        EXPECT_EQ(scene->match.players[1], walked.players[1]);
        EXPECT_TRUE(toastShown("Ana is disconnected"));
        EXPECT_FALSE(scene->diceAnimation->isVisible());
        EXPECT_EQ(scene->currentPlayer(), 1);
        EXPECT_FALSE(rules::isInPlay(scene->match, 0));
        EXPECT_FALSE(scene->isMoveRunning());
        EXPECT_EQ(scene->choosing().count, 0);
        // A pawn message now belongs to seat 1's turn, which has not rolled: nothing moves.
        const rules::Match before = scene->match;
        CustomVar::w_pawn = 0;
        runner_.advance(1.0);
        EXPECT_EQ(scene->match, before);
    }
}

TEST_F(PlayOn, EveryClientLeavingMakesTheRoomMasterTheWinner) {
    const struct {
        bool gpg;
        int wins;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gpg ? "Play Games on" : "Play Games off");
        CustomVar::GPGAvailable = c.gpg;
        // The counter outlives a scene, so each case starts it from 0. The win is counted only
        // with Play Games available, though the result shows in both cases.
        CustomVar::saveTempJmlMenang(0);
        ScenePlayOn* scene = start(2, 0);
        ASSERT_NE(scene, nullptr);
        runner_.advance(0.3);
        NearbyVar::onDisconnected(1);
        NearbyVar::pumpCallbacks();
        runner_.advance(0.3);
        // With the last client gone, one seat is left in play, and that ends the match without any
        // pawn having finished.
        EXPECT_TRUE(scene->isGameOver());
        EXPECT_EQ(LumoGUI::STATE, 3);
        EXPECT_EQ(CustomVar::loadTempJmlMenang(), c.wins);
        runner_.pressKey(eng::KeyCode::Back);
        runner_.advance(1.0);
        EXPECT_NE(layer<SceneMenu>(), nullptr);
    }
}

TEST_F(PlayOn, ALostRoomLeavesWithTheToastOfItsCase) {
    // The text depends on the seat and on whether the room had started: seat 0 is told to
    // reconnect, a client in a started room that it was disbanded, and a client before the start
    // that it is leaving.
    const struct {
        int me;
        bool started, paused;
        const char* toast;
    } cases[] = {{0, true, false, "Disconnected, reconnect your wifi and start another room"},
                 {1, true, false, "Disconnected from room. Room disbanded by room master"},
                 {1, false, false, "Disconnected from room. You are leaving room"},
                 {1, true, true, "Disconnected from room. Room disbanded by room master"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.toast) + (c.paused ? ", paused" : ""));
        ScenePlayOn* scene = start(2, c.me);
        ASSERT_NE(scene, nullptr);
        runner_.advance(0.3);
        if (c.paused) {
            pauseFromRoom();
            ASSERT_EQ(LumoGUI::STATE, 1);
        }
        // Drops the calls made so far, so that the reset looked for at the end can only come from
        // the loss of the room.
        fake::take();
        CustomVar::w_isRoomStarted = c.started;
        // The scene is not called here. It has to notice on its own that the connection state has
        // gone back to idle.
        NearbyVar::state = NearbyVar::STATE_IDLE;
        runner_.advance(0.2);
        EXPECT_TRUE(toastShown(c.toast));
        EXPECT_NE(runner_.findByName("layerLoading"), nullptr);
        runner_.advance(1.5);
        EXPECT_NE(layer<ScenePlayOn>(), nullptr) << "still showing the cover";
        EXPECT_EQ(LumoGUI::STATE, 0) << "the pause dialog has closed";
        EXPECT_TRUE(scene->frozen);
        // The cover still showed after 1.7 s, and by 3.2 s the menu must have replaced the match.
        runner_.advance(1.5);
        EXPECT_NE(layer<SceneMenu>(), nullptr);
        bool reset = false;
        for (const fake::Call& call : fake::take()) reset = reset || call.name == "resetWifiState";
        EXPECT_TRUE(reset);
        EXPECT_EQ(CustomVar::w_idxPlayer, -1);
    }
}

}  // namespace
