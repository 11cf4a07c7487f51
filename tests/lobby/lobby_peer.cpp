// One device of the loopback lobby test: the real play-mode dialog and waiting room, headless,
// over the desktop LAN service (TABULA_LAN_LOCAL / TABULA_LAN_PORT). The virtual clock keeps pace
// with the real one, since the service works in real time. Prints the seats the waiting room
// showed last ("SEATS a,b,c,-", this device's "You" written as its own name) and the session
// when the match starts ("MATCH ...", "IDX i"), or "FAIL <stage>".
//
//   lobby_peer master <room> <name> <players>
//   lobby_peer client <room> <name>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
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
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/TextField.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"

namespace {

constexpr float kFrame = 1.0f / 30;

eng::HeadlessRunner* g_runner = nullptr;
std::string g_name;
std::string g_seats;

template <class T>
T* layer() {
    eng::Scene* s = g_runner->scene();
    return s ? dynamic_cast<T*>(s->getChildByTag(1)) : nullptr;
}

bool inMatch() {
    eng::Scene* s = g_runner->scene();
    eng::Node* l = s ? s->getChildByTag(1) : nullptr;
    return l && l->getName() == "match";
}

// Remembers what the waiting room shows, for the report once it has handed over.
void noteSeats() {
    SceneWaitingRoom* room = layer<SceneWaitingRoom>();
    if (!room) return;
    std::string out;
    for (int s = 0; s < 4; ++s) {
        const std::string shown = room->nameLabels[s]->getString();
        if (s) out += ',';
        out += shown == "You" ? g_name : s < room->numPlayers ? shown : "-";
    }
    g_seats = out;
}

void frame() {
    g_runner->advance(kFrame);
    noteSeats();
    std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
}

bool waitFor(const char* stage, const std::function<bool()>& done, float seconds = 40) {
    for (float t = 0; t < seconds; t += kFrame) {
        if (done()) return true;
        frame();
    }
    std::printf("FAIL %s\n", stage);
    return false;
}

void wait(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) frame();
}

DialogPlaySelects* openView(bool join) {
    g_runner->runScene(DialogPlaySelects::scene());
    wait(0.6f);
    DialogPlaySelects* d = layer<DialogPlaySelects>();
    if (join) d->callJoin(nullptr);
    else d->callCreate(nullptr);
    wait(0.6f);
    return d;
}

int rowOf(DialogPlaySelects* d, const std::string& room) {
    for (size_t i = 0; i < d->roomPanels.size(); ++i)
        if (static_cast<eng::Label*>(d->roomPanels[i]->getChildByName("room"))->getString() == room)
            return static_cast<int>(i);
    return -1;
}

bool runMaster(const std::string& room, int players) {
    DialogPlaySelects* d = openView(false);
    d->roomNameField->setString(room);
    d->callCreateRoom(nullptr);
    if (!waitFor("create", [] { return layer<SceneWaitingRoom>() != nullptr; })) return false;
    auto ready = [players] {
        SceneWaitingRoom* r = layer<SceneWaitingRoom>();
        if (!r || r->numPlayers != players) return false;
        for (int s = 1; s < players; ++s)
            if (!CustomVar::w_doneListen[s]) return false;
        return true;
    };
    if (!waitFor("players", ready)) return false;
    wait(0.5f);  // every seat drawn
    layer<SceneWaitingRoom>()->ButtonGoCallback(nullptr);
    return waitFor("start", inMatch, 2);
}

bool runClient(const std::string& room) {
    DialogPlaySelects* d = openView(true);
    // A discovery run lists for 5 s; the room may be advertised after it began.
    for (int attempt = 0; rowOf(d, room) < 0; ++attempt) {
        if (!waitFor("discovery", [d, &room] { return !d->frozen && rowOf(d, room) >= 0; }, 7) && attempt == 4)
            return false;
        if (rowOf(d, room) < 0) d->callRefresh(nullptr);
    }
    wait(1);  // the rows have unfolded
    eng::Sprite* row = d->roomPanels[static_cast<size_t>(rowOf(d, room))];
    g_runner->tap(row->getParent()->convertToWorldSpace(row->getPosition()));
    wait(0.3f);
    d->callJoinRoom(nullptr);
    if (!waitFor("join", [] { return layer<SceneWaitingRoom>() != nullptr; })) return false;
    return waitFor("start", inMatch);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string role = argv[1], room = argv[2];
    g_name = argv[3];
    eng::setLogQuiet(true);
    eng::setResourceRoot(TABULA_ASSET_DIR);
    const auto dir = std::filesystem::temp_directory_path() / ("lobby_peer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::setSharedStore(eng::Store::open((dir / "store.db").string()));
    eng::HeadlessRunner runner{eng::HeadlessOptions{.frameStep = kFrame}};
    g_runner = &runner;
    NearbyVar::registerListener();  // as the application does at launch
    runner.director().addFrameHook([] { NearbyVar::pumpCallbacks(); });
    LumoRes::mode = 1;
    LumoRes::loadTexturePack("Wendlo-0");
    LumoRes::loadTexturePack("Wendlo-1");
    GlobalVar::winSize = {1366, 768};
    GlobalVar::relativeSize = {171, 0};
    CustomVar::saveOfflineName(g_name);

    const bool ok = role == "master" ? runMaster(room, argc > 4 ? std::atoi(argv[4]) : 2) : runClient(room);
    if (ok) {
        std::string names, types;
        for (int s = 0; s < 4; ++s) {
            names += (s ? "," : "") + CustomVar::w_playerName[s];
            types += std::to_string(CustomVar::w_typePlayer[s]);
        }
        std::printf("SEATS %s\n", g_seats.c_str());
        std::printf("MATCH players=%d names=%s types=%s started=%d\n", CustomVar::w_jmlBermain, names.c_str(),
                    types.c_str(), CustomVar::w_isRoomStarted ? 1 : 0);
        std::printf("IDX %d\n", CustomVar::w_idxPlayer);
    }
    std::fflush(stdout);
    // Stay a moment, so that the last messages leave before the service closes.
    wait(1);
    NearbyVar::jniResetWifiState();
    eng::setSharedStore(nullptr);
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
