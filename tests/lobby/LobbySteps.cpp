/*
 * Drives one device through the lobby at real-time pace, as host or as joining player, up to the
 * start of the match. setUpDevice comes first and returns the device's own folder, which finish
 * later deletes. In between, createAndStart or findAndJoin presses the dialog's buttons and polls
 * the scene through waitFor, giving up at the first stage that fails for good. All waiting goes
 * through frame, so callbacks from the service are applied while a step waits.
 */
#include "tests/lobby/LobbySteps.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/SceneWaitingRoom.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/TextField.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/kit/LumoRes.h"

namespace lobby {

namespace {

// Gives the first row whose label equals the name exactly, or -1 when there is none.
int rowOf(DialogPlaySelects* d, const std::string& room) {
    for (size_t i = 0; i < d->roomPanels.size(); ++i)
        if (static_cast<eng::Label*>(d->roomPanels[i]->getChildByName("room"))->getString() == room)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

std::filesystem::path setUpDevice(eng::HeadlessRunner& runner, const std::string& name) {
    eng::setResourceRoot(TABULA_ASSET_DIR);
    // The process id in the folder name keeps devices running side by side as separate processes
    // from sharing one store.
    const auto dir = std::filesystem::temp_directory_path() / ("lobby_device_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::setSharedStore(eng::Store::open((dir / "store.db").string()));
    NearbyVar::registerListener();  // as the application does at launch
    runner.director().addFrameHook([] { NearbyVar::pumpCallbacks(); });
    LumoRes::mode = 1;
    LumoRes::loadTexturePack("Wendlo-0");
    LumoRes::loadTexturePack("Wendlo-1");
    GlobalVar::winSize = {1366, 768};
    GlobalVar::relativeSize = {171, 0};
    CustomVar::saveOfflineName(name);
    return dir;
}

Steps::Steps(eng::HeadlessRunner& runner, std::function<bool()> inMatch, std::function<void()> everyFrame)
    : runner_(runner), inMatch_(std::move(inMatch)), everyFrame_(std::move(everyFrame)) {}

template <class T>
T* Steps::layer() const {
    // Gives null when there is no scene, no child tagged 1, or a child of another type, so callers
    // can poll it to learn which screen is up.
    eng::Scene* s = runner_.scene();
    return s ? dynamic_cast<T*>(s->getChildByTag(1)) : nullptr;
}
// The template's body is visible only in this source file, so a layer type used from another one
// needs its own instantiation here.
template SceneWaitingRoom* Steps::layer<SceneWaitingRoom>() const;
template DialogPlaySelects* Steps::layer<DialogPlaySelects>() const;

void Steps::frame() {
    runner_.advance(kFrame);
    if (everyFrame_) everyFrame_();
    // Sleeping as long as the frame just simulated keeps game time from running ahead of the clock
    // that other processes live by.
    std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
}

// The condition is tested before each frame, so one that already holds costs no time.
bool Steps::waitFor(const char* stage, const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
        if (done()) return true;
        frame();
    }
    std::printf("FAIL %s\n", stage);
    std::fflush(stdout);
    return false;
}

void Steps::wait(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) frame();
}

void Steps::finish(const std::filesystem::path& folder, float seconds) {
    std::fflush(stdout);
    wait(seconds);
    NearbyVar::jniResetWifiState();
    // The shared store is let go before the folder holding its file is deleted.
    eng::setSharedStore(nullptr);
    std::filesystem::remove_all(folder);
}

bool Steps::createAndStart(const std::string& room, int players) {
    runner_.runScene(DialogPlaySelects::scene());
    wait(0.6f);
    DialogPlaySelects* d = layer<DialogPlaySelects>();
    d->callCreate(nullptr);
    wait(0.6f);
    d->roomNameField->setString(room);
    d->callCreateRoom(nullptr);
    if (!waitFor("create", [this] { return layer<SceneWaitingRoom>() != nullptr; })) return false;
    // Seat 0 is the host, so for three players seats 1 and 2 must be done. The layer is fetched
    // anew at each poll, and the head count must match exactly.
    auto ready = [this, players] {
        SceneWaitingRoom* r = layer<SceneWaitingRoom>();
        if (!r || r->numPlayers != players) return false;
        for (int s = 1; s < players; ++s)
            if (!CustomVar::w_doneListen[s]) return false;
        return true;
    };
    if (!waitFor("players", ready)) return false;
    wait(0.5f);  // every seat drawn
    layer<SceneWaitingRoom>()->ButtonGoCallback(nullptr);
    return waitFor("start", inMatch_, 2);
}

bool Steps::findAndJoin(const std::string& room) {
    runner_.runScene(DialogPlaySelects::scene());
    wait(0.6f);
    DialogPlaySelects* d = layer<DialogPlaySelects>();
    d->callJoin(nullptr);
    wait(0.6f);
    // A discovery run lists for 5 s; the room may be advertised after it began.
    for (int attempt = 0; rowOf(d, room) < 0; ++attempt) {
        // Seven seconds cover a whole five-second run. Failures on attempts 0 to 3 lead to a
        // refresh, and the fifth gives up, after about 35 s.
        if (!waitFor("discovery", [d, &room] { return !d->frozen && rowOf(d, room) >= 0; }, 7) && attempt == 4)
            return false;
        if (rowOf(d, room) < 0) d->callRefresh(nullptr);
    }
    wait(1);  // the rows have unfolded
    // The row is looked up again after the wait, since its index may have changed as the list
    // grew.
    eng::Sprite* row = d->roomPanels[static_cast<size_t>(rowOf(d, room))];
    runner_.tap(row->getParent()->convertToWorldSpace(row->getPosition()));
    wait(0.3f);
    d->callJoinRoom(nullptr);
    if (!waitFor("join", [this] { return layer<SceneWaitingRoom>() != nullptr; })) return false;
    return waitFor("start", inMatch_);
}

}  // namespace lobby
