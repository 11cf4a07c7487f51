#pragma once
// The play-mode choice between the main menu and every match: the selects view (new game, load
// game, join room, create room) over an animated landscape, and the join and create views.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/kit/NameField.h"
#include "game/kit/LumoScene.h"

namespace eng {
class ClippingNode;
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Scene;
class SkeletonNode;
class Sprite;
}  // namespace eng

class DialogPlaySelects : public LumoScene, public namefield::LiftingDelegate {
public:
    DialogPlaySelects() : LiftingDelegate(static_cast<eng::Node&>(*this)) {}
    static std::unique_ptr<eng::Scene> scene();
    static std::unique_ptr<DialogPlaySelects> create();

    void playOpening() override;
    void afterOpening() override;
    void afterClosing() override;

    void updateView(int view);
    void ButtonBackCallback(eng::Node* sender);
    void ButtonLeaderBoardCallback(eng::Node* sender);
    void callLogin(eng::Node* sender);
    void callNew(eng::Node* sender);
    void callLoad(eng::Node* sender);
    void callJoin(eng::Node* sender);
    void callCreate(eng::Node* sender);
    // The room steps behind the join and create views.
    void callSearch(eng::Node* sender);
    void callRefresh(eng::Node* sender);
    void callJoinRoom(eng::Node* sender);
    void callCreateRoom(eng::Node* sender);
    void tryFindRoom();
    void listenTryFindRoom();
    void findRoom();
    void addNewPanelRoom(std::string id, std::string name);
    void joinRoom(std::string id, std::string name);
    void listenJoinRoom();
    void getJmlPlayer();
    void listenGetJmlPlayer();
    void getDataPlayer(int seat);
    void listenGetDataPlayer(int seat);
    void createRoom(std::string name);
    void listenCreateRoom();
    void listenGPGLogin();
    /// The row shown as selected (the first white one), or -1.
    int selectedRow() const;


    float pollInterval = 0.1f;
    float settleDelay = 1.0f;
    float lastTouchY = 0;
    float rowHeight = 50;
    eng::Menu* menu = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::SkeletonNode* characters[4] = {};
    eng::MenuItem* buttonLeaderBoard = nullptr;
    eng::MenuItem* panelLog = nullptr;
    eng::MenuItem* buttonBack = nullptr;
    eng::LayerColor* listArea = nullptr;
    eng::ClippingNode* listClip = nullptr;
    eng::Sprite* joinFrame = nullptr;
    eng::Sprite* listPanel = nullptr;
    eng::Sprite* searchBar = nullptr;
    eng::Sprite* joinTitle = nullptr;
    eng::MenuItem* buttonSearch = nullptr;
    eng::MenuItem* buttonJoin = nullptr;
    eng::MenuItem* buttonRefresh = nullptr;
    std::vector<eng::Sprite*> roomPanels;
    std::vector<std::string> roomIds;
    eng::TextField* searchField = nullptr;
    eng::Sprite* createFrame = nullptr;
    eng::Sprite* createPanel = nullptr;
    eng::Sprite* createTitle = nullptr;
    eng::MenuItem* buttonCreate = nullptr;
    eng::TextField* roomNameField = nullptr;
    bool searchMode = false;
    std::string searchText;
    int pollCount = 0;
    int pollLimit = 5000;

private:
    bool init() override;
    void buildScenery();
    void buildButtons();
    void buildJoinView();
    void buildCreateView();
    void openSelects();
    void openRoomView(int view);
    void closeRoomView();
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    // Room list and lobby loops (DialogPlaySelectsRooms.cpp).
    bool listTouchBegan(eng::Vec2 p);
    void listTouchMoved(eng::Vec2 p);
    void listTouchEnded(eng::Vec2 p);
    void snapBack();
    void selectRow(int row);
    std::vector<focus::Target> focusTargets() override;
    /// The room rows as focus targets: Enter selects a row, and joins the room of the selected one.
    void addRowTargets(std::vector<focus::Target>& out);
    /// Scrolls the list so that the row lies inside it.
    void scrollIntoView(int row);
    /// Runs the next step of a lobby loop after `seconds`; tagged so that it can be cancelled
    /// without touching the scenery's own actions.
    void lobbyStep(float seconds, std::function<void()> fn);
    /// Drops a pending lobby step; true when there was one.
    bool dropLobbyStep();
    /// Drops a pending lobby step and, when there was one, takes its loading cover down, thaws
    /// the dialog and leaves the service idle.
    void cancelLobbyStep();
    /// The polls of the running loop: the whole part of pollLimit / pollInterval.
    int pollBudget() const;
    void endDiscovery(const char* toast);
    void giveUpJoin(const char* toast);
    /// One poll of a wait for the master's reply: true when the join was given up (room lost, or
    /// no answer within pollLimit).
    bool replyWaitEnded();
    /// Rooms of the service's list already examined by this discovery run.
    int scannedRooms = 0;
    /// A discovery run holds the loading cover (from tryFindRoom until it gives the list free).
    bool searching = false;
};
