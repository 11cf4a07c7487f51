// The offline match's die, turn cycle, moves and computer seats. Every rule is asked of
// game/rules; this file only times and animates what they decide.
#include <cstdio>
#include <string>

#include "game/GlobalVar.h"
#include "game/ScenePlayOff.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/rules/Ai.h"
#include "game/rules/Turn.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"
#include "game/kit/SeatLayout.h"

namespace act = eng::act;
using eng::EaseType;
using eng::Vec2;

namespace {


// Builds the path of a seat's sound; seats count from 0 and files from 1, so seat 2 with 'A' gives
// sfx/monster_3A.
std::string monster(int seat, char variant) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "sfx/monster_%d%c", seat + 1, variant);
    return buf;
}

// Ends whatever the figure was still doing (a walk home, a cheer) and puts it where the pawn is.
void settle(eng::SkeletonNode* figure, const board::Pawn& p, int seat, int pawn) {
    // Must come before the position and scale are set, or a walk still running would move the
    // figure away again.
    figure->stopAllActions();
    figure->setTag(1);
    figure->setPosition(ScenePlayOff::shifted(board::drawnPoint(p, seat, pawn)));
    figure->setScale(board::drawnScale(p));
}

void restIdle(eng::SkeletonNode* pawn) {
    pawn->clearTracks();
    pawn->setToSetupPose();
    pawn->setAnimation(0, "Idle", true);
}

}  // namespace

// ---- the die ----

void ScenePlayOff::ButtonSpinCallback(eng::Node*) {
    // stateSpin is 0 while the die waits, 1 while it rolls and 2 once it has stopped. The same
    // button starts and stops the roll; in state 2 a tap changes nothing until afterHandOver sets
    // 0 again.
    if (!frozen && mayAct()) {
        if (stateSpin == 0) {
            LumoAudio::playEffect("sfx/touch");
            stateSpinIdleCallback();
        } else if (stateSpin == 1) {
            LumoAudio::playEffect("sfx/touch");
            stateSpinSpinCallback();
        }
    }
    // Also reached by a refused tap, so the button shows the real state whatever the tap did to
    // it.
    rollButton->setSelectedIndex(stateSpin);
}

void ScenePlayOff::stateSpinIdleCallback() {
    stateSpin = 1;
    rollButton->setSelectedIndex(1);
    // The step is checked because it indexes the faces: step 6 is diceFaces[5], and a step outside
    // 1 to 6 has no face to hide.
    if (step() >= 1 && step() <= 6) diceFaces[step() - 1]->setVisible(false);
    if (diceAnimation) diceAnimation->setVisible(true);
    spinSoundId = LumoAudio::playEffect("sfx/spin", true);
    // The rolling sound loops. If a dialog is open when the die starts, it is paused at once and
    // comes back with closePauseDialog.
    if (LumoGUI::STATE > 0) LumoAudio::pauseAllEffects();
    onSpinStarted();
}

int ScenePlayOff::drawFace() { return eng::sharedRandom().randomInt(1, 6); }

// The order matters: the step is stored first, since the record, the face shown and the movable
// pawns are all taken from it. The roll is recorded while currentPlayer() is still the seat that
// made it.
void ScenePlayOff::stateSpinSpinCallback() {
    match.step = drawFace();
    rules::recordRoll(rolls, currentPlayer(), step());
    showStoppedDie();
    checkAvailablePawns();
}

void ScenePlayOff::showStoppedDie() {
    // Needs step() in 1 to 6, as it indexes the face below. State 2 blocks further taps on the die
    // until the hand-over.
    stateSpin = 2;
    rollButton->setSelectedIndex(2);
    if (diceAnimation) diceAnimation->setVisible(false);
    // A die that never rolled on this device (its start went unseen) still shows the last face.
    for (eng::Sprite* face : diceFaces) face->setVisible(false);
    diceFaces[step() - 1]->setVisible(true);
    LumoAudio::stop(spinSoundId);
}

void ScenePlayOff::setDiceColor() {
    // passTurn calls this 0.3 s into the hand-over, so the seat is read at that moment; if it has
    // left the match by then, the die keeps its colour.
    if (!rules::isInPlay(match, currentPlayer())) return;
    const eng::Color3B tint = seats::kDieTints[currentPlayer()];
    for (eng::Sprite* face : diceFaces) face->setColor(tint);
    if (diceAnimation) diceAnimation->setColor(tint);
    if (dieLining) LumoRes::initSprite(dieLining, "ScenePlay/DiceSeat" + std::to_string(currentPlayer() + 1) + ".png");
}

// ---- the computer ----

void ScenePlayOff::aiTurn() {
    // The chain runs on the background so that openPauseDialog can halt it by pausing that one
    // node. Counted from scheduleComputer, the die starts at 1.0 s, stops at 1.8 s and the choice
    // falls at 2.3 s.
    stateSpinIdleCallback();
    background->runAction(act::sequence(act::delay(0.8f), act::call([this] { stateSpinSpinCallback(); }),
                                        act::delay(0.5f), act::call([this] { aiCalculate(); })));
}

void ScenePlayOff::aiCalculate() {
    // With no movable pawn or just one, checkAvailablePawns has already acted and left the offer
    // empty, so this has a choice to make only when two or more were offered. A negative k moves
    // nothing.
    const int k = rules::aiCalculate(match, offer, eng::sharedRandom());
    if (k >= 0) runTurn(k);
}

void ScenePlayOff::scheduleComputer() {
    if (match.seatTypes[currentPlayer()] != rules::kComputer) return;
    background->runAction(act::sequence(act::delay(1.0f), act::call([this] { aiTurn(); })));
    // A turn can be handed over while a dialog is open. The new action is then held until
    // closePauseDialog resumes the background.
    if (LumoGUI::STATE > 0) background->pause();
}

// ---- moves ----

void ScenePlayOff::setPawnButtonsEnabled(bool on) {
    // Even with `on` set, only offered pawns get a live button, so `offer` must be filled before
    // this is called with true.
    for (int k = 0; k < 4; ++k) pawnButtons[k]->setEnabled(on && offer.pawn[k]);
}

void ScenePlayOff::withdrawChoice() {
    offer = {};
    for (eng::Sprite* marker : pawnMarkers) marker->setVisible(false);
    setPawnButtonsEnabled(false);
}

void ScenePlayOff::checkAvailablePawns() {
    // Three ways on from a roll: none movable ends the turn after 0.2 s with pawn -1, exactly one
    // moves by itself, and two or more are offered. `offer` is cleared first so that the first two
    // cases leave no old choice behind.
    const rules::Movable movable = rules::movablePawns(match);
    offer = {};
    if (movable.count == 0) {
        handOverPending = true;
        runAction(act::sequence(act::delay(0.2f), act::call([this] { endTurn(-1); })));
        return;
    }
    if (movable.count == 1) {
        runTurn(movable.first);
        return;
    }
    offer = movable;
    // Raises all four pawns of the seat, not just the offered ones; passTurn lowers all four
    // again.
    for (int k = 0; k < 4; ++k) setPawnDepth(currentPlayer(), k, 1);
    setPawnButtonsEnabled(true);
    showMarkers();
    onChoiceOffered();
}

void ScenePlayOff::showMarkers() {
    for (int k = 0; k < 4; ++k) {
        if (!offer.pawn[k]) continue;
        const board::Pawn& p = match.players[currentPlayer()][k];
        const float off = (!p.onFinish && p.pos == -1) ? 30.0f : 20.0f;
        pawnMarkers[k]->setPosition(shifted(board::drawnPoint(p, currentPlayer(), k)) + Vec2(off, off));
        pawnMarkers[k]->setVisible(true);
    }
    // Markers of pawns sharing a square would hide each other; spread them until none coincide.
    bool logged = false;
    // Example with three markers at x = 100: the first pass moves marker 0 to 85 and marker 1 to
    // 85, the second moves marker 0 to 70, and the third finds nothing to do, leaving 70, 85 and
    // 100. The pass repeats because one shift can cause a new overlap.
    for (bool moved = true; moved;) {
        moved = false;
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                if (!offer.pawn[a] || !offer.pawn[b]) continue;
                if (pawnMarkers[a]->getPosition() != pawnMarkers[b]->getPosition()) continue;
                if (!logged) eng::log("posSama");
                logged = true;
                pawnMarkers[a]->setPositionX(pawnMarkers[a]->getPositionX() - 15);
                moved = true;
            }
        }
    }
}

void ScenePlayOff::ButtonPilihPlayerCallback(eng::Node* sender) {
    if (frozen || !sender || !mayAct()) return;
    // The button's tag is the pawn's index. It is checked against the range and the offer, so a
    // late tap on a pawn no longer offered is ignored.
    const int k = sender->getTag();
    if (k < 0 || k > 3 || !offer.pawn[k]) return;
    LumoAudio::playEffect("sfx/touch");
    // Called before runTurn, which clears the offer and starts the move.
    onPawnChosen(k);
    runTurn(k);
}

// Only animates: match keeps the pawn's old place until checkCollision plays the move at the end
// of the walk. The freeze set here is lifted by endTurn if the same seat goes on, or at the end of
// passTurn's hand-over.
void ScenePlayOff::runTurn(int k) {
    const rules::Path path = rules::movePath(match, k);
    // Leaves before the freeze is set; with no path there would be no walk to end it.
    if (path.count == 0) return;
    frozen = true;
    moveRunning = true;
    offer = {};
    for (eng::Sprite* marker : pawnMarkers) marker->setVisible(false);
    runAction(act::sequence(act::delay(0.2f), act::call([this] { setPawnButtonsEnabled(false); })));
    const int s = currentPlayer();
    eng::SkeletonNode* pawn = players[s].pawns[k];
    // A pawn captured moments ago may still be walking home; its move starts from the yard.
    settle(pawn, match.players[s][k], s, k);
    pawn->setLocalZOrder(2);
    pawn->setAnimation(1, "Senang", false);
    if (path.leavesYard) {
        LumoAudio::playEffect(monster(s, 'A'));
        pawn->runAction(act::sequence(
            act::jumpBy(0.5f, {0, 0}, 30, 1), act::jumpBy(0.5f, {0, 0}, 30, 1),
            act::call([] { LumoAudio::playEffect("sfx/chara_lompat"); }), act::delay(0.2f),
            act::spawn(act::jumpTo(0.5f, shifted(path.points[0].point), 20, 1),
                       act::sequence(act::delay(0.2f), act::scaleTo(0.3f, 0.25f))),
            act::scaleTo(0.1f, 0.25f, 0.2f), act::scaleTo(0.15f, 0.25f), act::call([this, k] { checkCollision(k); })));
        return;
    }
    // The hops are separate actions started together, each delayed by its index: hop 0 starts at
    // 0.1 s, hop 1 at 0.6 s, hop 2 at 1.1 s.
    for (int i = 0; i < path.count; ++i) {
        pawn->runAction(act::sequence(
            act::delay(i * 0.5f + 0.1f),
            act::spawn(act::call([] { LumoAudio::playEffect("sfx/chara_lompat"); }),
                       act::jumpTo(0.5f, shifted(path.points[i].point), 50, 1),
                       act::sequence(act::ease(EaseType::SineIn, act::scaleTo(0.2f, 0.25f, 0.3f)),
                                     act::ease(EaseType::BackOut, act::scaleTo(0.4f, 0.25f))))));
    }
    // The last hop's start plus 0.6 s, the length of its squash and stretch (0.2 + 0.4), which
    // outlasts the 0.5 s jump. Six squares give 2.5 + 0.1 + 0.6 = 3.2 s. Change the hop times and
    // this together, or the move is settled before the figure lands.
    const float walk = (path.count - 1) * 0.5f + 0.1f + 0.6f;
    pawn->runAction(act::sequence(act::delay(walk), act::call([this, k] { checkCollision(k); })));
}

bool ScenePlayOff::isOnStartTile(int k) const {
    if (!rules::isInPlay(match, currentPlayer()) || k < 0 || k > 3) return false;
    return board::isOnStartTile(match.players[currentPlayer()][k].pos);
}

void ScenePlayOff::updateJmlFinish() {
    if (!rules::isInPlay(match, currentPlayer())) return;
    GlobalVar::setLabelWithValue(countLabels[currentPlayer()], rules::finishedCount(match, currentPlayer()), 1);
}

void ScenePlayOff::checkCollision(int k) {
    moveRunning = false;
    // Here the move enters `match`; the outcome only tells which animation follows. endTurn is
    // called in each case, also after a failed move, since it is what ends the freeze.
    const rules::MoveOutcome out = rules::playMove(match, k);
    if (out.seat < 0) {
        eng::log("ScenePlayOff: pawn %d of seat %d could not move", k, currentPlayer());
    } else if (out.reachedHome) {
        LumoAudio::playEffect(monster(out.seat, 'B'));
        updateJmlFinish();
        hopToFinishedSpot(out.seat, k);
    } else if (out.victims.count > 0) {
        for (int w = 0; w < 4; ++w)
            if (out.victims.pawn[w]) walkHome(out.victims.seat, w, out.victims.from[w]);
    }
    endTurn(k);
}

void ScenePlayOff::setPawnDepth(int s, int k, int z) {
    players[s].pawns[k]->setLocalZOrder(match.players[s][k].finished ? kFinishedZ : z);
}

void ScenePlayOff::hopToFinishedSpot(int s, int k) {
    const board::Pawn& p = match.players[s][k];
    eng::SkeletonNode* pawn = players[s].pawns[k];
    // Runs after playMove, so the drawn point and scale are already those of the finished pawn.
    pawn->runAction(act::spawn(act::jumpTo(0.4f, shifted(board::drawnPoint(p, s, k)), 25, 1),
                               act::scaleTo(0.4f, board::drawnScale(p))));
}

void ScenePlayOff::walkHome(int v, int w, const board::Pawn& from) {
    eng::SkeletonNode* pawn = players[v].pawns[w];
    // `match` already has this pawn back home, so the figure is first placed where it was
    // captured, from the copy in `from`.
    settle(pawn, from, v, w);
    pawn->clearTracks();
    pawn->setToSetupPose();
    pawn->setAnimation(0, "Sedih", true);
    LumoAudio::playEffect(monster(v, 'A'));
    // Steps follow each other without a gap: step j starts at j * 0.15 + 0.1 s and lasts 0.15 s.
    // With 10 points the last one ends at 1.75 s, just when the final jump into the yard begins.
    // The turn does not wait for this walk.
    const rules::Path path = rules::walkHomePath(from, v);
    for (int j = 1; j <= path.count; ++j) {
        pawn->runAction(act::sequence(act::delay(j * 0.15f + 0.1f),
                                      act::moveTo(0.15f, shifted(path.points[j - 1].point))));
    }
    pawn->runAction(act::sequence(
        act::delay(path.count * 0.15f + 0.15f + 0.1f), act::call([] { LumoAudio::playEffect("sfx/toing"); }),
        act::spawn(act::jumpTo(0.5f, shifted(posRumah[4 * v + w]), 20, 1), act::scaleTo(0.3f, 0.45f)),
        act::delay(0.5f), act::call([pawn] { restIdle(pawn); })));
}

// `k` is the pawn that moved, or -1 when the roll could not be used. In that case no figure needs
// resting and the end of the match is not looked at.
void ScenePlayOff::endTurn(int k) {
    handOverPending = false;
    if (k != -1 && rules::isInPlay(match, currentPlayer())) {
        eng::SkeletonNode* pawn = players[currentPlayer()].pawns[k];
        setPawnDepth(currentPlayer(), k, 0);
        restIdle(pawn);
    }
    if (k != -1 && match.gameOver) {
        finishMatch();
        return;
    }
    const int before = match.currentPlayer;
    rules::handOver(match);
    // A seat that has left keeps no turn, not even after its 6.
    if (!rules::isInPlay(match, match.currentPlayer))
        match.currentPlayer = rules::nextSeatInPlay(match.seatTypes, match.currentPlayer);
    // The same seat goes on, so there is no turn character to change and the freeze ends at once.
    // Otherwise passTurn keeps it until its animation is done.
    if (match.currentPlayer == before) {
        frozen = false;
    } else {
        passTurn(before);
    }
    afterHandOver();
}

void ScenePlayOff::showBoard() {
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < 4; ++k) {
            eng::SkeletonNode* figure = players[s].pawns[k];
            if (!figure) continue;
            if (rules::isInPlay(match, s)) {
                settle(figure, match.players[s][k], s, k);
            } else {
                figure->stopAllActions();
                figure->setPosition({-100, -100});
            }
        }
        if (countLabels[s] && rules::isInPlay(match, s))
            GlobalVar::setLabelWithValue(countLabels[s], rules::finishedCount(match, s), 1);
    }
    // While the die rolls, its face stays hidden behind the animation; showStoppedDie will show
    // the right one.
    if (stateSpin != 1) {
        for (eng::Sprite* face : diceFaces) face->setVisible(false);
        diceFaces[step() - 1]->setVisible(true);
    }
}

void ScenePlayOff::removeFromPlay(int seat) {
    rules::removeSeat(match, seat);
}

void ScenePlayOff::winBy(int seat) {
    rules::declareWinner(match, seat);
    // Any pawn but -1 will do: endTurn looks at gameOver only after a move, so -1 would pass the
    // turn on instead of showing the result.
    endTurn(0);
}

// Makes the die ready for the next roll. The computer's 1.0 s wait outlasts passTurn's 0.5 s
// animation, so its die starts after the new character has grown.
void ScenePlayOff::afterHandOver() {
    stateSpin = 0;
    rollButton->setSelectedIndex(0);
    scheduleComputer();
}

void ScenePlayOff::passTurn(int old) {
    // The hand-over blocks input until the new seat's character has grown, also after a roll that
    // nothing could use (which did not freeze the scene).
    frozen = true;
    if (eng::Label* label = players[old].nameLabel)
        label->runAction(act::sequence(act::delay(0.4f), act::hide()));
    offer = {};
    setPawnButtonsEnabled(false);
    for (int k = 0; k < 4; ++k) setPawnDepth(old, k, 0);
    const int s = currentPlayer();
    // Must come before the lines below, which scale and animate turnCharacter for the new seat.
    buildTurnCharacter(s, slotPosition(seatSlot[s]));
    turnCharacter->setScale(0);
    if (turnPanel) turnPanel->runAction(act::moveTo(0.3f, slotPosition(seatSlot[s])));
    // The panel slides for 0.3 s, then the die takes the new colour and the character grows for
    // 0.2 s, so input returns after 0.5 s.
    turnCharacter->runAction(act::sequence(act::delay(0.3f), act::call([this] { setDiceColor(); }),
                                           act::ease(EaseType::BackOut, act::scaleTo(0.2f, turnCharScale)),
                                           act::call([this] {
                                               // A dialog opening now keeps its own freeze.
                                               if (LumoGUI::STATE != 99) unfreeze();
                                           })));
    if (eng::Label* label = players[s].nameLabel)
        label->runAction(act::sequence(act::delay(0.4f), act::show()));
}
