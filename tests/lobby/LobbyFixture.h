#pragma once
// One device in the lobby, driven headless: the play-mode dialog and the waiting room run
// against the recording stand-in for the local-network service; the test speaks for the service
// and for the other devices through NearbyVar's callbacks, applied on the next frame as in the game.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenes_offline/SceneFixture.h"
#include "game/DialogPlaySelects.h"
#include "game/NearbyVar.h"
#include "game/SceneWaitingRoom.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "tests/net/FakeNearby.h"

namespace lobbytest {

class LobbyFixture : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        fake::reset();
        NearbyVar::serviceStarted = true;
        runner_.director().addFrameHook([] { NearbyVar::pumpCallbacks(); });
    }
    void TearDown() override {
        NearbyVar::bridge.reset();
        CustomVar::room.reset();
        SceneFixture::TearDown();
    }

    DialogPlaySelects* dialog() const { return layer<DialogPlaySelects>(); }
    SceneWaitingRoom* room() const { return layer<SceneWaitingRoom>(); }
    bool inMatch() const {
        eng::Scene* s = runner_.scene();
        eng::Node* l = s ? s->getChildByTag(1) : nullptr;
        return l && l->getName() == "match";
    }

    /// The play-mode dialog with the join (1) or create (2) view open and settled.
    DialogPlaySelects* openView(int view) {
        runner_.runScene(DialogPlaySelects::scene());
        runner_.advance(0.6);
        if (view == 1) dialog()->callJoin(nullptr);
        else dialog()->callCreate(nullptr);
        runner_.advance(0.6);
        return dialog();
    }
    /// The join view with discovery started and the given rooms already found.
    DialogPlaySelects* openJoinWithRooms(std::vector<std::pair<std::string, std::string>> rooms, double settle = 0.5) {
        fake::answers().rooms = std::move(rooms);
        DialogPlaySelects* d = openView(1);
        runner_.advance(0.5);  // the 1 s settle before the first discovery has passed
        NearbyVar::onStartDiscoveryResult(true);
        runner_.advance(settle);
        return d;
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> out;
        for (eng::Sprite* row : dialog()->roomPanels)
            out.push_back(static_cast<eng::Label*>(row->getChildByName("room"))->getString());
        return out;
    }
    void tapRow(size_t i) {
        eng::Sprite* row = dialog()->roomPanels.at(i);
        runner_.tap(row->getParent()->convertToWorldSpace(row->getPosition()));
    }
    /// A text from another device (or from the master, "SERVER").
    void receive(const std::string& text, const std::string& sender = "SERVER") {
        NearbyVar::onMessageReceived(sender, text);
        runner_.stepFrames(1);
    }
    /// The texts this device sent to the room since the last call.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const fake::Call& c : fake::take())
            if (c.name == "sendMessage") out.push_back(c.a);
        return out;
    }
    /// Names of the service calls since the last take (sendMessage included).
    static bool called(const std::vector<fake::Call>& calls, const std::string& name) {
        return std::any_of(calls.begin(), calls.end(), [&](const fake::Call& c) { return c.name == name; });
    }
    static bool has(const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    int toastCount() { return static_cast<int>(log_.starting("TOAST: ").size()); }
};

}  // namespace lobbytest
