// Room protocol speed: messages parsed and applied per second on a client and on the room
// master (which also relays), and the round trip of a message master -> client -> master
// through the desktop LAN service on loopback.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Log.h"
#include "net/LanService.h"
#include "tests/net/FakeNearby.h"
#include "tests/lan/LanTestSupport.h"

namespace {

// One turn's worth of traffic: spin, die, pawn, done-listen, pause, resume.
const std::string kTurn = "500#1;501#4;504#2;512#1;502#1;503#1;";
constexpr int kMessagesPerTurn = 6;

void prepare(bool master) {
    eng::setLogQuiet(true);
    fake::reset();
    CustomVar::resetWifiVariable();
    CustomVar::w_jmlBermain = 3;
    CustomVar::w_currentPlayer = 1;
    CustomVar::w_isServer = master;
    CustomVar::w_idxPlayer = master ? 0 : 2;
    CustomVar::w_playerID[0] = "SERVER";
    CustomVar::w_playerID[1] = "ep-1";
    CustomVar::w_playerID[2] = "ep-2";
}

void BM_ParseAndApply(benchmark::State& state) {
    const bool master = state.range(0) == 1;
    prepare(master);
    for (auto _ : state) {
        CustomVar::w_stateSpin = 0;
        CustomVar::checkDoubleMessages(kTurn, "ep-1");
        benchmark::DoNotOptimize(CustomVar::w_pawn);
        if (master) benchmark::DoNotOptimize(fake::take());
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerTurn);
    state.SetLabel(master ? "room master, with relays" : "client");
}
BENCHMARK(BM_ParseAndApply)->Arg(0)->Arg(1);

// Counts the texts that reach one device and lets the test wait for the next.
class Waiter final : public lan::LanListener {
public:
    std::function<void(const std::string&)> onText;
    void onServiceStarted() override {}
    void onServiceFailed(int) override {}
    void onStartRoomResult(bool ok) override { signal(ok ? 1 : -1); }
    void onStartDiscoveryResult(bool ok) override { signal(ok ? 1 : -1); }
    void onConnectingResult(bool ok) override { signal(ok ? 1 : -1); }
    void onAcceptingClient(const std::string&, const std::string&) override {}
    void onMessageReceived(const std::string&, const std::string& text) override {
        if (onText) onText(text);
        signal(1);
    }
    void onDisconnected(int) override {}
    void nativeLog(const std::string&) override {}
    bool announcesPlayer(const std::string&) override { return false; }

    /// Waits for the next event; false on a failure or after 10 s.
    bool next() {
        std::unique_lock<std::mutex> lock(m_);
        const bool got = cv_.wait_for(lock, std::chrono::seconds(10), [&] { return pending_ != 0; });
        const bool ok = got && pending_ > 0;
        pending_ = pending_ > 0 ? pending_ - 1 : 0;
        return ok;
    }

private:
    void signal(int v) {
        {
            std::lock_guard<std::mutex> lock(m_);
            pending_ = v < 0 ? -1 : pending_ + 1;
        }
        cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    int pending_ = 0;
};

void BM_RoundTripOnLoopback(benchmark::State& state) {
    eng::setLogQuiet(true);
    lan::LanConfig config;
    config.discoveryAddress = "127.255.255.255";
    config.discoveryPort = lantest::freeUdpPort();
    config.localPlay = true;
    config.advertiseIntervalMs = 20;
    config.peerShareBytesPerSec = 0;  // the service's own speed, not a peer's fair share
    Waiter masterEvents, clientEvents;
    auto masterService = std::make_unique<lan::LanService>(config, masterEvents);
    auto clientService = std::make_unique<lan::LanService>(config, clientEvents);
    lan::LanService* client = clientService.get();
    clientEvents.onText = [client](const std::string& text) { client->sendMessage(text); };  // echo

    masterService->createRoom("Bench");
    clientService->startRoomDiscovery();
    bool ready = masterEvents.next() && clientEvents.next();
    while (ready && clientService->getRoomCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ready) {
        clientService->joinRoom(masterService->endpointId(), "Bench");
        ready = clientEvents.next();
    }
    if (!ready) {
        state.SkipWithError("no room on loopback");
        return;
    }
    for (auto _ : state) {
        masterService->sendMessage("501#4;");
        if (!masterEvents.next()) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    clientService.reset();  // stops the echo's thread before its listener goes
    masterService.reset();
}
BENCHMARK(BM_RoundTripOnLoopback)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
