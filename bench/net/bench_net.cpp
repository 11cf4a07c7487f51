// Room protocol speed: messages parsed and applied per second on a client and on the room
// master (which also relays), for one turn's texts and for a whole match as it reaches each
// device, and the round trip of a message master -> client -> master
// through the desktop LAN service on loopback.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// One received text as the device sees it, and the seat whose turn it is then.
struct Delivery {
    int currentPlayer;
    bool handOver;  // the first text of a turn: the match has just reset the roll and the pawn
    std::string text;
    std::string sender;
};

// A match of three seats (master 0, clients 1 and 2) as it reaches one device, one message per
// text as the game sends them: per turn the roller's spin, die, pawn and board hash, every other
// seat's done-listen, and every fifth turn a pause and a resume. The master hears each client itself;
// the client at seat 2 hears everything from the master, which relays.
std::vector<Delivery> matchStream(bool master, int* messages) {
    const char* const ids[3] = {"SERVER", "ep-1", "ep-2"};
    const int own = master ? 0 : 2;
    std::vector<Delivery> out;
    for (int turn = 0; turn < 60; ++turn) {
        const int roller = turn % 3;
        bool first = true;
        auto add = [&](int from, std::string text) {
            if (from == own) return;
            out.push_back({roller, first, std::move(text), master ? ids[from] : "SERVER"});
            first = false;
        };
        add(roller, "500#1;");
        add(roller, "501#" + std::to_string(1 + turn * 7 % 6) + ";");
        if (turn % 5 == 4) {
            add(roller, "502#1;");
            add(roller, "503#1;");
        }
        add(roller, "504#" + std::to_string(turn % 4) + ";");
        add(roller, CustomVar::getIntStringMessage(CustomVar::CODE_BOARD_HASH, turn + 1,
                                                   CustomVar::hashText(0x9e3779b97f4a7c15ULL * (turn + 1))));
        for (int k = 0; k < 3; ++k) add(k, "51" + std::to_string(k) + "#1;");
    }
    *messages = static_cast<int>(out.size());
    return out;
}

// Straight to the handler, or as the service delivers: queued from its callback and applied by
// the frame's pump, once a turn.
void play(const std::vector<Delivery>& stream, bool throughBridge) {
    for (const Delivery& d : stream) {
        if (d.handOver) {
            if (throughBridge) NearbyVar::pumpCallbacks();
            CustomVar::w_currentPlayer = d.currentPlayer;
            CustomVar::w_stateSpin = 0;
            CustomVar::w_pawn = -1;
        }
        if (throughBridge) {
            NearbyVar::onMessageReceived(d.sender, d.text);
        } else {
            CustomVar::checkDoubleMessages(d.text, d.sender);
        }
    }
    if (throughBridge) NearbyVar::pumpCallbacks();
}

// The platform's sends are counted, not recorded, so the figure is the handler's own.
void BM_MatchStream(benchmark::State& state) {
    const bool master = state.range(0) == 1;
    const bool throughBridge = state.range(1) == 1;
    prepare(master);
    NearbyVar::bridge.reset();
    NearbyVar::state = master ? NearbyVar::STATE_CREATED_ROOM : NearbyVar::STATE_JOINED_ROOM;
    fake::countSendsOnly(true);
    int messages = 0;
    const std::vector<Delivery> stream = matchStream(master, &messages);
    // Once with the log read: every message must be applied, not dropped, and the master must
    // relay each.
    std::atomic<int> dropped{0};
    eng::setLogSink([&](const std::string& line) { dropped += line.find("dropped") != std::string::npos; });
    play(stream, throughBridge);
    eng::setLogSink(nullptr);
    if (dropped || fake::takeSendCount() != (master ? messages : 0)) {
        state.SkipWithError("the stream has messages the handler drops or does not relay");
        return;
    }
    for (auto _ : state) {
        play(stream, throughBridge);
        benchmark::DoNotOptimize(CustomVar::w_step);
    }
    fake::countSendsOnly(false);
    state.SetItemsProcessed(state.iterations() * messages);
    state.SetLabel(std::string(master ? "room master, with relays" : "client") +
                   (throughBridge ? ", through the bridge" : ""));
}
BENCHMARK(BM_MatchStream)->ArgsProduct({{0, 1}, {0, 1}});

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
