/*
 * Lets the player give each of four seats a type and a name, then starts the offline match or goes
 * back to the play selection. Until Go is pressed, a seat's choice lives only in the tag of its
 * sign text and its name in the label on its plate; Go copies both into CustomVar. Input is gated
 * twice, by frozen and by LumoGUI::STATE, which is 0 on the main view, 1 in the name dialog and 99
 * while one changes into the other. On the way out nextScene must be set before playClosing,
 * because afterClosing chooses the following scene from it.
 */
#include "game/SceneSelectPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/ScenePlayOff.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/kit/CharacterPoke.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"
#include "game/kit/Motion.h"
#include "game/kit/NameField.h"
#include "game/kit/Scenery.h"
#include "game/kit/SeatLayout.h"
#include "game/kit/TextFit.h"

namespace act = eng::act;
using eng::EaseType;
using eng::Vec2;

namespace {

const char* kFont = "fonts/House Holiday TTF Sans.ttf";
// LumoGUI::STATE numbers of this scene.
constexpr int kStateNameDialog = 1, kStateSwitching = 99;

// Indexed by the tag of a seat's sign text, which runs from 1 to 3, so entry 0 only fills the gap.
const char* const kSignTexts[4] = {"", "SceneSelectPlayer/TextPlayerNone.png", "SceneSelectPlayer/TextPlayerCom.png",
                                   "TextPlayerHuman.png"};
// The one Back button serves both views: at the first position it leaves the scene, at the second
// it cancels the name dialog.
const Vec2 kBackHome = {68, 55};
const Vec2 kBackInDialog = {452, 227};

// The seats stand on the window's bottom edge; the name dialog is a dialog in the middle.
Vec2 ground(Vec2 p) { return GlobalVar::pinned(p, GlobalVar::kGround); }
Vec2 middle(float x, float y) { return GlobalVar::pinned({x, y}, GlobalVar::kMiddle); }

using motion::backOutTo;
using motion::delayed;
using motion::elasticSettle;

// The centre in the node's own coordinates, which is what a child of that node needs as its
// position.
eng::Vec2 centreOf(const eng::Node* n) {
    eng::Size size = n->getContentSize();
    return {size.width / 2, size.height / 2};
}

}  // namespace

// Tags follow the order in which a sign turns, not the seat type numbers: tag 1 (none) gives 0,
// tag 2 (computer) gives 2 and tag 3 (human) gives 1. An unknown tag gives an empty seat.
int SceneSelectPlayer::seatTypeOfTag(int tag) {
    switch (tag) {
        case 2: return 2;
        case 3: return 1;
        default: return 0;
    }
}

std::unique_ptr<eng::Scene> SceneSelectPlayer::scene() { return wrap(create()); }

std::unique_ptr<SceneSelectPlayer> SceneSelectPlayer::create() { return createInitialised<SceneSelectPlayer>(); }

// The builders run before the animations because playSeatEntrance and playOpening use the nodes
// they create. Input stays frozen from playOpening until the title has settled.
bool SceneSelectPlayer::init() {
    GlobalVar::jniLogEvent("SceneSelectPlayer");
    listenTouchesAndKeys([this](const eng::Touch& t) { return onTouchBegan(t); }, [this](eng::KeyCode k) { onKey(k); });
    frozen = false;
    nextScene = 0;
    buildScenery();
    buildSeats();
    buildButtons();
    buildNameDialog();
    playSeatEntrance();
    // The labels were made in buildSeats, before the stored names were loaded, so they are filled
    // again here.
    CustomVar::loadPlayerName();
    for (int s = 0; s < 4; ++s) nameLabels[s]->setString(CustomVar::playerName[s]);
    playOpening();
    return true;
}

void SceneSelectPlayer::buildScenery() {
    addMeadowScenery(this);
    title = seats::addSprite(this, "SceneSelectPlayer/TitleSelectPlayer.png", GlobalVar::pinned({514, 908}, GlobalVar::kTop), 2);
    title->setLayoutFollow(GlobalVar::kTop);
    GlobalVar::setAnchor(title, 0.5f, 1);
    hint = seats::addSprite(this, "TextInfoGo.png", GlobalVar::pinned({685, 56}, GlobalVar::kBottomRight), 2);
    hint->setLayoutFollow(GlobalVar::kBottomRight);
    hint->runAction(act::repeatForever(act::blink(1, 1)));
}

void SceneSelectPlayer::buildSeats() {
    for (int s = 0; s < 4; ++s) {
        hills[s] = seats::addSprite(this, "BukitSelectPlayer.png", ground(seats::kHills[s]), 1);
        // Anchored at its foot, so the stretch in the entrance grows the hill upwards and leaves
        // its base on the ground.
        hills[s]->setAnchorPoint({0.5f, 0});
        namePlates[s] = seats::addSprite(this, "PanelNamePlayer.png", ground(seats::kNamePanels[s]), 2);
        // Scale 0 means more than hidden: touchNamePlate and focusTargets accept a plate only at
        // scale 0.5, so a seat with nobody in it cannot be named.
        namePlates[s]->setScale(0);
        poleShadows[s] = seats::addSprite(this, "PanelPlayerGagangBayangan.png", ground(seats::kHandleShadows[s]), 2);
        poleShadows[s]->setScale(0);
        poles[s] = seats::addSprite(this, "PanelPlayerGagang.png", ground(seats::kHandles[s]), 2);
        GlobalVar::setAnchor(poles[s], 0.5f, 0);
        poles[s]->setScale(0);
        // The sign is a child of its pole and therefore grows with it. Its bounding box is in the
        // pole's coordinates, which touchSign has to allow for.
        signs[s] = seats::addSprite(poles[s], "PanelPlayer.png", centreOf(poles[s]) + Vec2(0, 15), 0);
        signTexts[s] = seats::addSprite(signs[s], kSignTexts[1], centreOf(signs[s]), 0);
        // Tag 1 matches the "none" picture just loaded; the two must change together, since
        // ButtonGoCallback reads only the tag.
        signTexts[s]->setTag(1);

        auto figure = eng::SkeletonNode::create(ScenePlayOff::skeletonFiles[s], ScenePlayOff::atlasFiles[s], 0.75f);
        // Starts well above the hill. In the entrance the hill rises by 100 and the figure drops
        // by 100, so the gap between them closes by 200.
        figure->setPosition(ground(seats::kHills[s]) + Vec2(0, 375));
        figure->setAnimation(0, "Idle", true);
        characters[s] = addChild(std::move(figure), 1, 1);
        GlobalVar::setAnchor(characters[s], 0.5f, 0);
        characters[s]->setVisible(false);

        auto label = eng::Label::createWithTTF(CustomVar::playerName[s], kFont, 50);
        // The plate rests at scale 0.5, so a label at 1.5 shows at 0.75 of its font size, before
        // any fitting to the plate.
        label->setScale(1.5f);
        label->setTextColor(seats::kNameColours[s]);
        label->setPosition(centreOf(namePlates[s]) + Vec2(0, 30));
        nameLabels[s] = namePlates[s]->addChild(std::move(label));
        textfit::boxInPlate(nameLabels[s], namePlates[s], seats::kNameWidth);
    }
}

void SceneSelectPlayer::buildButtons() {
    // The vector owns the buttons until it is moved into the menu; the members keep plain pointers
    // to them.
    std::vector<std::unique_ptr<eng::MenuItem>> items;
    auto add = [&items](const char* name, eng::MenuCallback cb, Vec2 pos) {
        return LumoRes::addButton(items, name, std::move(cb), pos, 0);
    };
    buttonBack = add("ButtonBack.png", [this](eng::Node* s) { ButtonBackCallback(s); }, kBackHome);
    buttonGo = add("ButtonGo.png", [this](eng::Node* s) { ButtonGoCallback(s); },
                   GlobalVar::pinned({948, 55}, GlobalVar::kBottomRight));
    buttonCheck = add("DialogEnterPlayerName/ButtonCheck.png", [this](eng::Node* s) { callCheck(s); }, middle(569, 225));
    if (buttonBack) buttonBack->setLayoutFollow(GlobalVar::kBottomLeft);
    if (buttonGo) buttonGo->setLayoutFollow(GlobalVar::kBottomRight);
    if (buttonCheck) buttonCheck->setLayoutFollow(GlobalVar::kMiddle);
    auto m = eng::Menu::create(std::move(items));
    m->setPosition(0, 0);
    // Order 3 keeps the buttons above the dimming layer and the dialog plate, which are both added
    // at 2, so Back and Check stay visible in the dialog.
    menu = addChild(std::move(m), 3);
}

void SceneSelectPlayer::buildNameDialog() {
    // Fully transparent until openNameDialog fades it to 155; closeNameDialog fades it back to 0.
    auto layer = eng::LayerColor::create({0, 0, 0, 0}, GlobalVar::winSize.width, GlobalVar::winSize.height);
    dim = addChild(std::move(layer), 2);
    dialogPlate = seats::addSprite(this, "PanelNamePlayer.png", middle(512, 384), 2);
    dialogPlate->setScale(0);
    dialogPlate->setLayoutFollow(GlobalVar::kMiddle);
    dialogTitle = seats::addSprite(this, "DialogEnterPlayerName/TitleEnterPlayerName.png", middle(512, 543), 2);
    dialogTitle->setScale(0);
    dialogTitle->setLayoutFollow(GlobalVar::kMiddle);
    eng::TextFieldDef def;
    // This text and the colours are only starting values: openNameDialog replaces them with those
    // of the chosen seat.
    def.placeholder = "your name here";
    def.font = kFont;
    def.fontSize = 50;
    def.textColor = {255, 255, 255, 255};
    def.placeholderColor = {0, 0, 0, 90};
    def.cursorShown = true;
    def.cursorChar = "|";
    auto f = eng::TextField::create(def);
    f->setDelegate(this);
    f->setPosition(middle(512, 404));
    f->setLayoutFollow(GlobalVar::kMiddle);
    f->setScale(0);
    field = addChild(std::move(f), 2);
}

// Each seat runs the same steps, shifted by its own delay d. The hill rises from d to d + 0.25,
// the pole starts at d + 0.2, and the figure appears at d + 0.25, when the hill has finished
// rising, and lands at d + 0.75.
void SceneSelectPlayer::playSeatEntrance() {
    for (int s = 0; s < 4; ++s) {
        const float d = seats::kEntranceDelays[s];
        hills[s]->runAction(act::sequence(act::delay(d), act::moveBy(0.25f, {0, 100}), act::scaleTo(0.15f, 1, 1.1f),
                                          backOutTo(1)));
        poles[s]->runAction(delayed(d + 0.2f, backOutTo(1, 0.5f)));
        poleShadows[s]->runAction(delayed(d + 0.2f, backOutTo(1, 0.5f)));
        characters[s]->runAction(act::sequence(act::delay(d + 0.25f), act::show(),
                                               act::ease(EaseType::SineIn, act::moveBy(0.5f, {0, -100})),
                                               act::scaleTo(0.15f, 1.1f, 0.85f), elasticSettle()));
    }
}

// The buttons appear before the title has landed, but their callbacks return while the scene is
// frozen. The last step of the title's sequence calls afterOpening, which lifts the freeze.
void SceneSelectPlayer::playOpening() {
    onfreeze();
    if (buttonBack) buttonBack->runAction(delayed(0.35f, backOutTo(1)));
    if (buttonGo) buttonGo->runAction(delayed(0.25f, backOutTo(1)));
    title->runAction(act::sequence(act::delay(0.25f), act::ease(EaseType::SineIn, act::moveBy(0.5f, {0, -200})),
                                   act::scaleTo(0.15f, 1, 1.2f), elasticSettle(),
                                   act::call([this] { afterOpening(); })));
}

void SceneSelectPlayer::afterOpening() { unfreeze(); }

// ---- touches ----

bool SceneSelectPlayer::onTouchBegan(const eng::Touch& touch) {
    if (frozen) return false;
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    if (LumoGUI::STATE == 0) {
        // The first taker wins, in the order figure, sign, plate, so one touch where they overlap
        // does not trigger two things.
        if (!touchCharacter(p) && !touchSign(p)) touchNamePlate(p);
    } else if (LumoGUI::STATE == kStateNameDialog) {
        // A touch on the plate opens the keyboard and a touch elsewhere closes it; the dialog
        // itself stays open.
        if (dialogPlate->getBoundingBox().containsPoint(p))
            field->attachWithIME();
        else
            field->detachWithIME();
    }
    return true;
}

bool SceneSelectPlayer::touchCharacter(Vec2 p) {
    for (int s = 0; s < 4; ++s)
        if (pokeCharacter(characters[s], s, p)) return true;
    return false;
}

bool SceneSelectPlayer::touchSign(Vec2 p) {
    for (int s = 0; s < 4; ++s) {
        // The point arrives in this scene's coordinates while the sign's box is in its pole's, so
        // it goes through world coordinates.
        if (!signs[s]->getBoundingBox().containsPoint(poles[s]->convertToNodeSpace(convertToWorldSpace(p)))) continue;
        if (turnSign(s)) return true;
    }
    return false;
}

bool SceneSelectPlayer::turnSign(int s) {
    eng::Sprite* sign = signs[s];
    // A sign still bouncing from the last turn, or whose pole has not appeared yet, refuses, so
    // quick taps cannot skip a choice unseen.
    if (sign->getNumberOfRunningActions() > 0 || poles[s]->getScale() == 0) return false;
    sign->runAction(act::sequence(act::scaleTo(0, 1.2f), backOutTo(1)));
    // Cycles none, computer, human and back: tag 1 gives 2, 2 gives 3, and 3 gives 3 % 3 + 1 = 1.
    const int tag = signTexts[s]->getTag() % 3 + 1;
    signTexts[s]->setTag(tag);
    LumoRes::initSprite(signTexts[s], kSignTexts[tag]);
    // A plate may still be growing from the previous turn. Stopping it first keeps that action
    // from bringing the plate back after the seat has become empty.
    namePlates[s]->stopAllActions();
    namePlates[s]->setScale(0);
    // The final 0.5 is the value touchNamePlate and focusTargets compare with; changing it here
    // alone would make the names impossible to edit.
    if (tag != 1) namePlates[s]->runAction(backOutTo(0.5f));
    LumoAudio::playEffect("sfx/touch");
    return true;
}

// The targets depend on the current view, so the list is built afresh from STATE on each call.
// While the views change (99) the main list is returned, but its sign and plate actions do nothing
// because they ask for STATE 0.
std::vector<focus::Target> SceneSelectPlayer::focusTargets() {
    std::vector<focus::Target> out;
    if (LumoGUI::STATE == kStateNameDialog) {
        focus::add(out, focus::fieldTarget(field, true));
        focus::add(out, focus::buttonTarget(buttonCheck));
        focus::add(out, focus::buttonTarget(buttonBack));
        return out;
    }
    for (int s = 0; s < 4; ++s) {
        // The state is tested again when the action runs, since the scene may have frozen or
        // changed view after the list was made.
        focus::add(out, focus::nodeTarget(signs[s], [this, s] {
            if (!frozen && LumoGUI::STATE == 0) turnSign(s);
        }));
        if (namePlates[s]->getScale() == 0.5f)
            focus::add(out, focus::nodeTarget(namePlates[s], [this, s] {
                if (!frozen && LumoGUI::STATE == 0) openNameDialog(s);
            }));
    }
    focus::add(out, focus::buttonTarget(buttonBack));
    focus::add(out, focus::buttonTarget(buttonGo, true));
    return out;
}

bool SceneSelectPlayer::touchNamePlate(Vec2 p) {
    for (int s = 0; s < 4; ++s) {
        if (namePlates[s]->getScale() != 0.5f || !namePlates[s]->getBoundingBox().containsPoint(p)) continue;
        openNameDialog(s);
        return true;
    }
    return false;
}

// ---- the name dialog ----

void SceneSelectPlayer::openNameDialog(int s) {
    onfreeze();
    // The tag remembers which seat is being edited, for callCheck to read back.
    dialogPlate->setTag(s);
    LumoGUI::STATE = kStateSwitching;
    field->setString(nameLabels[s]->getString());
    const eng::Color4B ink = nameLabels[s]->getTextColor();
    field->setTextColor(ink);
    // The placeholder in the same ink, faint, as the other name fields have it: told apart from
    // a typed name at a glance.
    field->setPlaceHolderColor({ink.r, ink.g, ink.b, 90});
    char placeholder[24];
    std::snprintf(placeholder, sizeof placeholder, "Player_%d", s + 1);
    field->setPlaceHolder(placeholder);
    // Moved before it is scaled to 0 and grown again, so the button appears in its new place
    // instead of sliding across the window.
    GlobalVar::pin(buttonBack, kBackInDialog, GlobalVar::kMiddle);
    for (eng::Node* n : {static_cast<eng::Node*>(buttonBack), static_cast<eng::Node*>(dialogTitle),
                         static_cast<eng::Node*>(dialogPlate), static_cast<eng::Node*>(buttonCheck)})
        if (n) n->setScale(0);
    dim->setOpacity(0);
    hint->runAction(act::scaleTo(0.15f, 0));
    if (buttonGo) buttonGo->runAction(act::scaleTo(0.15f, 0));
    dim->runAction(act::fadeTo(0.25f, 155));
    dialogTitle->runAction(elasticSettle());
    dialogPlate->runAction(act::ease(EaseType::SineOut, act::scaleTo(0.25f, 1)));
    field->runAction(act::ease(EaseType::SineOut, act::scaleTo(0.35f, 1)));
    if (buttonBack) buttonBack->runAction(delayed(0.15f, backOutTo(0.85f)));
    if (buttonCheck) buttonCheck->runAction(delayed(0.25f, backOutTo(1)));
    LumoAudio::playEffect("sfx/touch");
    // Half a second covers the 0.35 s growth of the field. Only then do touches, Check and Back
    // work, as they need both the freeze lifted and STATE at the dialog's number.
    after(0.5f, [this] {
        unfreeze();
        LumoGUI::STATE = kStateNameDialog;
    });
}

// Puts the main view back without saving anything; a name to be kept must already be in the seat's
// label, as callCheck sees to.
void SceneSelectPlayer::closeNameDialog() {
    onfreeze();
    LumoGUI::STATE = kStateSwitching;
    field->detachWithIME();
    if (buttonBack) {
        GlobalVar::pin(buttonBack, kBackHome, GlobalVar::kBottomLeft);
        buttonBack->setScale(0);
    }
    hint->runAction(backOutTo(1));
    if (buttonGo) buttonGo->runAction(backOutTo(1));
    if (buttonBack) buttonBack->runAction(backOutTo(1));
    for (eng::Node* n : {static_cast<eng::Node*>(buttonCheck), static_cast<eng::Node*>(dialogTitle),
                         static_cast<eng::Node*>(dialogPlate), static_cast<eng::Node*>(field)})
        if (n) n->runAction(act::scaleTo(0.15f, 0));
    dim->runAction(act::fadeTo(0.15f, 0));
    // Longer than the 0.15 s in which the dialog shrinks and the dimming fades, so no touch
    // reaches the seats while the dialog is still showing.
    after(0.35f, [this] {
        unfreeze();
        LumoGUI::STATE = 0;
    });
}

void SceneSelectPlayer::callCheck(eng::Node*) {
    if (frozen || LumoGUI::STATE != kStateNameDialog) return;
    // Three characters are refused and four accepted. On refusal the dialog stays open with the
    // text as typed.
    if (field->getCharCount() < 4) {
        LumoAudio::playEffect("sfx/touch");
        GlobalVar::jniDisplayToast("Require at least four characters", 0);
        return;
    }
    const int s = dialogPlate->getTag();
    if (s >= 0 && s < 4) nameLabels[s]->setString(field->getString());
    // STATE is still the dialog's, so this closes the dialog rather than the scene. Back pressed
    // by the player takes the same path without the label having changed, which makes it a cancel.
    ButtonBackCallback(nullptr);
}

// ---- Go, Back and leaving ----

void SceneSelectPlayer::ButtonGoCallback(eng::Node*) {
    if (frozen || LumoGUI::STATE != 0) return;
    int nobody = 0;
    for (eng::Sprite* text : signTexts) nobody += text->getTag() == 1;
    // Computers count as players: two empty seats leave a match of two, while three leave a single
    // player and are refused.
    if (nobody >= 3) {
        GlobalVar::jniDisplayToast("Select at least two player", 0);
        return;
    }
    // Nothing reaches CustomVar before this point, so leaving with Back drops the types and names
    // chosen on this screen.
    for (int s = 0; s < 4; ++s) {
        CustomVar::playerName[s] = nameLabels[s]->getString();
        CustomVar::typePlayer[s] = seatTypeOfTag(signTexts[s]->getTag());
    }
    // Saved after the loop, so that the names just copied are the ones stored.
    CustomVar::savePlayerName();
    nextScene = 1;
    playClosing();
    LumoAudio::playEffect("sfx/touch");
}

void SceneSelectPlayer::ButtonBackCallback(eng::Node*) {
    if (frozen) return;
    // STATE decides what Back means: leave the scene from the main view, close the dialog from
    // within it. In between, neither happens.
    if (LumoGUI::STATE == 0) {
        nextScene = 0;
        playClosing();
    } else if (LumoGUI::STATE == kStateNameDialog) {
        closeNameDialog();
    }
    LumoAudio::playEffect("sfx/touch");
}

void SceneSelectPlayer::onKey(eng::KeyCode key) {
    if (key == eng::KeyCode::Back) ButtonBackCallback(nullptr);
}

void SceneSelectPlayer::afterClosing() {
    // The field may still hold the keyboard with this scene as its delegate, so it lets go before
    // the scene is replaced.
    if (field->isAttached()) field->detachWithIME();
    stopAllActions();
    LumoAudio::stopAllEffects();
    // STATE is shared between scenes, so it goes back to 0 or the next one would start as if a
    // dialog were open.
    LumoGUI::STATE = 0;
    eng::Director::get().replaceScene(nextScene == 1 ? ScenePlayOff::scene() : DialogPlaySelects::scene(), 0.25f);
}
