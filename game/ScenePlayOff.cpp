// The offline match: set-up of the board, die, menu and seats, and the scene's input.
#include "game/ScenePlayOff.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"
#include "game/kit/Scenery.h"
#include "game/kit/TextFit.h"
#include "game/rules/SavedGame.h"

namespace act = eng::act;
using eng::Vec2;

// This table and the two after it are indexed by seat, 0 to 3, so entry s in each must belong to
// the same figure: skeletonFiles[s] is always loaded together with atlasFiles[s].
const char* const ScenePlayOff::skeletonFiles[4] = {"spine/Rodo.json", "spine/Rira.json", "spine/Vuva.json",
                                                    "spine/Ruzi.json"};
const char* const ScenePlayOff::atlasFiles[4] = {"spine/Rodo.atlas", "spine/Rira.atlas", "spine/Vuva.atlas",
                                                 "spine/Ruzi.atlas"};
const char* const ScenePlayOff::iconFiles[4] = {"ScenePlay/IconPlayerRodo.png", "ScenePlay/IconPlayerRira.png",
                                                "ScenePlay/IconPlayerVuva.png", "ScenePlay/IconPlayerRuzi.png"};

namespace {

const char* kFont = "fonts/House Holiday TTF Sans.ttf";
// Scene points in this block are design coordinates and go through shifted(), which adds
// GlobalVar::relativeSize, before a node is placed.
const Vec2 kDiePoint = {905, 180};
// Rows of the players' panel, filled in order of the occupied seats rather than by seat number;
// slotPosition reads them with a count from 1.
const Vec2 kSlots[4] = {{962, 580}, {962, 501}, {962, 421}, {962, 325}};
const Vec2 kPawnButtonPoints[4] = {{870, 585}, {870, 510}, {870, 424}, {870, 338}};
// By seat, measured from board::kOverlayCentre: above, right, below, left.
const Vec2 kCountOffsets[4] = {{0, 53}, {53, 0}, {0, -53}, {-53, 0}};
const Vec2 kEmblemOffsets[4] = {{0, -15}, {0, -5}, {0, -5}, {0, 5}};
constexpr float kNameWidth = 172;  // inside the 212-wide name panel, clear of its rim

// Under every pawn, drawn before it: a light base with a dark rim, so that a pawn on a square of
// its own colour still shows, in greyscale too.
void addPawnRing(eng::SkeletonNode* pawn) {
    auto ring = LumoRes::createSprite("ScenePlay/PawnRing.png");
    if (!ring) return;
    // The body in the figure's own space (its box leaves room above for jumps), a little wider
    // than the body so the rim shows around it.
    const eng::Rect body = pawn->getNodeToParentTransform().inverse().applyToRect(pawn->getBoundingBox());
    // The ring ends up 1.12 times as wide as the body: a body 100 wide and a picture 80 wide give
    // a scale of 1.4, so 112. The max keeps a picture of zero width from dividing by zero.
    ring->setScale(1.12f * body.size.width / std::max(1.0f, ring->getContentSize().width));
    ring->setPosition(body.midX(), body.minY() + body.size.height * 0.45f);
    // As a child of the pawn, the ring moves and scales with it and needs no updating of its own.
    pawn->addChild(std::move(ring), -1);
}

// fmt must hold exactly one int conversion. Results longer than 63 characters are cut off, so keep
// the picture names short.
std::string numbered(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

// A copy of a picture at a smaller scale, centred on the button's face (pressed and disabled looks).
std::unique_ptr<eng::Sprite> centredCopy(const std::string& name, float scale) {
    auto s = LumoRes::createSprite(name);
    if (!s) return nullptr;
    eng::Size size = s->getContentSize();
    s->setScale(scale);
    // Shifts the copy by half the space the shrinking leaves: a 100 by 40 picture at 0.5 goes to
    // (25, 10), leaving the same margin on both sides.
    s->setPosition(size.width * (1 - scale) / 2, size.height * (1 - scale) / 2);
    return s;
}

std::unique_ptr<eng::MenuItemSprite> framedButton(const std::string& name, eng::MenuCallback cb, bool disabledLook) {
    auto normal = LumoRes::createSprite(name);
    if (!normal) {
        eng::log("ScenePlayOff: no image \"%s\" for a button", name.c_str());
        return nullptr;
    }
    std::unique_ptr<eng::Sprite> disabled;
    if (disabledLook) {
        disabled = centredCopy(name, 0.5f);
        if (disabled) disabled->setColor({195, 117, 48});
    }
    return eng::MenuItemSprite::create(std::move(normal), centredCopy(name, 0.75f), std::move(disabled),
                                       std::move(cb));
}

}  // namespace

Vec2 ScenePlayOff::shifted(Vec2 p) { return p + GlobalVar::relativeSize; }
// n counts from 1: 3 gives kSlots[2], (962, 421) before the shift. Anything outside 1 to 4 falls
// back to the first row instead of reading past the table.
Vec2 ScenePlayOff::slotPosition(int n) { return shifted(kSlots[(n >= 1 && n <= 4) ? n - 1 : 0]); }

std::unique_ptr<eng::Scene> ScenePlayOff::scene() { return wrap(create()); }

std::unique_ptr<ScenePlayOff> ScenePlayOff::create() { return createInitialised<ScenePlayOff>(); }

// The order matters. loadedGame must be set before readSetUp chooses its source, and the match
// must be ready before the die and the seats are drawn from it. Seats come after the board and
// menu because buildSeat places turnPanel and fills countLabels, which those create.
bool ScenePlayOff::init() {
    GlobalVar::jniLogEvent(eventName());
    listenTouchesAndKeys([this](const eng::Touch& t) { return onTouchBegan(t); }, [this](eng::KeyCode k) { onKey(k); });
    frozen = false;
    nextScene = 0;
    loadedGame = CustomVar::isLoadGame;
    readSetUp();
    stateSpin = 0;
    numSeats = 4;
    spinSoundId = -1;
    buildBoard();
    buildDice();
    buildMenu();
    for (int s = 0; s < 4; ++s)
        if (match.seatTypes[s] != rules::kNobody) buildSeat(s);
    playOpening();
    return true;
}

void ScenePlayOff::readSetUp() {
    rules::SeatTypes types{};
    // Read for both kinds of start, so that a saved match that is turned down can still be
    // replaced by a new one with the same kinds of players.
    for (int s = 0; s < 4; ++s) types[s] = loadedGame ? CustomVar::sv_typePlayer[s] : CustomVar::typePlayer[s];
    match = rules::newMatch(types);
    rolls = {};
    if (loadedGame) {
        const rules::SavedGame saved = CustomVar::setup.savedGame();
        match = saved.match;
        rolls = saved.rolls;
        // The store already refuses unsound saves; this guards a mirror filled some other way.
        if (const char* why = rules::matchError(match)) {
            eng::log("ScenePlayOff: saved game not playable (%s); starting afresh", why);
            match = rules::newMatch(types);
            // The rolls belong to the match just given up, so they go with it. In the branch below
            // only the record is at fault, and the saved match is kept.
            rolls = {};
        } else if (const char* bad = rules::rollRecordError(rolls, match)) {
            eng::log("ScenePlayOff: roll record dropped (%s)", bad);
            rolls = {};
        }
    }
}

std::string ScenePlayOff::seatName(int s) const {
    return loadedGame ? CustomVar::sv_playerName[s] : CustomVar::playerName[s];
}

// True only while the current player is still in play and is a human. Touches on pawns to move
// them and the focus targets both depend on it.
bool ScenePlayOff::mayAct() const {
    return rules::isInPlay(match, currentPlayer()) && match.seatTypes[currentPlayer()] == rules::kHuman;
}

void ScenePlayOff::buildBoard() {
    // The board picture's own backdrop goes on past its sides in windows wider than it (21:9):
    // the same blue-to-green rows, as wide as any window.
    constexpr float kBackdropWidth = 8192, kPictureHeight = 944;
    // The board and the players' panel stand still under everything else: drawn once.
    eng::Node* still = addStillLayer(this, 0);
    auto backdrop = eng::LayerGradient::create({0x7f, 0xd4, 0xff, 255}, {0x4f, 0xb8, 0x4a, 255});
    backdrop->setContentSize({kBackdropWidth, kPictureHeight});
    // Half the size is taken off the window's centre, so the gradient is centred: in a window 1366
    // wide its left edge is at 683 - 4096 = -3413.
    backdrop->setPosition(GlobalVar::winSize.width / 2 - kBackdropWidth / 2, GlobalVar::winSize.height / 2 - kPictureHeight / 2);
    still->addChild(std::move(backdrop), 0);
    auto bg = LumoRes::createSprite("ScenePlay/BGScenePlay.png");
    if (!bg) bg = eng::Sprite::create();  // the computer's steps need this node even without its picture
    bg->setPosition(GlobalVar::winSize.width / 2, GlobalVar::winSize.height / 2);
    background = still->addChild(std::move(bg), 0);
    if (auto overlay = LumoRes::createSprite("ScenePlay/FGAtap.png")) {
        overlay->setPosition(shifted(board::kOverlayCentre));
        // Layer 10 lies over the pawns added at layer 0; the count labels use 11 so that they stay
        // readable on top of this picture.
        boardOverlay = addChild(std::move(overlay), 10);
    }
    if (auto panel = LumoRes::createSprite("ScenePlay/PanelPlayer.png")) {
        // The name labels in buildSeat subtract the same panelDrop(), so panel and names move down
        // together; change both or neither.
        panel->setPosition(shifted({905, 700 - panelDrop()}));
        still->addChild(std::move(panel), 0);
    }
    buildPanelExtras();
    if (auto turn = LumoRes::createSprite("ScenePlay/PanelTurn.png")) {
        // Left without a position here: buildSeat moves it to the current player's row, which is
        // known only once that seat has been counted.
        turnPanel = addChild(std::move(turn), 1);
    }
}

void ScenePlayOff::buildDice() {
    if (auto base = LumoRes::createSprite("ScenePlay/DiceBG.png")) {
        base->setPosition(shifted(kDiePoint));
        addChild(std::move(base), 0);
    }
    // Lies on the tray's felt, which sits 3 units above the tray picture's centre.
    if (auto lining = LumoRes::createSprite("ScenePlay/DiceSeat1.png")) {
        lining->setPosition(shifted(kDiePoint + Vec2(0, 3)));
        dieLining = addChild(std::move(lining), 0);
    }
    if (auto spin = LumoRes::createSprite("ScenePlay/AnimasiDice1.png")) {
        spin->setPosition(shifted(kDiePoint));
        // The animation runs from the start while hidden, so showing the node is enough to see the
        // die spin. Five frames of 0.05 s make a turn of 0.25 s.
        spin->setVisible(false);
        diceAnimation = addChild(std::move(spin), 0);
        std::vector<std::string> frames;
        for (int i = 1; i <= 5; ++i) frames.push_back(numbered("ScenePlay/AnimasiDice%d.png", i));
        diceAnimation->runAction(act::repeatForever(act::animate(eng::Animation::createWithFrameNames(frames, 0.05f))));
    }
    for (int i = 0; i < 6; ++i) {
        auto face = LumoRes::createSprite(numbered("ScenePlay/Dice%d.png", i + 1));
        // An empty sprite keeps every entry of diceFaces non-null, which the line after this loop
        // relies on.
        if (!face) face = eng::Sprite::create();
        face->setPosition(shifted(kDiePoint));
        face->setVisible(false);
        diceFaces[i] = addChild(std::move(face), 0);
    }
    // A match may start with a roll already standing: a step of 4 shows diceFaces[3], which is
    // Dice4.png. Any value outside 1 to 6 leaves all the faces hidden.
    if (step() >= 1 && step() <= 6) diceFaces[step() - 1]->setVisible(true);
}

void ScenePlayOff::buildMenu() {
    std::vector<std::unique_ptr<eng::MenuItem>> items;
    for (int k = 0; k < 4; ++k) {
        auto b = framedButton(numbered("ScenePlay/PlayerNumber%d.png", k + 1),
                              [this](eng::Node* s) { ButtonPilihPlayerCallback(s); }, true);
        if (!b) b = eng::MenuItemSprite::create(eng::Sprite::create(), nullptr);
        b->setPosition(shifted(kPawnButtonPoints[k]));
        b->setTag(k);
        // Being enabled is what marks a pawn as selectable: touches, number keys and focus all
        // test this button before activating it.
        b->setEnabled(false);
        pawnButtons[k] = b.get();
        items.push_back(std::move(b));
    }
    std::vector<std::unique_ptr<eng::MenuItem>> states;
    for (const char* name : {"ScenePlay/ButtonRoll.png", "ScenePlay/ButtonStop.png", "ScenePlay/ButtonRoll0.png"}) {
        auto b = framedButton(name, nullptr, false);
        // A missing picture still takes up its place, so the later states keep their index in the
        // toggle: 0 for ButtonRoll, 1 for ButtonStop, 2 for ButtonRoll0. The states carry no
        // callback; the toggle around them does.
        states.push_back(b ? std::move(b) : eng::MenuItem::create());
    }
    auto roll = eng::MenuItemToggle::create(std::move(states), [this](eng::Node* s) { ButtonSpinCallback(s); });
    roll->setPosition(shifted({906, 49}));
    // The raw pointer has to be taken before the move on the next line hands ownership to the
    // list, and from there to the menu.
    rollButton = roll.get();
    items.push_back(std::move(roll));
    if (auto pause = LumoRes::createButton("ScenePlay/ButtonPause.png", [this](eng::Node* s) { ButtonPauseCallback(s); },
                                           0, 0)) {
        GlobalVar::pin(pause.get(), {40, 736}, GlobalVar::kTopLeft);
        pauseButton = pause.get();
        items.push_back(std::move(pause));
    }
    auto m = eng::Menu::create(std::move(items));
    m->setPosition(0, 0);
    menu = addChild(std::move(m), 1);
    for (int k = 0; k < 4; ++k) {
        auto marker = LumoRes::createSprite(numbered("ScenePlay/IconPlayerNumber%d.png", k + 1));
        if (!marker) marker = eng::Sprite::create();
        marker->setScale(0.8f);
        marker->setVisible(false);
        pawnMarkers[k] = addChild(std::move(marker), 3);
    }
    // Made for all four seats, hidden and showing 0; buildSeat reveals and fills those of the
    // occupied ones.
    for (int s = 0; s < 4; ++s) {
        auto label = eng::Label::createWithTTF("0", kFont, 50);
        label->setPosition(shifted(board::kOverlayCentre + kCountOffsets[s]));
        label->setVisible(false);
        countLabels[s] = addChild(std::move(label), 11);
    }
}

void ScenePlayOff::buildSeat(int s) {
    // Counted before use, so the first occupied seat gets slot 1. With seats 0 and 2 taken, they
    // get slots 1 and 2 and the panel has no gap. Each seat must be built once only, in ascending
    // order.
    ++activeCount;
    seatSlot[s] = activeCount;
    auto label = eng::Label::createWithTTF(seatName(s), kFont, 35);
    label->setPosition(shifted({903, 705 - panelDrop()}));
    label->setVisible(false);
    players[s].nameLabel = addChild(std::move(label), 1);
    textfit::boxIn(players[s].nameLabel, kNameWidth);
    for (int k = 0; k < 4; ++k) {
        const board::Pawn& p = match.players[s][k];
        auto figure = eng::SkeletonNode::create(skeletonFiles[s], atlasFiles[s], 1.0f);
        eng::SkeletonNode* raw = figure.get();
        // A random delay in tenths of a second, 0.3 s for a 3, keeps the figures from idling in
        // step. The action runs on the pawn itself, and the captured raw pointer is that same
        // pawn.
        raw->runAction(act::sequence(act::delay(eng::sharedRandom().randomInt(1, 9) / 10.0f),
                                     act::call([raw] { raw->setAnimation(0, "Idle", true); })));
        raw->setPosition(shifted(board::drawnPoint(p, s, k)));
        raw->setScale(board::drawnScale(p));
        addPawnRing(raw);
        // Tag 1 means the pawn is free to cheer; onTouchBegan looks for it and cheer() changes it
        // for a while.
        players[s].pawns[k] = addChild(std::move(figure), p.finished ? kFinishedZ : 0, 1);
    }
    countLabels[s]->setVisible(true);
    GlobalVar::setLabelWithValue(countLabels[s], rules::finishedCount(match, s), 1);
    if (auto icon = LumoRes::createSprite(iconFiles[s])) {
        icon->setPosition(slotPosition(activeCount));
        seatIcons[s] = addChild(std::move(icon), 0);
    }
    if (auto emblem = LumoRes::createSprite(iconFiles[s])) {
        // The emblem takes its x from one entry of posRumah and its y from the next: for seat 2
        // these are entries 8 and 9. The seat's own offset is then added.
        emblem->setPosition(shifted(Vec2(posRumah[4 * s].x, posRumah[4 * s + 1].y) + kEmblemOffsets[s]));
        addChild(std::move(emblem), 0);
    }
    if (s == currentPlayer()) {
        players[s].nameLabel->setVisible(true);
        buildTurnCharacter(s, slotPosition(activeCount));
        if (turnCharacter) turnCharacter->setScale(turnCharScale);
        if (turnPanel) turnPanel->setPosition(slotPosition(activeCount));
        setDiceColor();
    }
}

void ScenePlayOff::buildTurnCharacter(int s, Vec2 at) {
    // The former figure is removed before its pointer is overwritten, so calling this again leaves
    // one turn character on the scene, not two.
    if (turnCharacter) turnCharacter->removeFromParent();
    auto figure = eng::SkeletonNode::create(skeletonFiles[s], atlasFiles[s], 1.0f);
    figure->setPosition(at);
    figure->setAnimation(0, "Idle", true);
    turnCharacter = addChild(std::move(figure), 1);
}

bool ScenePlayOff::onTouchBegan(const eng::Touch& touch) {
    // With a dialog up (or on its way) the board takes no taps: the dialog has the screen.
    if (frozen || LumoGUI::STATE != 0) return false;
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    if (mayAct()) {
        for (int k = 0; k < 4; ++k) {
            eng::SkeletonNode* pawn = players[currentPlayer()].pawns[k];
            // A pawn whose button is disabled is passed over here, so the tap can still make it
            // cheer in the loop below.
            if (pawn && pawnButtons[k]->isEnabled() && pawn->getBoundingBox().containsPoint(p)) {
                // Goes through the number button, so a tap on the figure and a press of the button
                // end in the same callback.
                pawnButtons[k]->activate();
                return true;
            }
        }
    }
    // Covers the pawns of all occupied seats, whoever's turn it is, so these taps work during the
    // computer's turn too.
    for (int s = 0; s < 4; ++s) {
        if (match.seatTypes[s] == rules::kNobody) continue;
        for (eng::SkeletonNode* pawn : players[s].pawns) {
            if (pawn && pawn->getTag() == 1 && pawn->getBoundingBox().containsPoint(p)) {
                cheer(pawn, s);
                return true;
            }
        }
    }
    return true;
}

void ScenePlayOff::cheer(eng::SkeletonNode* pawn, int s) {
    LumoAudio::playEffect(numbered("sfx/monster_%dA", s + 1));
    // While the tag is 9 further taps on this pawn are ignored, so a cheer cannot be started again
    // over itself in its two seconds.
    pawn->setTag(9);
    // Plays on track 1, over the idle loop on track 0.
    pawn->setAnimation(1, "Senang", false);
    pawn->runAction(act::sequence(act::delay(2.0f), act::call([pawn] {
                                      pawn->setTag(1);
                                      pawn->clearTracks();
                                      // Clearing the tracks leaves the skeleton in its last pose,
                                      // so it is set back before the idle loop starts afresh.
                                      pawn->setToSetupPose();
                                      pawn->setAnimation(0, "Idle", true);
                                  })));
}

std::vector<focus::Target> ScenePlayOff::focusTargets() {
    std::vector<focus::Target> out;
    if (LumoGUI::STATE != 0 || !menu->isEnabled() || !mayAct()) return out;
    const int s = currentPlayer();
    for (int k = 0; k < 4; ++k) {
        // A pawn has to be both in the current offer and enabled to receive the focus.
        if (!offer.pawn[k] || !pawnButtons[k]->isEnabled()) continue;
        eng::MenuItem* button = pawnButtons[k];
        // The focus is shown on the figure on the board, while confirming it activates the
        // matching number button.
        focus::add(out, focus::nodeTarget(players[s].pawns[k], [button] { button->activate(); }));
    }
    // The die is offered only when no pawn can be picked and stateSpin is still below 2, so a
    // pending choice of pawn comes first.
    if (out.empty() && stateSpin < 2) focus::add(out, focus::buttonTarget(rollButton, true));
    return out;
}

void ScenePlayOff::onKey(eng::KeyCode key) {
    using eng::KeyCode;
    // Keys of the board while no dialog is up: Space rolls and stops the die (as does Enter on the
    // focused die), 1 to 4 pick the pawn of that number, P pauses as Back does.
    const bool board = LumoGUI::STATE == 0 && menu->isEnabled();
    if (key == KeyCode::Space) {
        if (board) rollButton->activate();
        return;
    }
    if (key >= KeyCode::Num1 && key <= KeyCode::Num4) {
        // Relies on the codes Num1 to Num4 being consecutive: Num3 gives index 2, the third pawn.
        eng::MenuItem* button = pawnButtons[static_cast<int>(key) - static_cast<int>(KeyCode::Num1)];
        if (board && button->isEnabled()) button->activate();
        return;
    }
    // P also resumes, so that it works both ways; it does not answer the other dialogs.
    if (key == KeyCode::P && LumoGUI::STATE > 1) return;
    if (key != KeyCode::Back && key != KeyCode::P) return;
    eng::log("state: %d", LumoGUI::STATE);
    // Each dialog state has its own answer to Back. P gets this far only in states 0 and 1 (or
    // below), where it pauses and resumes; in state 2, for example, Back calls callNo while P has
    // already returned.
    switch (LumoGUI::STATE) {
        case 0: ButtonPauseCallback(nullptr); break;
        case 1: callResume(nullptr); break;
        case 2: callNo(nullptr); break;
        case 3: callDone(nullptr); break;
        case 4: callRollsBack(nullptr); break;
        default: break;
    }
}
