// One device of the loopback lobby test: the real play-mode dialog and waiting room, headless,
// over the desktop LAN service (TABULA_LAN_LOCAL / TABULA_LAN_PORT). The virtual clock keeps pace
// with the real one, since the service works in real time. Prints the seats the waiting room
// showed last ("SEATS a,b,c,-", this device's "You" written as its own name) and the session
// when the match starts ("MATCH ...", "IDX i"), or "FAIL <stage>".
//
//   lobby_peer master <room> <name> <players>
//   lobby_peer client <room> <name>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "game/SceneWaitingRoom.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessRunner.h"
#include "tests/lobby/LobbySteps.h"

namespace {

eng::HeadlessRunner* g_runner = nullptr;
lobby::Steps* g_steps = nullptr;
std::string g_name;
std::string g_seats;

bool inMatch() {
    eng::Scene* s = g_runner->scene();
    eng::Node* l = s ? s->getChildByTag(1) : nullptr;
    return l && l->getName() == "match";
}

// Remembers what the waiting room shows, for the report once it has handed over.
void noteSeats() {
    SceneWaitingRoom* room = g_steps->layer<SceneWaitingRoom>();
    if (!room) return;
    std::string out;
    for (int s = 0; s < 4; ++s) {
        const std::string shown = room->nameLabels[s]->getString();
        if (s) out += ',';
        out += shown == "You" ? g_name : s < room->numPlayers ? shown : "-";
    }
    g_seats = out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string role = argv[1], room = argv[2];
    g_name = argv[3];
    eng::setLogQuiet(true);
    eng::HeadlessRunner runner{eng::HeadlessOptions{.frameStep = lobby::kFrame}};
    g_runner = &runner;
    const std::filesystem::path dir = lobby::setUpDevice(runner, g_name);
    lobby::Steps steps(runner, inMatch, noteSeats);
    g_steps = &steps;

    const bool ok = role == "master" ? steps.createAndStart(room, argc > 4 ? std::atoi(argv[4]) : 2)
                                     : steps.findAndJoin(room);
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
    steps.finish(dir);
    return ok ? 0 : 1;
}
