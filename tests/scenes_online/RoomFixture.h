#pragma once
// One device of a room, driven headless: the online match scene runs against the recording
// stand-in for the local-network service, and the test speaks for the other devices by feeding
// their messages through NearbyVar.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenes_offline/SceneFixture.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOn.h"
#include "engine/Menu.h"
#include "tests/net/FakeNearby.h"

namespace scenetest {

class RoomFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        fake::reset();
        NearbyVar::serviceStarted = true;
    }
    void TearDown() override {
        NearbyVar::bridge.reset();
        CustomVar::room.reset();
        CustomVar::playGames.reset();
        SceneFixture::TearDown();
    }

    /// A started match of `players` seats, seen from seat `me` (seat 0 is the room master).
    ScenePlayOn* start(int players, int me) {
        NearbyVar::pumpCallbacks();
        CustomVar::room.reset();
        const char* names[4] = {"Ana", "Bo", "Cy", "Di"};
        for (int s = 0; s < 4; ++s) {
            CustomVar::w_typePlayer[s] = s < players ? 1 : 0;
            CustomVar::w_playerName[s] = s < players ? names[s] : "";
            CustomVar::w_playerID[s] = s == 0 ? "SERVER" : "ep" + std::to_string(s);
        }
        CustomVar::w_jmlBermain = players;
        CustomVar::w_roomName = "Den";
        CustomVar::w_idxPlayer = me;
        CustomVar::w_isServer = me == 0;
        CustomVar::w_isRoomStarted = true;
        NearbyVar::state = me == 0 ? NearbyVar::STATE_CREATED_ROOM : NearbyVar::STATE_JOINED_ROOM;
        LumoGUI::STATE = 0;
        runner_.runScene(ScenePlayOn::scene());
        return layer<ScenePlayOn>();
    }
    /// A text from another device, handled as the service thread would hand it over.
    void receive(const std::string& text, const std::string& sender = "SERVER") {
        NearbyVar::onMessageReceived(sender, text);
        NearbyVar::pumpCallbacks();
    }
    /// The messages this device sent to the room since the last call.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const fake::Call& c : fake::take())
            if (c.name == "sendMessage") out.push_back(c.a);
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    /// Another device pauses the room, and this device's dialog has had time to open.
    void pauseFromRoom(const std::string& sender = "SERVER") {
        receive("502#1;", sender);
        runner_.advance(0.8);
    }
    void tapRoll() { runner_.tap(shifted(906, 49)); }
    /// Roll, and stop 0.3 s later.
    void rollAndStop() {
        tapRoll();
        runner_.advance(0.3);
        tapRoll();
    }
    /// Every other seat in play reports it has shown the move, so the current device may roll.
    void reportDone(const ScenePlayOn& scene) {
        for (int s = 0; s < 4; ++s)
            if (s != scene.currentPlayer() && scene.seatTypes()[s] != 0)
                receive(CustomVar::getIntMessage(CustomVar::CODE_STATE_DONE_LISTEN + s, 1),
                        CustomVar::w_playerID[s]);
    }
    /// Puts pawns of seat `s` on the board (figures follow at their next move).
    static void placePawns(ScenePlayOn& scene, int s, std::initializer_list<int> squares) {
        int k = 0;
        for (int pos : squares) scene.match.players[s][k++].pos = pos;
    }
};

}  // namespace scenetest
