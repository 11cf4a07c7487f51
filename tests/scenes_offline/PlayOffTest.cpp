// The offline match scene, driven on the virtual clock: a whole computer match to its result, a
// person's turn by taps, the pause / replay dialogs and Back, and save then restore.
#include <algorithm>
#include <cmath>

#include "game/kit/SeatLayout.h"
#include "tests/scenes_offline/SceneFixture.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "engine/Menu.h"
#include "engine/SkeletonNode.h"
#include "game/rules/Moves.h"

namespace {

using scenetest::SceneFixture;

// Starts the scene either with a new match or with a restored one, and offers the two steps the
// tests repeat: a roll by hand, and a comparison of the drawn figures with the rules. The clock is
// virtual, so hours of play cost little real time and time passes when a test advances it.
class PlayOff : public SceneFixture {
protected:
    ScenePlayOff* start(std::array<int, 4> types) {
        // The seat types have to be in place before the scene is created, as it builds its match
        // from them.
        for (int s = 0; s < 4; ++s) CustomVar::typePlayer[s] = types[s];
        LumoGUI::STATE = 0;  // as the scene that leads here leaves it
        runner_.runScene(ScenePlayOff::scene());
        return layer<ScenePlayOff>();
    }
    // A restored match: seat 0 a person with pawns on squares 5 and 10, seat 1 the computer.
    ScenePlayOff* startRestored() {
        // Makes the scene take its match from the sv_ mirror filled below and not from typePlayer.
        CustomVar::isLoadGame = true;
        for (int s = 0; s < 4; ++s) {
            CustomVar::sv_typePlayer[s] = s == 0 ? 1 : s == 1 ? 2 : 0;
            CustomVar::sv_playerName[s] = "Saved_" + std::to_string(s + 1);
            for (int k = 0; k < 4; ++k) {
                CustomVar::sv_onFinish[s][k] = false;
                CustomVar::sv_finished[s][k] = false;
                // Pawns of the two seats in play start in the yard at -1. The empty seats hold 0,
                // the value the scene leaves there.
                CustomVar::sv_pos[s][k] = s < 2 ? -1 : 0;
            }
        }
        CustomVar::sv_pos[0][1] = 5;
        CustomVar::sv_pos[0][2] = 10;
        CustomVar::sv_step = 4;
        CustomVar::sv_currentPlayer = 0;
        runner_.runScene(ScenePlayOff::scene());
        return layer<ScenePlayOff>();
    }
    void rollAndStop() {
        // The same button starts the die and stops it, so a roll takes two taps with a pause
        // between them. Afterwards stateSpin is 2 and step() holds the value, which the test has
        // to read because it is random.
        runner_.tap(shifted(906, 49));
        runner_.advance(0.3);
        runner_.tap(shifted(906, 49));
        runner_.advance(0.05);
    }
    // Every pawn figure stands where the rules say its pawn is.
    static void expectBoardMatchesRules(const ScenePlayOff& scene) {
        for (int s = 0; s < 4; ++s) {
            // Empty seats are skipped, as they have no pawn figures to compare.
            if (scene.seatTypes()[s] == rules::kNobody) continue;
            for (int k = 0; k < 4; ++k) {
                const board::Pawn& p = scene.match.players[s][k];
                SCOPED_TRACE("seat " + std::to_string(s) + " pawn " + std::to_string(k));
                // The rules give a point on the board, and the scene draws it moved by
                // relativeSize. Leaving the offset out would make the pawns appear misplaced.
                const eng::Vec2 want = board::drawnPoint(p, s, k) + GlobalVar::relativeSize;
                const eng::Vec2 at = scene.players[s].pawns[k]->getPosition();
                EXPECT_NEAR(at.x, want.x, 0.01);
                EXPECT_NEAR(at.y, want.y, 0.01);
                EXPECT_NEAR(scene.players[s].pawns[k]->getScale(), board::drawnScale(p), 0.001);
                if (p.finished) {
                    EXPECT_GT(scene.players[s].pawns[k]->getLocalZOrder(), 10) << "above the board's roof";
                }
            }
        }
    }
};

TEST_F(PlayOff, ComputerSeatsPlayAWholeMatchToTheResult) {
    const struct {
        std::array<int, 4> types;
        int first, active;
    } cases[] = {{{2, 2, 2, 2}, 0, 4}, {{0, 2, 0, 2}, 1, 2}, {{2, 0, 2, 2}, 0, 3}};
    // The rows cover a full table and tables with gaps. The lowest seat in play begins, so the
    // second row starts with seat 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seats " << c.types[0] << c.types[1] << c.types[2] << c.types[3]);
        ScenePlayOff* scene = start(c.types);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->currentPlayer(), c.first);
        EXPECT_EQ(scene->activeCount, c.active);
        // The sound calls are counted for this match alone, as the fixture is shared by the three
        // rows.
        runner_.audio().clearCalls();
        // State 3 is the result. The limit is four hours of virtual time in steps of one second,
        // and it stops a match that would not end.
        ASSERT_TRUE(runUntil([&] { return LumoGUI::STATE == 3; }, 4 * 3600, 1.0)) << "no winner after four hours";
        EXPECT_TRUE(scene->gameOver());
        EXPECT_TRUE(scene->match.gameOver);
        EXPECT_NE(scene->getChildByName("result"), nullptr);
        const int winner = scene->currentPlayer();
        // An empty seat must not come out as the winner.
        EXPECT_NE(c.types[winner], 0);
        EXPECT_EQ(rules::finishedCount(scene->match, winner), 4);
        for (int s = 0; s < 4; ++s) {
            if (s == winner) continue;
            EXPECT_LT(rules::finishedCount(scene->match, s), 4) << "seat " << s;
        }
        EXPECT_EQ(scene->countLabels[winner]->getString(), "4");
        // Captured pawns may still be walking home; once they are in, the board is the rules' board.
        runner_.advance(12);
        expectBoardMatchesRules(*scene);
        EXPECT_EQ(LumoGUI::STATE, 3) << "nothing leaves the result on its own";
        EXPECT_EQ(runner_.audio().playCount("sfx/applause_low.ogg"), 1u);

        runner_.pressKey(eng::KeyCode::Back);  // Back on the result: done
        // Gives the change of scene time to finish before the menu is looked up. The match scene
        // may be gone from here on, so its pointer is not used again.
        runner_.advance(1.0);
        EXPECT_NE(layer<SceneMenu>(), nullptr);
        EXPECT_EQ(LumoGUI::STATE, 0);
    }
}

TEST_F(PlayOff, APersonPlaysAWholeMatchByTapsAgainstTheComputer) {
    ScenePlayOff* scene = start({1, 0, 2, 0});
    ASSERT_NE(scene, nullptr);
    int rolls = 0;
    // Looks at the scene ten times a second and acts as a person would. The time spent inside
    // rollAndStop is not counted in t, so the limit is approximate.
    for (double t = 0; t < 4 * 3600 && LumoGUI::STATE != 3; t += 0.1) {
        // Taps are made when seat 0 is to move and the scene accepts input; the computer's turns
        // simply pass with the clock.
        if (scene->currentPlayer() == 0 && !scene->frozen) {
            if (scene->stateSpin == 0) {
                rollAndStop();
                ++rolls;
            } else if (scene->stateSpin == 2) {
                for (int k = 0; k < 4; ++k) {
                    // Takes the first pawn that may move. When no button is enabled nothing is
                    // tapped, and the scene ends the turn by itself.
                    if (!scene->pawnButtons[k]->isEnabled()) continue;
                    runner_.tap(scene->pawnButtons[k]->getPosition());
                    // One tap is enough, as it starts the move; a second one would fall into the
                    // walk.
                    break;
                }
            }
        }
        runner_.advance(0.1);
    }
    ASSERT_EQ(LumoGUI::STATE, 3) << "no winner after " << rolls << " rolls by hand";
    // Guards against a match that ended without seat 0 really taking part.
    EXPECT_GT(rolls, 10);
    EXPECT_EQ(rules::finishedCount(scene->match, scene->currentPlayer()), 4);
    runner_.advance(12);
    expectBoardMatchesRules(*scene);
}

TEST_F(PlayOff, APersonRollsStopsAndChoosesAPawnByItsButton) {
    ScenePlayOff* scene = startRestored();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->currentPlayer(), 0);
    // The faces count from 0, so the saved die of 4 is face 3.
    EXPECT_TRUE(scene->diceFaces[3]->isVisible()) << "the saved die value shows";
    EXPECT_EQ(scene->players[0].nameLabel->getString(), "Saved_1");
    runner_.advance(0.2);

    runner_.tap(shifted(906, 49));
    runner_.advance(0.2);
    EXPECT_EQ(scene->stateSpin, 1);
    // The picture on the button follows stateSpin: 0 waits for a roll, 1 while the die spins, 2
    // while a pawn is to be chosen.
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 1u);
    EXPECT_TRUE(scene->diceAnimation->isVisible());
    runner_.tap(shifted(906, 49));
    runner_.advance(0.05);
    EXPECT_EQ(scene->stateSpin, 2);
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 2u);
    // The value depends on the random source, so the rest of the test is worked out from it.
    const int roll = scene->step();
    ASSERT_GE(roll, 1);
    ASSERT_LE(roll, 6);
    EXPECT_TRUE(scene->diceFaces[roll - 1]->isVisible());

    runner_.tap(shifted(906, 49));  // state 2: the button does nothing
    EXPECT_EQ(scene->stateSpin, 2);
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 2u);

    // Pawns 1 and 2 are on the track (and the yard pawns too on a 6), so the seat chooses.
    ASSERT_TRUE(scene->pawnButtons[1]->isEnabled());
    ASSERT_TRUE(scene->pawnButtons[2]->isEnabled());
    EXPECT_TRUE(scene->pawnMarkers[1]->isVisible());
    // Copies the pawn, because the expected target has to be computed from the position before the
    // move.
    const board::Pawn before = scene->match.players[0][1];
    runner_.tap(shifted(870, 510));  // pawn button 1
    runner_.advance(0.05);
    // Input is blocked while the pawn walks, so a second choice cannot start another move.
    EXPECT_TRUE(scene->frozen);
    EXPECT_FALSE(scene->pawnMarkers[1]->isVisible());
    // Allows half a second for each square and half a second more, so a roll of 4 waits 2.5
    // seconds.
    runner_.advance(roll * 0.5 + 0.5);
    EXPECT_EQ(scene->match.players[0][1], rules::moveTarget(before, 0, roll));
    // A 6 keeps the turn. The pawns of seat 1 are in the yard, so there is no capture that could
    // earn a bonus.
    EXPECT_EQ(scene->currentPlayer(), roll == 6 ? 0 : 1);
    EXPECT_EQ(scene->stateSpin, 0);
    expectBoardMatchesRules(*scene);
}

TEST_F(PlayOff, APersonChoosesAPawnByTappingItsFigure) {
    ScenePlayOff* scene = startRestored();
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.2);
    rollAndStop();
    ASSERT_TRUE(scene->pawnButtons[2]->isEnabled());
    const board::Pawn before = scene->match.players[0][2];
    // Taps where the figure is drawn and not the button beside the board; both ways have to lead
    // to the same move.
    runner_.tap(scene->players[0].pawns[2]->getPosition());
    runner_.advance(scene->step() * 0.5 + 0.5);
    // Relies on step() still holding this roll after the hand-over, so the wait above must not be
    // long enough for the computer to finish its own roll.
    EXPECT_EQ(scene->match.players[0][2], rules::moveTarget(before, 0, scene->step()));
}

TEST_F(PlayOff, TheRollButtonIgnoresTapsOnAComputersTurn) {
    ScenePlayOff* scene = start({2, 1, 0, 0});
    ASSERT_NE(scene, nullptr);
    // Half a second into the match the computer has not begun to spin, so a tap that got through
    // would show as stateSpin 1.
    runner_.advance(0.5);
    runner_.tap(shifted(906, 49));
    EXPECT_EQ(scene->stateSpin, 0);
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 0u);
    runner_.advance(0.7);  // the computer's own spin has begun
    EXPECT_EQ(scene->stateSpin, 1);
    // The second tap comes while the die spins. On a person's turn it would stop the die; here the
    // spin must go on.
    runner_.tap(shifted(906, 49));
    EXPECT_EQ(scene->stateSpin, 1);
    EXPECT_EQ(scene->rollButton->getSelectedIndex(), 1u);
}

TEST_F(PlayOff, PauseSuspendsTheComputerAndResumeGoesOn) {
    ScenePlayOff* scene = start({2, 0, 2, 0});
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.5);
    runner_.pressKey(eng::KeyCode::Back);
    // 99 stands for a dialog on its way in or out. The state is set at once, which is what makes
    // the second press harmless.
    EXPECT_EQ(LumoGUI::STATE, 99);
    runner_.pressKey(eng::KeyCode::Back);  // a second press while the dialog opens does nothing
    // State changes are logged, so a second press that got through would have added a later line.
    EXPECT_EQ(log_.starting("state: ").back(), "state: 99");
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 1);
    EXPECT_NE(scene->getChildByName("pause"), nullptr);
    // The buttons of the scene are switched off beneath the dialog, so a tap cannot reach the die
    // or a pawn.
    EXPECT_FALSE(scene->menu->isEnabled());
    const uint64_t paused = rules::matchHash(scene->match);
    // Twenty seconds is far longer than the computer needs to begin its roll, so an unchanged hash
    // means that it is really held back.
    runner_.advance(20);
    EXPECT_EQ(rules::matchHash(scene->match), paused) << "the computer waits while paused";
    EXPECT_EQ(scene->stateSpin, 0);

    runner_.pressKey(eng::KeyCode::Back);  // resume
    // Closing passes through 99 as well, and the match goes on when the state is back at 0.
    EXPECT_EQ(LumoGUI::STATE, 99);
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_EQ(scene->getChildByName("pause"), nullptr);
    EXPECT_TRUE(scene->menu->isEnabled());
    EXPECT_TRUE(runUntil([&] { return scene->stateSpin != 0; }, 2.0)) << "the computer plays again";
}

TEST_F(PlayOff, ReplayQuestionGoesBackToPauseOnNoAndRestartsOnYes) {
    ScenePlayOff* scene = start({1, 2, 0, 0});
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.2);
    // The pause button is given in plain screen coordinates, unlike the points on the board, which
    // go through shifted.
    runner_.tap(eng::Vec2(40, 736));  // pause button
    runner_.advance(0.6);
    ASSERT_EQ(LumoGUI::STATE, 1);
    runner_.tap(shifted(576, 374));  // replay
    runner_.advance(0.6);
    // State 2 is the question whether to replay. It takes the place of the pause dialog, and Back
    // answers no and returns to state 1.
    ASSERT_EQ(LumoGUI::STATE, 2);
    EXPECT_NE(scene->getChildByName("replay"), nullptr);
    runner_.pressKey(eng::KeyCode::Back);  // no
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 1);
    EXPECT_NE(scene->getChildByName("pause"), nullptr);
    EXPECT_EQ(scene->getChildByName("replay"), nullptr);
    runner_.tap(shifted(576, 374));
    runner_.advance(0.6);
    ASSERT_EQ(LumoGUI::STATE, 2);
    runner_.tap(shifted(428, 266));  // yes
    runner_.advance(1.0);
    // The answer yes runs a new scene, so the layer has to be fetched again. The old pointer
    // serves for the comparison alone and must not be followed.
    ScenePlayOff* fresh = layer<ScenePlayOff>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, scene);
    EXPECT_EQ(LumoGUI::STATE, 0);
    // Seat 0 is a person, so the second of waiting has not changed the new match and it can be
    // compared whole.
    EXPECT_EQ(fresh->match, rules::newMatch({1, 2, 0, 0}));
}

TEST_F(PlayOff, SaveThenLoadRestoresTheBoard) {
    CustomVar::playerName[1] = "Kiki";
    ScenePlayOff* scene = start({2, 2, 2, 0});
    ASSERT_NE(scene, nullptr);
    // Lets the computer seats play for a minute and a half, so that the save holds more than a
    // starting position.
    runner_.advance(90);
    // Pause between two moves.
    ASSERT_TRUE(runUntil([&] { return !scene->frozen && LumoGUI::STATE == 0 && scene->stateSpin == 0; }, 30, 1.0 / 30));
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    ASSERT_EQ(LumoGUI::STATE, 1);
    // A copy by value, since the scene it comes from is replaced below.
    const rules::Match saved = scene->match;
    runner_.tap(shifted(320, 372));  // save
    EXPECT_TRUE(toastShown("Game has been saved"));
    EXPECT_TRUE(CustomVar::isSavedGameExist());
    EXPECT_EQ(LumoGUI::STATE, 1) << "the dialog stays open";

    for (int s = 0; s < 4; ++s) CustomVar::sv_typePlayer[s] = 0;  // the mirror must come from the store
    ASSERT_TRUE(CustomVar::loadGame());
    // Loading fills the mirror; this flag is what tells the next scene to use it.
    CustomVar::isLoadGame = true;
    runner_.runScene(ScenePlayOff::scene());
    ScenePlayOff* restored = layer<ScenePlayOff>();
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->loadedGame);
    // The fields are compared one by one, because the save has keys for pawns, seat types, current
    // seat and die but none for the bonus turn.
    EXPECT_EQ(restored->match.players, saved.players);
    EXPECT_EQ(restored->match.seatTypes, saved.seatTypes);
    EXPECT_EQ(restored->currentPlayer(), saved.currentPlayer);
    EXPECT_EQ(restored->step(), saved.step);
    EXPECT_EQ(restored->stateSpin, 0);
    // The name was set before the match began, so it has travelled through the scene, the store
    // and the mirror to the new label.
    EXPECT_EQ(restored->players[1].nameLabel->getString(), "Kiki");
    expectBoardMatchesRules(*restored);
}

// Every roll goes into the record as it stops, with the seat that rolled; the record is saved with
// the game and restored with it, and the pause dialog shows it as a chart, which Back closes again.
TEST_F(PlayOff, EveryRollIsRecordedSavedAndShownInTheChart) {
    ScenePlayOff* scene = start({2, 0, 2, 2});
    ASSERT_NE(scene, nullptr);
    // A minute of play, then on to a moment between two moves, watching every frame for a die stopping.
    std::vector<rules::Roll> seen;
    // The moment at which the match can be paused and saved without a spin or a walk under way.
    const auto betweenMoves = [&] { return !scene->frozen && LumoGUI::STATE == 0 && scene->stateSpin == 0; };
    // Runs at least 1800 frames, which is 60 seconds, and then goes on to the first quiet moment,
    // for 2700 frames at most.
    for (int frame = 0, was = 0; frame < 90 * 30 && (frame < 60 * 30 || !betweenMoves()); ++frame) {
        runner_.advance(1.0 / 30);
        // Counts a roll on the frame where the state becomes 2, so one that stays there for many
        // frames is recorded once. Even a roll without a move lasts a fifth of a second, about six
        // frames, so the steps are short enough to catch it.
        if (scene->stateSpin == 2 && was != 2) seen.push_back({scene->currentPlayer(), scene->step()});
        was = scene->stateSpin;
    }
    ASSERT_TRUE(betweenMoves());
    ASSERT_GT(seen.size(), 20u);
    // Compares seats and values in order, so a roll that is missing, doubled or given to the wrong
    // seat fails.
    EXPECT_EQ(scene->rolls.rolls, seen);

    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    ASSERT_EQ(LumoGUI::STATE, 1);
    runner_.tap(shifted(320, 372));  // save
    runner_.tap(shifted(512, 196));  // the chart
    runner_.advance(0.6);
    // State 4 is the chart, which replaces the pause dialog while it is open.
    ASSERT_EQ(LumoGUI::STATE, 4);
    EXPECT_EQ(scene->getChildByName("pause"), nullptr);
    eng::Node* chart = scene->getChildByName("rolls");
    ASSERT_NE(chart, nullptr);
    for (int s = 0; s < 4; ++s) {
        eng::Node* row = chart->getChildByName("seat" + std::to_string(s));
        // Seat 1 is empty in this match, so it must have no row; the other three must have one.
        ASSERT_EQ(row != nullptr, s != 1) << "a row for each seat in play, seat " << s;
        if (!row) continue;
        // The expected total comes from the rolls the test saw itself and not from the scene's
        // record.
        const auto n = std::count_if(seen.begin(), seen.end(), [s](const rules::Roll& r) { return r.seat == s; });
        auto* total = dynamic_cast<eng::Label*>(row->getChildByName("total"));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->getString(), std::to_string(n) + " rolls") << "seat " << s;
    }
    runner_.pressKey(eng::KeyCode::Back);
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 1) << "Back leads from the chart to the pause dialog";
    EXPECT_NE(scene->getChildByName("pause"), nullptr);
    EXPECT_EQ(scene->getChildByName("rolls"), nullptr);

    CustomVar::sv_rolls = {};  // the record must come from the store
    ASSERT_TRUE(CustomVar::loadGame());
    CustomVar::isLoadGame = true;
    runner_.runScene(ScenePlayOff::scene());
    ScenePlayOff* restored = layer<ScenePlayOff>();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->rolls.rolls, seen);
    CustomVar::isLoadGame = false;  // a new match starts a new record
    runner_.runScene(ScenePlayOff::scene());
    ASSERT_NE(layer<ScenePlayOff>(), nullptr);
    EXPECT_TRUE(layer<ScenePlayOff>()->rolls.rolls.empty());
}

TEST_F(PlayOff, ACapturedPawnBroughtOutDuringItsWalkHomeEndsOnItsStartSquare) {
    ScenePlayOff* scene = startRestored();
    ASSERT_NE(scene, nullptr);
    // With a person on both seats the computer cannot start a move of its own while the test sets
    // the scene up.
    scene->match.seatTypes[1] = rules::kHuman;  // both seats by hand
    scene->match.players[1][0] = {7, false, false};
    // Changing the match does not move the figure, so it is put on its square by hand.
    scene->players[1].pawns[0]->setPosition(shifted(456, 231));  // square 7, where the rules put it
    runner_.advance(0.2);
    // Seat 0's pawn on square 5 with a 2 lands on square 7 and captures: a walk of 45 squares home.
    scene->match.step = 2;
    // Pretends that the die has just stopped, so the chosen pawn can be moved without a roll.
    scene->stateSpin = 2;
    scene->runTurn(1);
    // Long enough for the two squares and the capture, and too short for the captured pawn to
    // reach its yard.
    runner_.advance(2.0);
    // In the rules the pawn is in the yard from the moment of capture, while its figure is still
    // on the way. The rest of the test depends on this gap.
    ASSERT_EQ(scene->match.players[1][0], board::Pawn{});
    ASSERT_GT(scene->players[1].pawns[0]->getNumberOfRunningActions(), 0u) << "still walking home";
    // Seat 1 then rolls a 6 at once and brings that pawn out.
    scene->match.currentPlayer = 1;
    // Clears what the capture may have left, so that the turn of seat 1 starts as a plain one.
    scene->match.bonusTurn = false;
    scene->match.step = 6;
    // The scene would block input at this point; lifting that by hand lets the pawn be chosen
    // during its walk.
    scene->frozen = false;
    scene->checkAvailablePawns();
    ASSERT_TRUE(scene->pawnButtons[0]->isEnabled());
    scene->ButtonPilihPlayerCallback(scene->pawnButtons[0]);
    // Waits long enough for a walk home that had not been stopped to show itself by pulling the
    // figure off its start square.
    runner_.advance(12);
    EXPECT_EQ(scene->match.players[1][0], (board::Pawn{14, false, false}));
    expectBoardMatchesRules(*scene);
}

TEST_F(PlayOff, MarkersOfPawnsOnOneSquareAreSpreadApart) {
    ScenePlayOff* scene = startRestored();
    ASSERT_NE(scene, nullptr);
    // Copies the whole pawn, so both stand on square 5 and their markers would cover each other.
    scene->match.players[0][2] = scene->match.players[0][1];  // two pawns on square 5
    runner_.advance(0.2);
    // The line about the shared square is counted at the end, so earlier ones must not be
    // included.
    log_.clear();
    rollAndStop();
    ASSERT_TRUE(scene->pawnMarkers[1]->isVisible());
    ASSERT_TRUE(scene->pawnMarkers[2]->isVisible());
    const eng::Vec2 spot = shifted(456, 538) + eng::Vec2(20, 20);
    // Pawn 2 keeps the normal spot and pawn 1 is moved 15 units to the left.
    EXPECT_EQ(scene->pawnMarkers[2]->getPosition(), spot);
    EXPECT_EQ(scene->pawnMarkers[1]->getPosition(), spot - eng::Vec2(15, 0));
    EXPECT_EQ(log_.starting("posSama").size(), 1u);
}

TEST_F(PlayOff, ATappedPawnCheersOnceInTwoSeconds) {
    ScenePlayOff* scene = startRestored();
    ASSERT_NE(scene, nullptr);
    runner_.advance(0.2);
    // This pawn belongs to the computer and it is seat 0's turn, so a cheer depends neither on the
    // owner nor on the turn.
    eng::SkeletonNode* pawn = scene->players[1].pawns[0];
    runner_.tap(pawn->getPosition());
    // Tag 9 marks a figure that is cheering, and tag 1 one that may cheer again.
    EXPECT_EQ(pawn->getTag(), 9);
    EXPECT_EQ(runner_.audio().playCount("sfx/monster_2A.ogg"), 1u);
    runner_.advance(1.0);
    runner_.tap(pawn->getPosition());
    EXPECT_EQ(runner_.audio().playCount("sfx/monster_2A.ogg"), 1u);
    // Brings the time since the first tap to 2.1 seconds, just past the two seconds a cheer lasts.
    runner_.advance(1.1);
    EXPECT_EQ(pawn->getTag(), 1);
    EXPECT_EQ(scene->stateSpin, 0) << "a cheer is not a move";
}

TEST_F(PlayOff, ARollNothingCanUseEndsTheTurnAfterAFifthOfASecond) {
    // A pawn leaves the yard on a 6, so a 3 is of no use in the first row. The home column ends at
    // cell 7: in the second row cells 3 and 4 with a 5 would give 8 and 9. In the third row cells
    // 4, 2 and 5 with a 6 give 10, 8 and 11, the finished pawn stays where it is, and no pawn is
    // left in the yard to bring out.
    const struct {
        const char* name;
        std::array<board::Pawn, 4> seat0;
        int roll;
        int next;  // seat to move once the roll is over
    } cases[] = {
        {"yard only, 3", {{{-1}, {-1}, {-1}, {-1}}}, 3, 1},
        {"home cells 3 and 4, 5", {{{3, true}, {4, true}, {-1}, {-1}}}, 5, 1},
        {"home cells 2, 4 and 5 and finished, 6: the seat rolls again", {{{4, true}, {7, true, true}, {2, true}, {5, true}}}, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a new scene for each row, so turns and timers of the previous one do not carry
        // over.
        ScenePlayOff* scene = startRestored();
        ASSERT_NE(scene, nullptr);
        scene->match.players[0] = c.seat0;
        scene->match.step = c.roll;
        // Sets the state of a die that has stopped; checkAvailablePawns then finds no pawn to
        // offer and starts the short wait.
        scene->stateSpin = 2;
        scene->checkAvailablePawns();
        // The checks fall at 0.15 and 0.25 seconds, on either side of the fifth of a second.
        runner_.advance(0.15);
        EXPECT_EQ(scene->currentPlayer(), 0);
        runner_.advance(0.1);
        EXPECT_EQ(scene->currentPlayer(), c.next);
        EXPECT_EQ(scene->stateSpin, 0);
        EXPECT_EQ(scene->match.players[0], c.seat0) << "nothing moved";
        // The block on input belongs to a change of seat. After the unused 6 seat 0 moves again
        // and there is no such change.
        if (c.next != 0) {
            EXPECT_TRUE(scene->frozen) << "the hand-over blocks input";
            runner_.advance(0.5);
            EXPECT_FALSE(scene->frozen);
        }
    }
}

TEST_F(PlayOff, SeatsOneAndThreeTakeTheFirstTwoSlots) {
    ScenePlayOff* scene = start({0, 1, 0, 2});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->currentPlayer(), 1);
    ASSERT_NE(scene->seatIcons[1], nullptr);
    ASSERT_NE(scene->seatIcons[3], nullptr);
    EXPECT_EQ(scene->seatIcons[1]->getPosition(), shifted(962, 580));
    // The slots are filled in the order of the seats in play. Seat 3 is the second of them and so
    // stands directly below seat 1, with no gap for the empty seat 2.
    EXPECT_EQ(scene->seatIcons[3]->getPosition(), shifted(962, 501));
    EXPECT_EQ(scene->seatIcons[0], nullptr);
    // The count labels exist for empty seats too and are merely hidden, whereas the icon of an
    // empty seat is null.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(scene->countLabels[s]->isVisible(), s == 1 || s == 3) << "seat " << s;
    // The die takes the colour of the seat to move, here seat 1, from the very start of the match.
    EXPECT_EQ(scene->diceFaces[0]->getColor(), seats::kDieTints[1]);
}

}  // namespace
