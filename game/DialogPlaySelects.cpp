/*
 * Runs the screen where a player starts a new match, loads the saved one, or opens the dialog to
 * join or create a wifi room. The nodes of both room views are built once at scale zero, then
 * popped up and shrunk again as the views open and close. LumoGUI::STATE says which view is open
 * and frozen blocks input during changes, so nearly every handler tests one or both before acting.
 * A choice that leaves the screen stores its target in nextScene and then starts the closing,
 * after which afterClosing() builds the scene for that number.
 */
#include "game/DialogPlaySelects.h"

#include <vector>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "game/SceneWaitingRoom.h"
#include "engine/Action.h"
#include "engine/ClippingNode.h"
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
#include "game/kit/LoginPanel.h"
#include "game/kit/LumoRes.h"
#include "game/kit/NameField.h"
#include "game/kit/Scenery.h"

namespace act = eng::act;
using eng::EaseType;
using eng::Vec2;

namespace {

// These numbers are also the values of LumoGUI::STATE while the view is open. Beside them, 0 means
// the selects dialog is ready for input and 99 means a change is under way.
constexpr int kViewJoin = 1, kViewCreate = 2;
const char* kFieldFont = "fonts/comicbd.ttf";

// The landscape stands on the window's bottom edge; the join and create views are dialogs in the
// middle of the window, as the selects view is.
Vec2 middle(float x, float y) { return GlobalVar::pinned({x, y}, GlobalVar::kMiddle); }

// Takes null entries, as do shrink() and setScaleZero(), so callers can list pictures and buttons
// that may not have been created.
void followMiddle(std::initializer_list<eng::Node*> nodes) {
    for (eng::Node* n : nodes)
        if (n) n->setLayoutFollow(GlobalVar::kMiddle);
}

// Meant for a node already at scale 0. With a delay of 0.24 it starts growing at 0.24 s and
// reaches full size at 0.49 s; BackOut carries it slightly past 1 before it settles.
eng::FiniteActionPtr popAfter(float delay) {
    return act::sequence(act::delay(delay), act::ease(EaseType::BackOut, act::scaleTo(0.25f, 1)));
}

// The nodes stay in the tree at scale 0 and are not removed, which lets updateView() pop the same
// ones up the next time the view opens.
void shrink(std::initializer_list<eng::Node*> nodes) {
    for (eng::Node* n : nodes)
        if (n) n->runAction(act::scaleTo(0.25f, 0));
}

void setScaleZero(std::initializer_list<eng::Node*> nodes) {
    for (eng::Node* n : nodes)
        if (n) n->setScale(0);
}

}  // namespace

std::unique_ptr<eng::Scene> DialogPlaySelects::scene() { return wrap(create()); }

std::unique_ptr<DialogPlaySelects> DialogPlaySelects::create() { return createInitialised<DialogPlaySelects>(); }

// The build steps come before playOpening(), which animates the login panel and the leaderboard
// button and opens the selects dialog over them. The plain fields are reset first, since
// playOpening() freezes the input and an assignment to frozen after it would undo that.
bool DialogPlaySelects::init() {
    GlobalVar::jniLogEvent("DialogPlaySelects");
    listenTouchesAndKeys([this](const eng::Touch& t) { return onTouchBegan(t); },
                         [this](eng::KeyCode k) {
                             // The Back key takes the same path as the on-screen button but passes
                             // nullptr, so ButtonBackCallback() must not use its sender.
                             if (k == eng::KeyCode::Back) ButtonBackCallback(nullptr);
                         },
                         [this](const eng::Touch& t) { onTouchMoved(t); },
                         [this](const eng::Touch& t) { onTouchEnded(t); });
    setChildLayoutFollow(GlobalVar::kGround);
    auto sky = eng::LayerGradient::create({69, 193, 255, 255}, {255, 255, 255, 255});
    sky->setContentSize(GlobalVar::winSize);
    addChild(std::move(sky));
    frozen = false;
    nextScene = 0;
    lastTouchY = 0;
    rowHeight = 50;
    buildScenery();
    buildButtons();
    buildJoinView();
    buildCreateView();
    if (!CustomVar::GPGAvailable && buttonLeaderBoard) {
        buttonLeaderBoard->setVisible(false);
        buttonLeaderBoard->setEnabled(false);
    }
    playOpening();
    return true;
}

void DialogPlaySelects::buildScenery() {
    CloudScenery clouds;
    clouds.spawnZ = 0;
    addCloudScenery(this, clouds);
    static const ScenePiece kBack[] = {
        {"SemakA.png", 26, 283, 1}, {"BukitA.png", 113, 314, 1}, {"SemakB.png", 193, 287, 1},
        {"BukitB.png", 288, 288, 1}, {"SemakD.png", 890, 251, 1}, {"SemakE.png", 1008, 285, 1},
        {"BukitD.png", 917, 351, 1}, {"FG1.png", 512, 148, 1},    {"SemakC.png", 650, 275, 1},
        {"BukitC.png", 766, 262, 1}, {"FG2.png", 512, 141, 1},    {"FG3.png", 512, 67, 1},
    };
    addPictures(this, kBack);

    struct Figure {
        const char* base;
        float scale, x, y, rotation;
    };
    static const Figure kFigures[4] = {{"spine/Rodo", 0.65f, 194, 158, -5},
                                       {"spine/Rira", 0.55f, 355, 133, 0},
                                       {"spine/Vuva", 0.55f, 639, 127, 0},
                                       {"spine/Ruzi", 0.75f, 798, 134, 10}};
    for (int i = 0; i < 4; ++i) {
        const Figure& f = kFigures[i];
        auto figure = eng::SkeletonNode::create(std::string(f.base) + ".json", std::string(f.base) + ".atlas", f.scale);
        figure->setAnimation(0, "Idle", true);
        // Anchored before it is placed: the position is where the character stands.
        GlobalVar::setAnchor(figure.get(), 0.5f, 0);
        figure->setPosition(GlobalVar::relativeSize.x + f.x, f.y);
        figure->setRotation(f.rotation);
        figure->setScale(0);
        // Each figure waits its own random 0.25 to 0.5 s, so the four do not pop up in step; the
        // last is at full size by 1.25 s. The target of 1 is the node's scale and comes on top of
        // the f.scale given when the skeleton was created.
        figure->runAction(act::sequence(act::delay(eng::randomFloat(0.25f, 0.5f)),
                                        act::ease(EaseType::ElasticOut, act::scaleTo(0.75f, 1), 0.3f)));
        characters[i] = addChild(std::move(figure), 1, 1);
    }
    static const ScenePiece kFront[] = {{"PohonA.png", 13, 384, 1}, {"PohonB.png", 1010, 384, 1}, {"FG4.png", 512, 58, 1}};
    addPictures(this, kFront);
}

void DialogPlaySelects::buildButtons() {
    // Gives back null when the button could not be created, so each result is tested before it is
    // used.
    auto make = [](const char* name, eng::MenuCallback cb, Vec2 pos) {
        auto b = LumoRes::createButton(name, std::move(cb), 0, 0);
        if (b) b->setPosition(pos);
        return b;
    };
    auto back = make("ButtonBack.png", [this](eng::Node* s) { ButtonBackCallback(s); }, {68, 55});
    // Placed 200 above its resting height, because playOpening() drops it by that much: 923 comes
    // to rest at 723. The login panel below goes from 934 to 734 in the same way. Changing either
    // height means keeping that move in mind.
    auto leader = make("ButtonLeaderBoard.png", [this](eng::Node* s) { ButtonLeaderBoardCallback(s); },
                       GlobalVar::pinned({930, 923}, GlobalVar::kTopRight));
    auto log = make("PanelLog.png", [this](eng::Node* s) { callLogin(s); }, GlobalVar::pinned({150, 934}, GlobalVar::kTopLeft));
    if (back) back->setLayoutFollow(GlobalVar::kBottomLeft);
    if (leader) leader->setLayoutFollow(GlobalVar::kTopRight);
    if (log) log->setLayoutFollow(GlobalVar::kTopLeft);
    nameLabel = loginpanel::fill(log.get());
    // When the panel has to wait for a login, listenGPGLogin() looks again after 0.1 s and keeps
    // doing so until it succeeds.
    if (loginpanel::needsLoginWait(log.get())) after(0.1f, [this] { listenGPGLogin(); });
    // The raw pointers have to be taken before the buttons are moved into items below; after the
    // move, get() would return null. The menu owns the buttons from then on.
    buttonBack = back.get();
    buttonLeaderBoard = leader.get();
    panelLog = log.get();

    auto search = make("DialogJoinRoom/ButtonSearch.png", [this](eng::Node* s) { callSearch(s); }, middle(616, 584));
    auto join = make("DialogJoinRoom/ButtonJoin.png", [this](eng::Node* s) { callJoinRoom(s); }, middle(560, 173));
    auto refresh = make("DialogJoinRoom/ButtonRefresh.png", [this](eng::Node* s) { callRefresh(s); }, middle(416, 173));
    auto createB = make("DialogCreateRoom/ButtonCreateRoom.png", [this](eng::Node* s) { callCreateRoom(s); },
                        middle(512, 293));
    buttonSearch = search.get();
    buttonJoin = join.get();
    buttonRefresh = refresh.get();
    buttonCreate = createB.get();
    // The four room buttons live in the same menu as the others from the start and are hidden only
    // by their scale, so opening a view needs no new menu.
    setScaleZero({buttonSearch, buttonJoin, buttonRefresh, buttonCreate});
    followMiddle({buttonSearch, buttonJoin, buttonRefresh, buttonCreate});

    std::vector<std::unique_ptr<eng::MenuItem>> items;
    // The list holds pointers to the unique_ptrs because an initializer list would have to copy
    // its elements, which a unique_ptr does not allow. Buttons that were not created are left out.
    for (auto* b : {&back, &log, &leader, &search, &refresh, &join, &createB})
        if (*b) items.push_back(std::move(*b));
    auto m = eng::Menu::create(std::move(items));
    m->setPosition(0, 0);
    menu = addChild(std::move(m), 2);
}

// Builds everything at scale 0; updateView() makes it visible. The clip at the end depends on the
// list area, which in turn depends on the panel, so the order of these blocks matters.
void DialogPlaySelects::buildJoinView() {
    joinFrame = addPicture(this, "PanelDialogBesar.png", middle(512, 418), 1);
    listPanel = addPicture(this, "DialogJoinRoom/PanelJoinRoom.png", middle(512, 420), 1);
    searchBar = addPicture(this, "DialogJoinRoom/PanelJoinList.png", middle(512, 584), 1);
    joinTitle = addPicture(this, "DialogJoinRoom/TextJoinRoom.png", middle(512, 670), 1);
    if (searchBar) searchBar->setOpacity(155);
    setScaleZero({joinFrame, listPanel, searchBar, joinTitle});
    followMiddle({joinFrame, listPanel, searchBar, joinTitle});

    eng::TextFieldDef def;
    def.placeholder = "search here";
    def.font = kFieldFont;
    def.fontSize = 25;
    def.textColor = {152, 93, 33, 255};
    def.placeholderColor = {0, 0, 0, 50};
    def.cursorShown = true;
    auto field = eng::TextField::create(def);
    field->setColor({152, 93, 33});
    field->setDelegate(this);
    field->setScale(0);
    // Sits on the search bar, 30 to the left of its centre. Without the bar's picture the same
    // spot is worked out from the bar's design position, giving x = 512 - 30 = 482 before pinning.
    field->setPosition((searchBar ? searchBar->getPosition() : middle(512, 584)) + Vec2(-30, 0));
    searchField = addChild(std::move(field), 1);
    followMiddle({searchField});

    // The list's clip and hit area: never drawn itself, it sits behind the sky.
    eng::Size panelSize = listPanel ? listPanel->getContentSize() : eng::Size(600, 350);
    Vec2 panelPos = listPanel ? listPanel->getPosition() : middle(512, 420);
    // With the fallback size of 600 x 350 the area is 600 x 275. Its position, before pinning, is
    // (512 - 300, 420 - 175 + 5) = (212, 250), so it covers heights 250 to 525 of a panel reaching
    // from 245 to 595. That leaves 5 free below the rows and 70 above them.
    auto area = eng::LayerColor::create({0, 100, 200, 255}, panelSize.width, panelSize.height - 75);
    area->setPosition(panelPos - Vec2(panelSize.width / 2, panelSize.height / 2) + Vec2(0, 5));
    area->setTag(1);
    listArea = addChild(std::move(area), -1);
    // Takes the area's bounding box as it is now, so the area must already have its size and
    // position.
    auto clip = eng::ClippingNode::create(listArea->getBoundingBox());
    clip->setChildLayoutFollow(GlobalVar::kMiddle);  // the rows and the stencil move with the list
    listClip = addChild(std::move(clip), 1);
    followMiddle({listArea});
}

void DialogPlaySelects::buildCreateView() {
    createFrame = addPicture(this, "PanelDialogKecil.png", middle(512, 384), 1);
    createPanel = addPicture(this, "DialogCreateRoom/PanelCreateRoom.png", middle(512, 409), 1);
    createTitle = addPicture(this, "TitlePlayWifi.png", middle(512, 549), 1);
    setScaleZero({createFrame, createPanel, createTitle});
    followMiddle({createFrame, createPanel, createTitle});

    eng::TextFieldDef def;
    def.placeholder = "your room here";
    def.font = kFieldFont;
    def.fontSize = 35;
    def.textColor = {255, 255, 255, 255};
    def.placeholderColor = {255, 255, 255, 90};
    def.cursorShown = true;
    auto field = eng::TextField::create(def);
    field->setDelegate(this);
    field->setScale(0);
    field->setPosition(createPanel ? createPanel->getPosition() : middle(512, 409));
    roomNameField = addChild(std::move(field), 1);
    followMiddle({roomNameField});
}

void DialogPlaySelects::openSelects() {
    // Marks the change as running: openRoomView() refuses to start, and Back matches neither of
    // its branches. Callers set STATE back to 0 themselves half a second later.
    LumoGUI::STATE = 99;
    LumoGUI::showSelects(this, 100, [this](eng::Node* s) { callNew(s); }, [this](eng::Node* s) { callLoad(s); },
                         [this](eng::Node* s) { callJoin(s); }, [this](eng::Node* s) { callCreate(s); });
}

void DialogPlaySelects::playOpening() {
    // Input stays blocked until the timer below has set STATE to 0 and afterOpening() unfreezes.
    onfreeze();
    if (!LumoAudio::isBackgroundMusicPlaying() && LumoAudio::isMusicEnabled()) LumoAudio::playMainTheme();
    if (panelLog)
        panelLog->runAction(act::sequence(act::delay(0.13f), act::ease(EaseType::BounceOut, act::moveBy(1, {0, -200}))));
    if (buttonLeaderBoard)
        buttonLeaderBoard->runAction(
            act::sequence(act::delay(0.23f), act::ease(EaseType::BounceOut, act::moveBy(1, {0, -200}))));
    openSelects();
    after(0.5f, [this] {
        LumoGUI::STATE = 0;
        afterOpening();
    });
}

void DialogPlaySelects::afterOpening() { unfreeze(); }

void DialogPlaySelects::afterClosing() {
    std::unique_ptr<eng::Scene> next;
    // nextScene has to be set before playClosing() is called, as callNew(), callLoad() and Back
    // do. Back uses 0, which lands in the default branch together with any unlisted number and
    // leads to the menu.
    switch (nextScene) {
        case 1: next = SceneWaitingRoom::scene(); break;
        case 2: next = SceneSelectPlayer::scene(); break;
        case 3: next = ScenePlayOff::scene(); break;
        default: next = SceneMenu::scene(); break;
    }
    leaveTo(std::move(next), 0.25f);
}

void DialogPlaySelects::callNew(eng::Node*) {
    CustomVar::isLoadGame = false;
    nextScene = 2;
    playClosing();
    LumoAudio::playEffect("sfx/touch");
}

void DialogPlaySelects::callLoad(eng::Node*) {
    // A save that fails its checks counts as no save at all.
    if (CustomVar::isSavedGameExist() && CustomVar::loadGame()) {
        CustomVar::isLoadGame = true;
        nextScene = 3;
        playClosing();
        LumoAudio::playEffect("sfx/touch");
        return;
    }
    LumoAudio::playEffect("sfx/touch");
    GlobalVar::jniDisplayToast("No saved game exist", 0);
}

// All refusals come before the first change of state, so a missing wifi connection or service
// leaves the selects dialog open and usable. Once they are passed, the room variables are reset,
// the selects dialog closes and the chosen view pops up.
void DialogPlaySelects::openRoomView(int view) {
    if (frozen || LumoGUI::STATE != 0) return;
    if (!NearbyVar::jniIsConnectedToWifi()) {
        LumoAudio::playEffect("sfx/touch");
        GlobalVar::jniDisplayToast("Connect to wifi first!", 0);
        return;
    }
    if (!NearbyVar::isServiceAvailable()) {
        GlobalVar::jniDisplayToast("Please update your google play service to use this feature", 0);
        LumoAudio::playEffect("sfx/touch");
        return;
    }
    if (!NearbyVar::serviceStarted) NearbyVar::jniConnect();
    // A device about to offer a room of its own stops looking for others first. The join view
    // leaves a running discovery alone at this point.
    if (view == kViewCreate && NearbyVar::jniIsDiscoveringRoom()) NearbyVar::jniStopRoomDiscovery();
    CustomVar::resetWifiVariable();
    onfreeze();
    LumoGUI::STATE = 99;
    LumoGUI::closeDialog(this, "selects");
    updateView(view);
    after(0.5f, [this, view] {
        // The menu is enabled even though the join view is still frozen, so that the Back button
        // can reach ButtonBackCallback() and give up a long search.
        if (menu) menu->setEnabled(true);
        LumoGUI::STATE = view;
        // Only the create view is ready for input now. The join view froze itself in updateView()
        // and has a search step scheduled, so unfreezing it here would let the player act in the
        // middle of that.
        if (view == kViewCreate) unfreeze();
    });
    LumoAudio::playEffect("sfx/touch");
}

void DialogPlaySelects::callJoin(eng::Node*) { openRoomView(kViewJoin); }
void DialogPlaySelects::callCreate(eng::Node*) { openRoomView(kViewCreate); }

// Plays the opening animation of one view and, for the join view, also schedules the search. It
// does not set STATE; openRoomView() does that after half a second.
void DialogPlaySelects::updateView(int view) {
    if (view == kViewJoin) {
        setScaleZero({joinFrame, listPanel, searchBar, joinTitle, buttonRefresh, buttonJoin, buttonSearch, searchField});
        // The frame grows at once to three quarters of its picture's size, while the parts on it
        // follow one by one, the title first at 0.20 s and the search button last at 0.32 s.
        if (joinFrame) joinFrame->runAction(act::ease(EaseType::SineOut, act::scaleTo(0.25f, 0.75f)));
        const std::pair<eng::Node*, float> pops[] = {{searchField, 0.24f}, {listPanel, 0.30f}, {searchBar, 0.25f},
                                                     {joinTitle, 0.20f},   {buttonRefresh, 0.27f}, {buttonJoin, 0.22f},
                                                     {buttonSearch, 0.32f}};
        for (auto [node, delay] : pops)
            if (node) node->runAction(popAfter(delay));
        searchMode = false;
        onfreeze();
        // The search starts after settleDelay and goes through lobbyStep(), which is what allows
        // closeRoomView() to drop it while it is pending.
        lobbyStep(settleDelay, [this] { tryFindRoom(); });
        return;
    }
    setScaleZero({createFrame, createPanel, createTitle, buttonCreate});
    // Scales the two axes separately: 0.9 of the width and the full height.
    if (createFrame) createFrame->runAction(act::ease(EaseType::SineOut, act::scaleTo(0.25f, 0.9f, 1)));
    const std::pair<eng::Node*, float> pops[] = {
        {roomNameField, 0.24f}, {createPanel, 0.30f}, {createTitle, 0.20f}, {buttonCreate, 0.27f}};
    for (auto [node, delay] : pops)
        if (node) node->runAction(popAfter(delay));
}

void DialogPlaySelects::ButtonBackCallback(eng::Node*) {
    // Back is the way out of a room search that takes long: it gives the search up and the view
    // closes at once.
    if (frozen && searching && LumoGUI::STATE == kViewJoin) cancelLobbyStep();
    // frozen is read afresh after the cancel above. If the cancel has cleared it, the same press
    // goes on to close the view; in any other frozen state Back does nothing, not even a click
    // sound.
    if (frozen) return;
    if (LumoGUI::STATE == 0) {
        nextScene = 0;
        playClosing();
    } else if (LumoGUI::STATE == kViewJoin || LumoGUI::STATE == kViewCreate) {
        closeRoomView();
    }
    // After the step: leaving stops every effect, and the click must still be heard.
    LumoAudio::playEffect("sfx/touch");
}

// STATE must still hold the view's number on entry, because it decides which nodes are shrunk.
// openSelects() overwrites it with 99, so it has to come after both branches.
void DialogPlaySelects::closeRoomView() {
    onfreeze();
    if (menu) menu->setEnabled(false);
    if (LumoGUI::STATE == kViewJoin) {
        // A discovery step still pending would list rooms into the closed view.
        dropLobbyStep();
        CustomVar::removeLoadingLayer(this);
        // The list holds plain pointers to the rows, so it is emptied as soon as they leave the
        // tree, and the ids go with them. The next search then starts from an empty list.
        for (eng::Sprite* row : roomPanels) row->removeFromParent();
        roomPanels.clear();
        roomIds.clear();
        // Ends text input before the field shrinks away, so the keyboard does not stay attached to
        // a field that can no longer be seen.
        searchField->detachWithIME();
        shrink({searchField, joinFrame, listPanel, searchBar, joinTitle, buttonRefresh, buttonJoin, buttonSearch});
    } else {
        roomNameField->detachWithIME();
        shrink({roomNameField, createFrame, createPanel, createTitle, buttonCreate});
    }
    openSelects();
    // The half second covers the 0.25 s shrink. Only then does STATE return to 0, which lets
    // openRoomView() accept a new choice.
    after(0.5f, [this] {
        LumoGUI::STATE = 0;
        if (menu) menu->setEnabled(true);
        unfreeze();
    });
}

void DialogPlaySelects::ButtonLeaderBoardCallback(eng::Node*) {
    LumoAudio::playEffect("sfx/touch");
    if (!GlobalVar::jniIsGPGSignedIn()) eng::log("GPG not connected");
    GlobalVar::jniGPGOpenLeaderboard();
}

void DialogPlaySelects::callLogin(eng::Node*) { LumoAudio::playEffect("sfx/touch"); }

void DialogPlaySelects::listenGPGLogin() {
    // Each failed look schedules the next one 0.1 s later; the chain ends by itself once
    // showWhenLoggedIn() returns true.
    if (!loginpanel::showWhenLoggedIn(panelLog, nameLabel)) after(0.1f, [this] { listenGPGLogin(); });
}

// Built from STATE at the time of the call, so the list has to be asked for again after a view
// changes. During a change, when STATE is 99, the last branch applies.
std::vector<focus::Target> DialogPlaySelects::focusTargets() {
    std::vector<focus::Target> out;
    if (LumoGUI::STATE == kViewJoin) {
        focus::add(out, focus::fieldTarget(searchField));
        addRowTargets(out);
        for (eng::MenuItem* b : {buttonSearch, buttonRefresh, buttonBack}) focus::add(out, focus::buttonTarget(b));
        focus::add(out, focus::buttonTarget(buttonJoin, true));
    } else if (LumoGUI::STATE == kViewCreate) {
        focus::add(out, focus::fieldTarget(roomNameField, true));
        for (eng::MenuItem* b : {buttonCreate, buttonBack}) focus::add(out, focus::buttonTarget(b));
    } else {
        // Under the selects dialog, which adds its own four.
        focus::addButtons(out, menu);
    }
    return out;
}

// A touch is refused while frozen. In the join view the list decides whether to take it;
// everywhere else it is accepted.
bool DialogPlaySelects::onTouchBegan(const eng::Touch& touch) {
    if (frozen) return false;
    Vec2 p = convertToNodeSpace(touch.getLocation());
    if (LumoGUI::STATE == kViewJoin) {
        // A touch on the bar starts typing and a touch anywhere else ends it, so tapping a row
        // also puts the keyboard away. The create view does the same with its whole panel as the
        // touch target.
        if (searchBar && searchBar->getBoundingBox().containsPoint(p)) searchField->attachWithIME();
        else searchField->detachWithIME();
        return listTouchBegan(p);
    }
    if (LumoGUI::STATE == kViewCreate) {
        if (createPanel && createPanel->getBoundingBox().containsPoint(p)) roomNameField->attachWithIME();
        else roomNameField->detachWithIME();
    }
    return true;
}

void DialogPlaySelects::onTouchMoved(const eng::Touch& touch) {
    // The point is converted exactly as in onTouchBegan(), so the list compares positions in one
    // coordinate space from the start of a drag to its end.
    if (LumoGUI::STATE == kViewJoin) listTouchMoved(convertToNodeSpace(touch.getLocation()));
}

void DialogPlaySelects::onTouchEnded(const eng::Touch& touch) {
    if (LumoGUI::STATE == kViewJoin) listTouchEnded(convertToNodeSpace(touch.getLocation()));
}
