// One device of the namespace LAN test: the real lobby and match scenes, headless, over the desktop
// LAN service on the namespace's own network (TABULA_LAN_BROADCAST / TABULA_LAN_PORT), a scripted
// person tapping for its seat. It refuses to run where any network but loopback and the test's
// "lan0" is in reach. Prints, with the monotonic clock in milliseconds where it matters:
//   IDX i                  its seat, once the match has started
//   H turn hash            the board hash at each hand-over
//   LEFT seat ms           a seat left the match here
//   LOST ms                the room is gone for this device
//   END winner hash        the match is over here
//   FAIL stage             it gave up
//
//   lan_player master <room> <name> <players> <seed>
//   lan_player client <room> <name> <seed>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <ifaddrs.h>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "game/ScenePlayOn.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/rules/Match.h"
#include "tests/lobby/LobbySteps.h"
#include "tests/scenes_online/ScriptedPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Only loopback and the test's own link: anything else would let a broadcast leave the test.
bool onlyTestLink() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool ok = true;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (std::strcmp(a->ifa_name, "lo") != 0 && std::strcmp(a->ifa_name, "lan0") != 0) ok = false;
    freeifaddrs(list);
    return ok;
}

ScenePlayOn* matchOf(eng::HeadlessRunner& runner) {
    eng::Scene* s = runner.scene();
    return s ? dynamic_cast<ScenePlayOn*>(s->getChildByTag(1)) : nullptr;
}

// The match, played as fast as the frames go, each a thirtieth of a second of virtual time and at
// least a millisecond of real time, until it is over or the room is gone here.
bool playMatch(eng::HeadlessRunner& runner, scripted::Player& person) {
    std::printf("IDX %d\n", CustomVar::w_idxPlayer);
    int seen = 0;
    int types[4];
    for (int s = 0; s < 4; ++s) types[s] = CustomVar::w_typePlayer[s];
    auto lastProgress = Clock::now();
    const auto end = Clock::now() + std::chrono::seconds(400);
    while (Clock::now() < end) {
        ScenePlayOn* m = matchOf(runner);
        if (!m) {
            std::printf("FAIL match scene gone\n");
            return false;
        }
        if (!CustomVar::w_isServer && NearbyVar::state == NearbyVar::STATE_IDLE) {
            std::printf("LOST %lld\n", nowMs());
            return true;
        }
        scripted::playTurn(runner, *m, person, runner.now());
        runner.stepFrames(1);
        for (; seen < m->handOverCount(); ++seen) {
            std::printf("H %d %016llx\n", seen + 1, static_cast<unsigned long long>(m->handOverHash(seen + 1)));
            lastProgress = Clock::now();
        }
        for (int s = 0; s < 4; ++s) {
            if (types[s] == 1 && m->seatTypes()[static_cast<size_t>(s)] != 1) std::printf("LEFT %d %lld\n", s, nowMs());
            types[s] = m->seatTypes()[static_cast<size_t>(s)];
        }
        std::fflush(stdout);
        if (m->isGameOver()) {
            std::printf("END %d %016llx\n", m->currentPlayer(),
                        static_cast<unsigned long long>(rules::matchHash(m->match)));
            return true;
        }
        if (Clock::now() - lastProgress > std::chrono::seconds(30)) {
            std::printf("FAIL frozen after hand-over %d\n", seen);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("FAIL no end\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool master = argc >= 6 && std::strcmp(argv[1], "master") == 0;
    if (!master && !(argc >= 5 && std::strcmp(argv[1], "client") == 0)) {
        std::fprintf(stderr, "usage: lan_player master <room> <name> <players> <seed> | client <room> <name> <seed>\n");
        return 2;
    }
    if (!onlyTestLink()) {
        std::printf("FAIL not inside a test namespace\n");
        return 2;
    }
    const std::string room = argv[2], name = argv[3];
    const auto seed = static_cast<uint64_t>(std::strtoull(argv[master ? 5 : 4], nullptr, 10));
    eng::setLogQuiet(true);
    eng::sharedRandom().seed(seed);
    scripted::Player person;
    person.rng.seed(static_cast<std::mt19937::result_type>(seed * 31));

    eng::HeadlessRunner runner{eng::HeadlessOptions{.frameStep = lobby::kFrame}};
    const std::filesystem::path dir = lobby::setUpDevice(runner, name);
    lobby::Steps steps(runner, [&runner] { return matchOf(runner) != nullptr; });
    const bool joined = master ? steps.createAndStart(room, std::atoi(argv[4])) : steps.findAndJoin(room);
    const bool ok = joined && playMatch(runner, person);
    steps.finish(dir, master ? 3 : 1);
    return ok ? 0 : 1;
}
