/*
 * Builds and runs the main menu: scenery, four animated figures, buttons, the exit, settings and
 * info dialogs, and the panel that asks for an offline name. init() builds the nodes first, then
 * starts either the long intro or a short pop-in; both end in afterOpening(), which returns input
 * to the player and starts the endless animations. Input is gated by three things that must stay
 * in step: the frozen flag, LumoGUI::STATE (0 for the bare menu) and whether mainMenu is enabled.
 * Waiting for Play Games and for ads is done by steps that schedule themselves again.
 */
#include "game/SceneMenu.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ProgressBar.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "game/jni/Links.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LoginPanel.h"
#include "game/kit/LumoRes.h"
#include "game/kit/Motion.h"
#include "game/kit/NameField.h"
#include "game/kit/Scenery.h"

namespace act = eng::act;
using eng::EaseType;
using eng::FiniteActionPtr;
using eng::Vec2;

namespace {

// The index is the figure's number throughout: momon and the tables of starts, homes and delays
// below use the same order.
const char* kSkeletonNames[4] = {"spine/Rodo", "spine/Rira", "spine/Vuva", "spine/Ruzi"};
const char* kNameFont = "fonts/House Holiday TTF Sans.ttf";

// Menu numbers for LumoGUI::STATE.
constexpr int kStateExit = 1, kStateSettings = 2, kStateInfo = 3;

// The menu stands on the window's bottom edge; its name panel is a dialog in the middle.
Vec2 ground(float x, float y) { return GlobalVar::pinned({x, y}, GlobalVar::kGround); }
Vec2 middle(float x, float y) { return GlobalVar::pinned({x, y}, GlobalVar::kMiddle); }

using motion::backOutTo;
using motion::delayed;
using motion::elasticTo;
FiniteActionPtr backInTo(float sx, float sy, float d) { return act::ease(EaseType::BackIn, act::scaleTo(d, sx, sy)); }
// The lambda keeps the pointer, not the text, and runs later. Pass string literals, as the callers
// here do, or other text that lives as long as the action.
FiniteActionPtr sound(const char* name) {
    return act::call([name] { LumoAudio::playEffect(name); });
}
/// Scale to (1.1, squashY) in 0.15 s, then settle to 1 with an elastic ease.
FiniteActionPtr squash(float squashY) { return act::sequence(act::scaleTo(0.15f, 1.1f, squashY), elasticTo(1, 1)); }
// Wrapped in a call so that the anchor moves when the sequence reaches this step. Done while the
// sequence is being built, it would work from the node's position before the animation. After it,
// scaling works from the bottom edge.
FiniteActionPtr anchorBottomInPlace(eng::Node* n) {
    return act::call([n] { GlobalVar::setAnchor(n, 0.5f, 0); });
}
// Changes depth in mid-sequence: the figures drop from 1 to 0, behind the hills on layer 1, once
// their last jump has landed.
FiniteActionPtr zOrder(eng::Node* n, int z) {
    return act::call([n, z] { n->setLocalZOrder(z); });
}
// Two slow breaths of two seconds each, down to 0.9 of the height and back, ending at scale 1 so
// that a loop can start again without a jump.
FiniteActionPtr breathe() {
    return act::sequence(act::ease(EaseType::SineInOut, act::scaleTo(1, 1, 0.9f)), act::ease(EaseType::SineInOut, act::scaleTo(1, 1)),
                         act::ease(EaseType::SineInOut, act::scaleTo(1, 1, 0.9f)), act::ease(EaseType::SineInOut, act::scaleTo(1, 1)));
}


}  // namespace

std::unique_ptr<eng::Scene> SceneMenu::scene() { return wrap(create()); }

std::unique_ptr<SceneMenu> SceneMenu::create() { return createInitialised<SceneMenu>(); }

// The order matters: buildLoginPanel() fills the panelLog made by buildButtons(), and
// startPlayGames() may hide a button, so that must exist. playOpening() comes last because it
// animates nodes from all the earlier steps and uses mainMenu, momon and, in the intro, loadingBar
// without a null test.
bool SceneMenu::init() {
    GlobalVar::jniLogEvent("SceneMenu");
    GlobalVar::jniHideBannerAds();
    listenTouchesAndKeys([this](const eng::Touch& t) { return onTouchBegan(t); }, [this](eng::KeyCode k) { onKey(k); });
    buildLayout();
    buildButtons();
    buildLoginPanel();
    startPlayGames();
    playOpening();
    return true;
}

void SceneMenu::buildLayout() {
    setChildLayoutFollow(GlobalVar::kGround);
    // Half the extra width. Adding it to a design x keeps the point's distance from the window's
    // middle: with rx = 171 in a 1366 wide window, rx + 512 is 683, the centre.
    const float rx = GlobalVar::relativeSize.x;
    auto sky = eng::LayerGradient::create({69, 193, 255, 255}, {255, 255, 255, 255});
    sky->setContentSize(GlobalVar::winSize);
    addChild(std::move(sky), -1);
    addCloudScenery(this, CloudScenery{});

    // The hills before the figures and the trees after them stand still: each is drawn once.
    static const ScenePiece kHills[] = {
        {"BukitA.png", 113, 314, 1}, {"BukitD.png", 917, 351, 1}, {"SemakA.png", 26, 283, 1},
        {"SemakB.png", 193, 287, 1}, {"FG1.png", 512, 148, 1},    {"BukitB.png", 288, 288, 1},
        {"BukitC.png", 766, 262, 1}, {"FG2.png", 512, 141, 1},    {"FG3.png", 512, 67, 1},
        {"SemakC.png", 650, 275, 1}, {"SemakD.png", 890, 251, 1}, {"SemakE.png", 1008, 285, 1},
    };
    addPictures(addStillLayer(this, 1), kHills);
    static const ScenePiece kTrees[] = {{"PohonA.png", 13, 384, 3}, {"PohonB.png", 1010, 384, 3}, {"FG4.png", 512, 58, 3}};
    addPictures(addStillLayer(this, 3), kTrees);

    // The loading pieces start flattened to zero height and only playIntro() raises them, so on
    // the short opening they stay unseen. The anchor is moved before the flattening, and the panel
    // then grows upward from its lower edge.
    brandPanel = addPicture(this, "SceneLoading/PanelTarvo.png", ground(512, 32), 3);
    if (brandPanel) {
        GlobalVar::setAnchor(brandPanel, 0.5f, 0);
        brandPanel->setScaleY(0);
    }
    loadingText = addPicture(this, "SceneLoading/TextLoading.png", ground(512, 234), 3);
    loadingPanel = addPicture(this, "SceneLoading/PanelLoading.png", ground(512, 163), 3);
    for (eng::Sprite* s : {loadingText, loadingPanel})
        if (s) s->setScaleY(0);
    // A missing picture is replaced by a blank sprite so that the bar still exists; playIntro()
    // runs actions on loadingBar without testing it.
    auto barSprite = LumoRes::createSprite("SceneLoading/BarLoading.png");
    if (!barSprite) barSprite = eng::Sprite::create();
    auto bar = eng::ProgressBar::create(std::move(barSprite));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(ground(512, 163));
    bar->setScaleY(0);
    loadingBar = addChild(std::move(bar), 3);

    // Depth 0 puts the logo behind the hills at first; both openings lift it to 2, in front of
    // them.
    logo = addPicture(this, "TitleGame.png", ground(512, 200), 0);
    if (logo) {
        GlobalVar::setAnchor(logo, 0.5f, 0);
        logo->setScale(0.5f);
    }
    playShadow = addPicture(this, "SceneMenu/ButtonPlayBayangan.png", {-150, 110}, 1);
    if (playShadow) playShadow->setScale(0.75f);

    const Vec2 start[4] = {{-100, 216}, {rx - 100, 187}, {rx + 1124, 188}, {rx + 1124, 183}};
    const float rotation[4] = {-5, 0, 0, 10};
    for (int i = 0; i < 4; ++i) {
        std::string base = kSkeletonNames[i];
        auto figure = eng::SkeletonNode::create(base + ".json", base + ".atlas", 0.5f);
        // Anchored at the feet before it is placed: positions are where a character stands, and
        // it squashes and grows from there.
        GlobalVar::setAnchor(figure.get(), 0.5f, 0);
        figure->setPosition(start[i]);
        figure->setRotation(rotation[i]);
        figure->setAnimation(0, "Idle", true);
        momon[i] = addChild(std::move(figure), 1, 1);
    }
    // Built hidden and left so until checkAds() finds an ad ready and walks it in. The visible
    // flag also tells onTouchBegan() whether it can be tapped.
    auto ad = eng::SkeletonNode::create("spine/Ads.json", "spine/Ads.atlas", 1.0f);
    ad->setAnimation(0, "Idle", true);
    ad->setAnchorPoint({0.5f, 0});
    ad->setPosition(rx + 914, 140);
    ad->setVisible(false);
    adCharacter = addChild(std::move(ad), 10);
}

// Collects the buttons in a list that owns them, then hands the list to one menu; the member
// pointers only refer to them. A button may be null, so its users test it first. Those created at
// scale 0 are popped up by showButtons().
void SceneMenu::buildButtons() {
    std::vector<std::unique_ptr<eng::MenuItem>> items;
    auto add = [&items](const char* name, eng::MenuCallback cb, Vec2 pos, float scale) {
        return LumoRes::addButton(items, name, std::move(cb), pos, scale);
    };
    buttonPlay = add("SceneMenu/ButtonPlay.png", [this](eng::Node* s) { ButtonPlayCallback(s); }, {-150, 237}, 0.75f);
    buttonSetting = add("SceneMenu/ButtonSetting.png", [this](eng::Node* s) { ButtonSettingCallback(s); }, ground(362, 61), 0);
    buttonInfo = add("SceneMenu/ButtonInfo.png", [this](eng::Node* s) { ButtonInfoCallback(s); }, ground(462, 61), 0);
    buttonRate = add("ButtonRate.png", [this](eng::Node* s) { ButtonRateCallback(s); }, ground(562, 61), 0);
    buttonFB = add("SceneMenu/ButtonFB.png", [this](eng::Node* s) { ButtonFBCallback(s); }, ground(662, 61), 0);
    // This button and panelLog are full size but start above the 768 high design, at y 923 and
    // 934. showButtons() drops both by 200, to 723 and 734.
    buttonLeaderBoard = add("ButtonLeaderBoard.png", [this](eng::Node* s) { ButtonLeaderBoardCallback(s); },
                            GlobalVar::pinned({930, 923}, GlobalVar::kTopRight), 1);
    panelLog = add("PanelLog.png", [this](eng::Node* s) { callLogin(s); }, GlobalVar::pinned({150, 934}, GlobalVar::kTopLeft), 1);
    if (buttonLeaderBoard) buttonLeaderBoard->setLayoutFollow(GlobalVar::kTopRight);
    if (panelLog) panelLog->setLayoutFollow(GlobalVar::kTopLeft);
    auto menu = eng::Menu::create(std::move(items));
    menu->setPosition(0, 0);
    mainMenu = addChild(std::move(menu), 2);
}

void SceneMenu::buildLoginPanel() { nameLabel = loginpanel::fill(panelLog); }

// Runs up to two separate waits: one for the login panel to show the player, one for the win count
// to be submitted. Neither blocks the menu, since each is a short timer that renews itself.
void SceneMenu::startPlayGames() {
    if (!CustomVar::GPGAvailable) {
        if (buttonLeaderBoard) {
            // Hidden and also disabled, so that the unseen button does not stay active in the
            // menu.
            buttonLeaderBoard->setVisible(false);
            buttonLeaderBoard->setEnabled(false);
        }
        return;
    }
    if (loginpanel::needsLoginWait(panelLog)) LumoScene::after(0.1f, [this] { listenGPGLogin(); });
    const char* board = CustomVar::VAR_GPLAY_LEADERBOARD_ID;
    // Being signed in is not enough: either the stored score has been loaded or this device
    // already counts at least one win. Otherwise the submission is retried from
    // listenGetJmlMenang().
    if (GlobalVar::jniIsGPGSignedIn() && (GlobalVar::jniGPGIsScoreLoaded(board) || CustomVar::jmlMenang >= 1)) {
        CustomVar::trySubmitJmlMenang();  // the score is readable: submits now
        return;
    }
    eng::log("GPG - score not loaded. listening...");
    LumoScene::after(0.1f, [this] { listenGetJmlMenang(); });
}

// Tries every 0.1 s and stops by not scheduling itself again once the panel has been filled in.
void SceneMenu::listenGPGLogin() {
    if (!loginpanel::showWhenLoggedIn(panelLog, nameLabel)) LumoScene::after(0.1f, [this] { listenGPGLogin(); });
}

// The same pattern for the score: trySubmitJmlMenang() returning true ends the polling.
void SceneMenu::listenGetJmlMenang() {
    if (!CustomVar::trySubmitJmlMenang()) LumoScene::after(0.1f, [this] { listenGetJmlMenang(); });
}

// Freezes input until afterOpening() lifts it. The intro plays when bAnim is set, and clearing the
// flag first means later visits get the short opening unless something sets it again.
void SceneMenu::playOpening() {
    GlobalVar::jniShowInterstitialAds();
    onfreeze();
    if (CustomVar::bAnim) {
        CustomVar::bAnim = false;
        playIntro();
        return;
    }
    const float rx = GlobalVar::relativeSize.x;
    mainMenu->setLocalZOrder(5);
    if (logo) {
        logo->setLocalZOrder(2);
        logo->setPosition(ground(512, 500));
        logo->runAction(delayed(0.45f, elasticTo(0.65f, 0.65f)));
    }
    // These are the spots where the intro's jumps end, so both openings leave the same picture.
    // For figure 0 the intro goes to (rx + 120, 266) and then by (-30, 175), which is (rx + 90,
    // 441). Change them together.
    const Vec2 home[4] = {{rx + 90, 441}, {rx + 280, 357}, {rx + 776, 348}, {rx + 943, 503}};
    const float delay[4] = {0.35f, 0.55f, 0.25f, 0.45f};
    for (int i = 0; i < 4; ++i) {
        momon[i]->setLocalZOrder(0);
        momon[i]->setPosition(home[i]);
        momon[i]->runAction(delayed(delay[i], elasticTo(1, 1)));
    }
    if (buttonPlay) {
        // The height 287 belongs to the anchor the button has at this point; setAnchor() then
        // moves the anchor to the bottom edge and corrects the position. Swapping the two lines
        // would put the bottom edge at 287.
        buttonPlay->setPosition(rx + 512, 287);
        GlobalVar::setAnchor(buttonPlay, 0.5f, 0);
        buttonPlay->runAction(delayed(0.25f, elasticTo(1, 1)));
    }
    if (playShadow) {
        playShadow->setPosition(rx + 512, 160);
        playShadow->runAction(delayed(0.25f, elasticTo(1, 1)));
    }
    showButtons();
    LumoScene::after(0.5f, [this] { afterOpening(); });
}

// Reached once per scene, from the short opening or from the end of buttonPlay's intro sequence.
// The drops of panelLog and the leaderboard button are relative, so a second call would lower them
// another 200.
void SceneMenu::showButtons() {
    mainMenu->setLocalZOrder(5);
    const std::pair<eng::MenuItem*, float> pops[] = {
        {buttonSetting, 0.15f}, {buttonRate, 0.25f}, {buttonInfo, 0.4f}, {buttonFB, 0.3f}};
    for (auto [button, delay] : pops)
        if (button) button->runAction(delayed(delay, backOutTo(1)));
    if (panelLog) panelLog->runAction(delayed(0.43f, act::ease(EaseType::BounceOut, act::moveBy(1, {0, -200}))));
    if (buttonLeaderBoard)
        buttonLeaderBoard->runAction(delayed(0.13f, act::ease(EaseType::BounceOut, act::moveBy(1, {0, -200}))));
}

void SceneMenu::skipIntro() {
    eng::Director& director = eng::Director::get();
    // The running scene is compared first: if it has changed, the test stops there and does not
    // read introPlaying from a menu that may be gone. The limit of 10 leaves room above the
    // intro's length.
    const eng::Scene* scene = director.getRunningScene();
    // Played to its end frame by frame, so it ends as it would have (the intro lasts about 7.4 s).
    director.skipAhead([this, scene] { return eng::Director::get().getRunningScene() != scene || !introPlaying; }, 10);
}

// Starts one independent sequence per node, all at the same moment, and lines them up only through
// their delays. Changing a duration in one therefore means checking the others. The sequence on
// buttonPlay also carries control: its last steps call showButtons() and afterOpening().
void SceneMenu::playIntro() {
    introPlaying = true;
    const float rx = GlobalVar::relativeSize.x;
    if (brandPanel)
        brandPanel->runAction(act::sequence(act::delay(0.25f), elasticTo(1, 1), act::delay(3.25f), backInTo(1, 0, 0.5f)));
    // The panel pops up around its own anchor, then takes a bottom anchor just before closing, so
    // that it folds down onto its lower edge. The text and the bar do the same.
    if (loadingPanel)
        loadingPanel->runAction(act::sequence(act::delay(1.7f), backOutTo(1), act::delay(1.3f),
                                              anchorBottomInPlace(loadingPanel), backInTo(1, 0, 0.25f)));
    if (loadingText)
        loadingText->runAction(act::sequence(act::delay(2.25f), backOutTo(1), act::delay(0.75f),
                                             anchorBottomInPlace(loadingText), backInTo(1, 0, 0.25f)));
    loadingBar->runAction(act::sequence(act::delay(2), backOutTo(1), eng::act::progressTo(1, 100),
                                        anchorBottomInPlace(loadingBar), backInTo(1, 0, 0.25f)));

    // Each figure hops to a spot in front of the hills, squashes, then leaps to its home. The
    // depth changes only after the leap, otherwise it would vanish behind the hills in mid-air.
    momon[0]->runAction(act::sequence(act::delay(0.51f), act::jumpTo(1, {rx + 120, 266}, 30, 3), squash(0.9f),
                                      act::delay(0.2f), sound("sfx/loncat1"), act::jumpBy(0.5f, {-30, 175}, 100, 1),
                                      zOrder(momon[0], 0), squash(0.8f)));
    momon[1]->runAction(act::sequence(act::delay(0.33f), act::jumpTo(1.5f, {rx + 290, 257}, 30, 4), squash(0.9f),
                                      sound("sfx/loncat2"),
                                      act::spawn(act::jumpBy(0.5f, {-10, 100}, 70, 1), act::rotateTo(0.5f, -5)),
                                      zOrder(momon[1], 0), squash(0.8f)));
    momon[2]->runAction(act::sequence(act::delay(0.29f), act::jumpTo(1.7f, {rx + 766, 238}, 30, 4), squash(0.9f),
                                      sound("sfx/loncat3"),
                                      act::spawn(act::jumpBy(0.5f, {10, 110}, 50, 1), act::rotateTo(0.5f, 5)),
                                      zOrder(momon[2], 0), squash(0.8f)));
    momon[3]->runAction(act::sequence(act::delay(0.72f), act::jumpTo(1, {rx + 923, 253}, 30, 3), squash(0.9f),
                                      sound("sfx/loncat4"), act::jumpBy(0.5f, {20, 250}, 100, 1), zOrder(momon[3], 0),
                                      squash(0.8f)));
    // The first jump raises the logo from behind the hills while it stretches; only then does it
    // move to depth 2. The second jump takes it up by another 200 and shrinks it to 0.65, the size
    // the short opening uses.
    if (logo)
        logo->runAction(act::sequence(
            act::delay(0.5f), sound("sfx/down"), act::spawn(act::jumpBy(1, {0, 300}, 400, 1), act::scaleTo(1, 1, 0.7f)),
            sound("sfx/toing"), zOrder(logo, 2), elasticTo(1, 1), act::delay(0.75f),
            act::spawn(act::scaleTo(0.5f, 0.65f, 0.55f), act::jumpBy(0.5f, {0, 200}, 100, 1)), sound("sfx/pop"),
            backOutTo(0.65f)));
    if (buttonPlay) {
        auto bounce = [](float sx, float sy, float settle) {
            return act::sequence(sound("sfx/drop"), act::scaleTo(0.25f, sx, sy), backOutTo(settle));
        };
        // Three hops in 1.5 s go with a turn of 1080 degrees, three full circles, so the button
        // lands upright. The anchor moves only after that, with the scale settled at 1, because
        // setAnchor() allows for neither rotation nor scale.
        buttonPlay->runAction(act::sequence(
            act::delay(4),
            act::spawn(act::jumpTo(1.5f, {rx + 512, 287}, 60, 3), act::ease(EaseType::SineOut, act::rotateBy(1.5f, 1080)),
                       act::sequence(bounce(0.75f, 0.85f, 0.8f), bounce(0.95f, 0.85f, 0.9f), bounce(0.95f, 1.05f, 1))),
            anchorBottomInPlace(buttonPlay), act::scaleTo(0.15f, 1.1f, 0.8f), sound("sfx/toing2"), elasticTo(1, 1),
            act::call([this] { showButtons(); }), act::delay(1), act::call([this] { afterOpening(); })));
    }
    // The shadow waits the same 4 s and slides for the same 1.5 s. Its six steps of 0.25 s shrink
    // and grow it three times, small while the button is in the air and large when it lands.
    if (playShadow)
        playShadow->runAction(act::sequence(
            act::delay(4),
            act::spawn(act::moveTo(1.5f, {rx + 512, 160}),
                       act::sequence(act::scaleTo(0.25f, 0.25f), act::scaleTo(0.25f, 0.75f), act::scaleTo(0.25f, 0.25f),
                                     act::scaleTo(0.25f, 0.85f), act::scaleTo(0.25f, 0.25f), act::scaleTo(0.25f, 1))),
            squash(0.8f)));
}

// The common end of both openings. Clearing introPlaying is also what stops skipIntro(). The name
// panel is opened last because it freezes input again, which the unfreeze() above would otherwise
// undo.
void SceneMenu::afterOpening() {
    introPlaying = false;
    unfreeze();
    LumoAudio::playMainTheme();
    if (buttonPlay) {
        buttonPlay->runAction(act::repeatForever(act::sequence(
            act::scaleTo(1, 1, 0.8f), act::call([this] {
                LumoAudio::playEffect("sfx/toing2");
                if (!logo) return;
                // Runs as a separate action on the logo, started once in each round of the
                // button's loop. The jump has no net movement and the tilt ends at 0, so rounds do
                // not add up to a drift.
                logo->runAction(act::sequence(
                    act::spawn(act::jumpBy(0.75f, {0, 0}, 60, 1),
                               act::sequence(act::delay(0.25f), act::rotateTo(0.2f, 4), act::rotateTo(0.2f, -4),
                                             act::rotateTo(0.1f, 0))),
                    act::scaleTo(0.15f, 0.7f, 0.6f), backOutTo(0.65f, 0.35f)));
            }),
            act::spawn(backOutTo(1, 0.5f), act::jumpBy(0.5f, {0, 0}, 115, 1)), act::scaleTo(0.15f, 1.1f, 0.9f),
            backOutTo(1, 0.35f), breathe())));
    }
    if (playShadow) {
        // Follows the steps of buttonPlay's loop above without any link between the two, so a
        // changed time in one needs the same change in the other or the shadow falls out of step.
        playShadow->runAction(act::repeatForever(act::sequence(act::scaleTo(1, 1, 0.8f), act::scaleTo(0.25f, 0.75f),
                                                               act::scaleTo(0.25f, 1), act::scaleTo(0.15f, 1.1f, 0.9f),
                                                               backOutTo(1, 0.35f), breathe())));
    }
    // Staggers the first idle moves. With the other terms added, the figures start at about 1.0,
    // 4.1, 6.7 and 10.55 s.
    const float firstIdle[4] = {0.5f, 3.5f, 6, 9.75f};
    for (int i = 0; i < 4; ++i) {
        GlobalVar::setAnchor(momon[i], 0.5f, 0);
        // The tag is the figure's busy mark: 1 means free and 9 means an extra animation is
        // playing. Idle moves and taps both respect it.
        momon[i]->setTag(1);
        LumoScene::after(i * 0.1f + 0.5f + firstIdle[i], [this, i] { momonIdle(i); });
    }
    checkAds();
    if (!CustomVar::hasSavedOfflineName()) showPanelOfflineName();
}

// Schedules itself again whether or not it played, so a figure that is busy with a tap merely
// misses a turn. The mark is released after 2 s, before the next turn, which comes 3.5 s later at
// the earliest.
void SceneMenu::momonIdle(int i) {
    float wait = eng::randomFloat(3.5f, 5.0f);
    eng::SkeletonNode* m = momon[i];
    if (m->getTag() == 1) {
        m->setTag(9);
        m->addAnimation(1, "Auto", false);
        LumoScene::after(2, [m] { m->setTag(1); });
    }
    LumoScene::after(wait, [this, i] { momonIdle(i); });
}

// Polls every 0.5 s until an ad is ready, then brings in the character from beyond the right edge
// and stops polling. A tap on the character starts the polling again.
void SceneMenu::checkAds() {
    if (GlobalVar::jniIsTriggeredAdsReady()) {
        const Vec2 home = Vec2(GlobalVar::relativeSize.x + 914, 140);
        adCharacter->setVisible(true);
        adCharacter->setPosition(GlobalVar::winSize.width + 200, -20);
        // It hops along at y -20 to its place, rises to 10 above the home height of 140 and
        // settles back.
        adCharacter->runAction(act::sequence(act::jumpTo(2, {home.x, -20}, 10, 4), act::delay(0.25f),
                                             act::ease(EaseType::SineOut, act::moveTo(0.3f, home + Vec2(0, 10))),
                                             act::ease(EaseType::SineIn, act::moveTo(0.2f, home))));
        return;
    }
    LumoScene::after(0.5f, [this] { checkAds(); });
}

bool SceneMenu::onTouchBegan(const eng::Touch& touch) {
    // The touch that ends the intro is not used up: it goes on to the checks below. If the skip
    // has just opened the name panel, frozen is set again and the touch is refused there.
    if (introPlaying) skipIntro();
    // 0 is the bare menu; 1 is used by both the name panel and the exit dialog. The settings and
    // info dialogs, and the value 99 used while something opens, refuse the touch.
    if (frozen || (LumoGUI::STATE != 0 && LumoGUI::STATE != 1)) return false;
    Vec2 p = convertToNodeSpace(touch.getLocation());
    // The enabled menu shows that no dialog or name panel is in the way. Hiding the character at
    // once keeps a second tap from opening the ad again; it may return once polling resumes after
    // 10 s.
    if (adCharacter->isVisible() && mainMenu->isEnabled() && adCharacter->getBoundingBox().containsPoint(p)) {
        LumoAudio::playEffect("sfx/touch");
        adCharacter->setVisible(false);
        GlobalVar::jniShowTriggeredAds();
        LumoScene::after(10, [this] { checkAds(); });
    }
    // There is no break after a hit, so overlapping figures can all react to one tap. A figure
    // marked busy is skipped.
    for (int i = 0; i < 4; ++i) {
        eng::SkeletonNode* m = momon[i];
        if (m->getTag() != 1 || !m->getBoundingBox().containsPoint(p)) continue;
        m->setTag(9);
        char name[32];
        // Files are numbered from 1, and the letter is picked at random: figure 2 plays
        // "sfx/monster_3A" or "sfx/monster_3B".
        std::snprintf(name, sizeof name, eng::randomInt(0, 1) == 1 ? "sfx/monster_%dA" : "sfx/monster_%dB", i + 1);
        LumoAudio::playEffect(name);
        m->addAnimation(1, "Klik", false);
        LumoScene::after(2, [m] { m->setTag(1); });
    }
    if (auto* field = dynamic_cast<eng::TextField*>(getChildByName("offlineName"))) {
        if (field->getBoundingBox().containsPoint(p)) field->attachWithIME();
    }
    return true;
}

// While the name panel is open, only its field and button are offered, so focus cannot reach the
// menu behind it. Otherwise the menu's buttons are offered in state 0, and nothing is added in any
// other state.
std::vector<focus::Target> SceneMenu::focusTargets() {
    std::vector<focus::Target> out;
    if (getChildByName("lyrInput")) {
        // The first-run name panel: its field, then its check button.
        focus::add(out, focus::fieldTarget(dynamic_cast<eng::TextField*>(getChildByName("offlineName")), true));
        if (eng::Node* panel = getChildByName("lyrInput"))
            for (const auto& child : panel->getChildren())
                focus::addButtons(out, dynamic_cast<const eng::Menu*>(child.get()));
        return out;
    }
    if (LumoGUI::STATE == 0) focus::addButtons(out, mainMenu, buttonPlay);
    return out;
}

// Any key skips the intro, but only Back does more: on the bare menu it opens the exit dialog, and
// with a dialog open it closes that one.
void SceneMenu::onKey(eng::KeyCode key) {
    if (introPlaying) skipIntro();
    if (key != eng::KeyCode::Back || frozen) return;
    // The name panel uses state 1, the same number as kStateExit. Without this return, Back would
    // reach callClose() and be handled as closing the exit dialog.
    if (getChildByName("lyrInput")) return;  // the name must be given; Back does nothing here
    if (LumoGUI::STATE == 0 && mainMenu->isEnabled()) {
        onfreeze();
        for (eng::Node* n : {static_cast<eng::Node*>(buttonPlay), static_cast<eng::Node*>(playShadow),
                             static_cast<eng::Node*>(logo)})
            if (n) n->setVisible(false);
        // 99 matches no case in callClose(), so the dialog cannot be closed during its first 0.5
        // s. The timer below then sets the real state and lifts the freeze.
        LumoGUI::STATE = 99;
        LumoAudio::playEffect("sfx/touch");
        mainMenu->setEnabled(false);
        LumoGUI::showExit(this, 100, [this](eng::Node* s) { callClose(s); }, [this](eng::Node* s) { callExit(s); },
                          [this](eng::Node* s) { callReview(s); });
        LumoScene::after(0.5f, [this] {
            LumoGUI::STATE = kStateExit;
            unfreeze();
        });
        return;
    }
    callClose(nullptr);
}

void SceneMenu::ButtonPlayCallback(eng::Node*) {
    if (frozen || LumoGUI::STATE != 0) return;
    // Without a saved name the press only makes the sound, and the menu stays.
    if (CustomVar::hasSavedOfflineName()) {
        nextScene = 1;
        playClosing();
    }
    LumoAudio::playEffect("sfx/touch");
}

void SceneMenu::ButtonSettingCallback(eng::Node*) {
    // The number given here is what callClose() later switches on, and there it selects the dialog
    // name "settings". A new dialog needs both a state and a matching case.
    openDialog(kStateSettings, mainMenu, [this] {
        LumoGUI::showSettings(this, 100, [this](eng::Node* s) { callClose(s); }, [this](eng::Node* s) { callMusic(s); },
                              [this](eng::Node* s) { callSfx(s); });
    });
}

void SceneMenu::ButtonInfoCallback(eng::Node*) {
    openDialog(kStateInfo, mainMenu, [this] {
        LumoGUI::showInfo(this, 100, [this](eng::Node* s) { callClose(s); }, [this](eng::Node* s) { callTarvo(s); },
                          [this](eng::Node* s) { ButtonRateCallback(s); }, [this](eng::Node* s) { callMore(s); },
                          [this](eng::Node* s) { callSubscribe(s); });
    });
}

void SceneMenu::ButtonRateCallback(eng::Node*) {
    if (frozen) return;
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniShowRate();
}

void SceneMenu::ButtonFBCallback(eng::Node*) {
    if (frozen) return;
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniShareFB();
}

void SceneMenu::ButtonLeaderBoardCallback(eng::Node*) {
    if (frozen) return;
    LumoAudio::playEffect("sfx/touch");
    // Being signed out is only logged; the request to open the leaderboard is made either way.
    if (!GlobalVar::jniIsGPGSignedIn()) eng::log("GPG not connected");
    GlobalVar::jniGPGOpenLeaderboard();
}

void SceneMenu::callLogin(eng::Node*) {
    if (frozen) return;
    LumoAudio::playEffect("sfx/touch");
}

void SceneMenu::callClose(eng::Node*) {
    switch (LumoGUI::STATE) {
        case kStateExit:
            // The play button, its shadow and the logo were hidden by onKey() for this dialog
            // alone. They come back only when closeDialog() reports that it really closed.
            if (!closeDialog("exit", mainMenu)) break;
            for (eng::Node* n : {static_cast<eng::Node*>(buttonPlay), static_cast<eng::Node*>(playShadow),
                                 static_cast<eng::Node*>(logo)})
                if (n) n->setVisible(true);
            break;
        case kStateSettings: closeDialog("settings", mainMenu); break;
        case kStateInfo: closeDialog("info", mainMenu); break;
        default: break;
    }
}

void SceneMenu::callMusic(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    if (LumoAudio::isMusicEnabled()) {
        LumoAudio::setMusicEnabled(false);
    } else {
        LumoAudio::setMusicEnabled(true);
        // Turning music back on also starts the theme; turning it off needs no further step here.
        LumoAudio::playMainTheme();
    }
}

void SceneMenu::callSfx(eng::Node*) {
    // Switched before the click is played, so the click already follows the new setting.
    LumoAudio::setEffectsEnabled(!LumoAudio::isEffectsEnabled());
    LumoAudio::playEffect("sfx/touch");
}

void SceneMenu::callMore(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniShowMore();
}

void SceneMenu::callSubscribe(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniShowMail();
}

void SceneMenu::callTarvo(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniShowUrl(platform::links().publisherPage);
}

void SceneMenu::callReview(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniShowRate();
}

void SceneMenu::callExit(eng::Node*) {
    // Input is frozen first, so no button acts while the texture packs are unloaded and the
    // application ends.
    onfreeze();
    LumoRes::unloadTexturePack("Wendlo-0");
    LumoRes::unloadTexturePack("Wendlo-1");
    GlobalVar::jniExitApp();
}

void SceneMenu::afterClosing() { leaveTo(DialogPlaySelects::scene(), 0.25f); }

// ---- the offline-name panel ----

void SceneMenu::showPanelOfflineName() {
    // Input stays frozen for the 0.5 s in which the panel appears. The menu is disabled
    // separately, because the freeze is lifted while the panel is still open.
    onfreeze();
    mainMenu->setEnabled(false);
    auto dim = eng::LayerColor::create({0, 0, 0, 0}, GlobalVar::winSize.width, GlobalVar::winSize.height);
    // The name is the mark that the panel is open: onKey() and focusTargets() look it up, and
    // hidePanelOfflineName() removes the layer by it.
    dim->setName("lyrInput");
    dim->setCascadeOpacityEnabled(false);  // the dim must not dim or darken the panel on it
    dim->setCascadeColorEnabled(false);
    eng::LayerColor* panelLayer = addChild(std::move(dim), 10);
    panelLayer->runAction(act::fadeTo(0.25f, 155));

    panelLayer->setChildLayoutFollow(GlobalVar::kMiddle);
    const Vec2 panelPos = middle(512, 384);
    if (eng::Sprite* panel = addPicture(panelLayer, "PanelNamePlayer.png", panelPos, 2)) {
        panel->setScale(0);
        panel->runAction(act::ease(EaseType::SineOut, act::scaleTo(0.25f, 1)));
    }
    if (eng::Sprite* title = addPicture(panelLayer, "DialogEnterPlayerName/TitleEnterPlayerName.png", middle(512, 543), 2)) {
        title->setScale(0);
        title->runAction(elasticTo(1, 1));
    }
    auto field = eng::TextField::create("your name here", kNameFont, 50);
    field->setPlaceHolder("your_name");
    field->setTextColor({152, 93, 33, 255});
    field->setPlaceHolderColor({152, 93, 33, 90});
    field->setCursorChar("|");
    field->setCursorEnabled(true);
    field->setDelegate(this);
    // The field is a child of the scene, not of the dim layer, so that onTouchBegan() finds it by
    // this name. Removing the layer does not remove it, and closing the panel has to do so itself.
    field->setName("offlineName");
    field->setPosition(panelPos + Vec2(0, 20));
    field->setLayoutFollow(GlobalVar::kMiddle);  // on the scene, with the panel's dialog
    field->setScale(0);
    eng::TextField* f = addChild(std::move(field), 10);
    f->runAction(act::ease(EaseType::SineOut, act::scaleTo(0.35f, 1)));

    std::vector<std::unique_ptr<eng::MenuItem>> items;
    if (auto check = LumoRes::createButton("DialogEnterPlayerName/ButtonCheck.png",
                                           [this](eng::Node* s) { hidePanelOfflineName(s); }, 0, 0)) {
        check->setPosition(middle(512, 225));
        check->setScale(0);
        check->runAction(delayed(0.25f, backOutTo(1)));
        items.push_back(std::move(check));
    }
    auto menu = eng::Menu::create(std::move(items));
    menu->setPosition(0, 0);
    panelLayer->addChild(std::move(menu), 2);

    // 99 until the timer fires, then 1. hidePanelOfflineName() accepts only 1, so an early press
    // on the check button does nothing.
    LumoGUI::STATE = 99;
    LumoAudio::playEffect("sfx/touch");
    LumoScene::after(0.5f, [this] {
        unfreeze();
        LumoGUI::STATE = 1;
    });
}

void SceneMenu::hidePanelOfflineName(eng::Node*) {
    auto* field = dynamic_cast<eng::TextField*>(getChildByName("offlineName"));
    if (frozen || LumoGUI::STATE != 1 || !field) return;
    LumoAudio::playEffect("sfx/touch");
    // Three characters bring up the message and leave the panel open with the text intact.
    if (field->getCharCount() < 4) {
        GlobalVar::jniDisplayToast("Require at least four characters", 0);
        return;
    }
    // Closing the keyboard cuts and cleans the text; run the same step when it was not open.
    if (!field->isAttached() || !field->detachWithIME()) onDetach(*field);
    char name[64];
    // The text is read only after the cleaning step above. A random number from 100 to 999 is
    // added, so "Rina" may become "Rina_437", and anything beyond 63 bytes is cut off.
    std::snprintf(name, sizeof name, "%s_%d", field->getString().c_str(), eng::randomInt(100, 999));
    if (nameLabel) nameLabel->setString(name);
    CustomVar::saveOfflineName(name);
    // The layer and the field are removed separately, and the field must not be used afterwards.
    // State 0 and the enabled menu then give input back to the buttons.
    removeChildByName("lyrInput");
    field->removeFromParent();
    frozen = false;
    LumoGUI::STATE = 0;
    mainMenu->setEnabled(true);
}
