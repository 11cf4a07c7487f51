// The bridge: each callback's effect once pumped, the jni* operations' forwarding, and the
// hand-over of callbacks from service threads to the frame thread.
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "tests/net/NetTestSupport.h"

using NV = NearbyVar;

// Builds on SessionTest's set-up, so a test begins with the bridge, the room and the fake service
// reset. gtest runs SetUp once per test; a table test whose rows change the session has to call it
// again before each row.
class NearbyVarTest : public SessionTest {};

// A callback only queues; its effect appears when pumpCallbacks runs it. Each row prepares a
// state, queues one or two callbacks, checks that NearbyVar::state has not moved, then pumps once
// and expects an empty queue and the effect named in `check`. Texts such as "Pixel %s" and "hello
// %n" must show up in the log unchanged, which fails if a callback's text is ever used as a format
// string.
TEST_F(NearbyVarTest, CallbacksTakeEffectWhenPumpedInArrivalOrder) {
    const struct {
        const char* name;
        std::function<void()> setup;
        std::function<void()> callbacks;
        std::function<bool()> check;
        const char* line;  // expected log line, or ""
    } cases[] = {
        {"service started", [] {}, [] { NV::onServiceStarted(); }, [] { return NV::serviceStarted && NV::isServiceAvailable(); }, ""},
        {"update required before the start", [] {}, [] { NV::onServiceFailed(2); },
         [] { return NV::serviceOutdated && !NV::isServiceAvailable(); }, ""},
        {"a later start makes the service available again", [] {},
         [] {
             // Failure 2 on its own, as in the row above, makes isServiceAvailable false. The
             // start that follows makes it true again but does not clear serviceOutdated, so the
             // two flags are independent and both have to be checked.
             NV::onServiceFailed(2);
             NV::onServiceStarted();
         },
         [] { return NV::serviceOutdated && NV::isServiceAvailable(); }, ""},
        {"other failure codes change nothing", [] {}, [] { NV::onServiceFailed(7); },
         [] { return !NV::serviceOutdated && !NV::serviceStarted && NV::isServiceAvailable(); }, ""},
        {"room created", [] { NV::state = NV::STATE_CREATING_ROOM; }, [] { NV::onStartRoomResult(true); },
         [] { return NV::state == NV::STATE_CREATED_ROOM; }, ""},
        {"room refused", [] { NV::state = NV::STATE_CREATING_ROOM; }, [] { NV::onStartRoomResult(false); },
         [] { return NV::state == NV::STATE_IDLE; }, ""},
        {"discovery running", [] { NV::state = NV::STATE_STARTING_FIND_ROOM; },
         [] { NV::onStartDiscoveryResult(true); }, [] { return NV::state == NV::STATE_STARTED_FIND_ROOM; }, ""},
        {"discovery failed", [] { NV::state = NV::STATE_STARTING_FIND_ROOM; },
         [] { NV::onStartDiscoveryResult(false); }, [] { return NV::state == NV::STATE_IDLE; }, ""},
        {"joined straight from idle", [] {}, [] { NV::onConnectingResult(true); },
         [] { return NV::state == NV::STATE_JOINED_ROOM; }, ""},
        {"join refused", [] { NV::state = NV::STATE_STARTED_FIND_ROOM; }, [] { NV::onConnectingResult(false); },
         [] { return NV::state == NV::STATE_IDLE; }, ""},
        {"accepted client is only logged", [] {}, [] { NV::onAcceptingClient("ep-1", "Pixel %s"); },
         [] { return NV::state == NV::STATE_IDLE; }, "new player: ep-1 | Pixel %s"},
        {"message goes to the handler", [] {}, [] { NV::onMessageReceived("ep-1", "209#2;"); },
         [] { return CustomVar::w_idxPlayer == 2; }, "RECEIVE: 209#2; | ep-1"},
        {"messages in arrival order", [] {},
         [] {
             // 501 stores step 4 and moves w_stateSpin to 2. The 500 behind it would start a spin
             // by setting 1, but it leaves a finished spin alone, so 2 is still there after both
             // have run.
             NV::onMessageReceived("ep-1", "501#4;");
             NV::onMessageReceived("ep-1", "500#1;");
         },
         [] { return CustomVar::w_step == 4 && CustomVar::w_stateSpin == 2; }, ""},
        {"client loses the room", [] { NV::state = NV::STATE_JOINED_ROOM; }, [] { NV::onDisconnected(1); },
         [] { return NV::state == NV::STATE_IDLE; }, "DC: 1"},
        {"departure on an idle client only logs", [] {}, [] { NV::onDisconnected(0); },
         [] { return NV::state == NV::STATE_IDLE; }, "sudah out tapi masih dihitung DC"},
        {"service log line", [] {}, [] { NV::nativeLog("hello %n"); }, [] { return true; }, "OS: hello %n"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.setup();
        // Read after setup, because setup itself may set the state; the comparison below is about
        // the callbacks only.
        const int stateBefore = NV::state;
        c.callbacks();
        EXPECT_EQ(NV::state, stateBefore) << c.name << ": nothing applies before the pump";
        EXPECT_GT(NV::pendingCallbacks(), 0) << c.name;
        NV::pumpCallbacks();
        EXPECT_EQ(NV::pendingCallbacks(), 0) << c.name;
        EXPECT_TRUE(c.check()) << c.name;
        if (*c.line) {
            EXPECT_TRUE(logged(c.line)) << c.name;
        }
    }
}

// A joiner can reach a new room before the lobby's next poll has taken seat 0 for the master:
// its messages must wait for that, not be refused or land in seat 0.
TEST_F(NearbyVarTest, MessagesWaitUntilTheMasterHasTakenItsSeat) {
    // The room result and both messages enter the same queue. The first pump applies the result,
    // which moves the state to STATE_CREATED_ROOM, and then stops in front of the messages because
    // seat 0 is still empty. The second pump shows that waiting is not a matter of one extra
    // round: the messages stay queued for as long as the seat is missing.
    NV::state = NV::STATE_CREATING_ROOM;
    NV::onStartRoomResult(true);
    NV::onMessageReceived("ep-1", "10#1#Ann;");
    NV::onMessageReceived("ep-1", "100#1;");
    NV::pumpCallbacks();
    EXPECT_EQ(NV::state, NV::STATE_CREATED_ROOM);
    EXPECT_EQ(NV::pendingCallbacks(), 2) << "both messages wait, in order";
    NV::pumpCallbacks();
    EXPECT_EQ(NV::pendingCallbacks(), 2) << "still no seat 0";

    // The lobby's poll: this device becomes the master in seat 0.
    CustomVar::w_isServer = true;
    // The count is also the index of the next free seat. With 1 here, Ann's 10 lands in seat 1;
    // with 0 it would land in seat 0, which belongs to the master.
    CustomVar::w_jmlBermain = 1;
    CustomVar::w_playerID[0] = "SERVER";
    CustomVar::w_playerName[0] = "Mira";
    // The return value is the number of callbacks applied, here the join and the count request.
    // Ann's seat takes its id from the sender "ep-1", not from the text, and the count goes from 1
    // to 2.
    EXPECT_EQ(NV::pumpCallbacks(), 2);
    EXPECT_EQ(CustomVar::w_playerName[1], "Ann");
    EXPECT_EQ(CustomVar::w_playerID[1], "ep-1");
    EXPECT_EQ(CustomVar::w_jmlBermain, 2);
}

// The frame loop stands still while a peer floods: messages past the limit are dropped, with one
// log line, but a connection result and a departure queued behind them are not.
TEST_F(NearbyVarTest, AFullQueueDropsMessagesButNeverADepartureOrAConnectionEvent) {
    // Code 777 is unknown to the handler, so the flood fills the queue without changing the room.
    // Of the limit + 500 messages the first `limit` are kept; the 209 sent later is dropped too,
    // making 501 drops. The service start, the connection result, the accepted client and the
    // departure do not count against the limit, hence limit + 4 callbacks applied.
    const size_t limit = NearbyBridge::kMaxPendingMessages;
    for (size_t i = 0; i < limit + 500; ++i) NV::onMessageReceived("ep-1", "777#1;");
    NV::onServiceStarted();
    NV::onConnectingResult(true);
    NV::onAcceptingClient("ep-2", "Pixel");
    NV::onMessageReceived("ep-1", "209#2;");
    NV::onDisconnected(0);
    EXPECT_EQ(NV::pumpCallbacks(), static_cast<int>(limit) + 4);
    EXPECT_TRUE(NV::serviceStarted);
    // The state was idle before the flood as well, so this check alone can't tell whether the two
    // events ran; the + 4 above and the "DC: 0" line below show that they did.
    EXPECT_EQ(NV::state, NV::STATE_IDLE) << "joined, then the departure: the room is lost";
    EXPECT_EQ(CustomVar::w_idxPlayer, -1) << "a message past the limit is dropped";
    // takeLogs empties the buffer, so the lines are taken once and all the counts are made on this
    // copy. A `logged` call before it would leave nothing to count.
    const std::vector<std::string> logs = takeLogs();
    auto count = [&](const std::string& part) {
        return std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("NEARBY: callback queue full"), 1);
    EXPECT_EQ(count("new player: ep-2 | Pixel"), 1);
    EXPECT_EQ(count("DC: 0"), 1);
    EXPECT_EQ(count("RECEIVE: "), static_cast<long>(limit));

    NV::onMessageReceived("ep-1", "209#2;");
    NV::pumpCallbacks();
    EXPECT_EQ(CustomVar::w_idxPlayer, 2) << "once drained, messages are taken again";
}

// Each jni* operation must turn into exactly one call on the service, with its arguments in order,
// and must hand back the service's answer. The fake records arguments as text (30 becomes "30",
// true becomes "true") and leaves an unused one "". Results are compared as text as well, so a
// true answer reads "1" and an operation without a result gives "".
TEST_F(NearbyVarTest, OperationsForwardToTheService) {
    fake::answers() = {.wifi = true, .server = true, .roomStarted = true, .discovering = true,
                       .connectedToRoom = true, .discoverTimeout = 9, .rooms = {{"id-0", "Den"}}};
    const struct {
        const char* name;
        std::function<std::string()> call;  // what the operation returned, as text
        fake::Call expected;
        const char* result;
    } cases[] = {
        {"connect", [] { NV::jniConnect(); return std::string(); }, {"connect", "", ""}, ""},
        {"disconnect", [] { NV::jniDisconnect(); return std::string(); }, {"disconnect", "", ""}, ""},
        {"wifi", [] { return std::to_string(NV::jniIsConnectedToWifi()); }, {"isConnectedToWifi", "", ""}, "1"},
        {"reset wifi", [] { NV::jniResetWifiState(); return std::string(); }, {"resetWifiState", "", ""}, ""},
        {"get timeout", [] { return std::to_string(NV::jniGetDiscoverTimeout()); }, {"getDiscoverTimeout", "", ""}, "9"},
        {"set timeout", [] { NV::jniSetDiscoverTimeout(30); return std::string(); }, {"setDiscoverTimeout", "30", ""}, ""},
        {"reset server", [] { NV::jniResetServerState(); return std::string(); }, {"resetServerState", "", ""}, ""},
        {"create room", [] { NV::jniCreateRoom("My Den"); return std::string(); }, {"createRoom", "My Den", ""}, ""},
        {"is server", [] { return std::to_string(NV::jniIsServer()); }, {"isServer", "", ""}, "1"},
        {"is started", [] { return std::to_string(NV::jniIsRoomStarted()); }, {"isRoomStarted", "", ""}, "1"},
        {"set started", [] { NV::jniSetRoomStarted(true); return std::string(); }, {"setRoomStarted", "true", ""}, ""},
        {"start discovery", [] { NV::jniStartRoomDiscovery(); return std::string(); }, {"startRoomDiscovery", "", ""}, ""},
        {"discovering", [] { return std::to_string(NV::jniIsDiscoveringRoom()); }, {"isDiscoveringRoom", "", ""}, "1"},
        {"stop discovery", [] { NV::jniStopRoomDiscovery(); return std::string(); }, {"stopRoomDiscovery", "", ""}, ""},
        {"room count", [] { return std::to_string(NV::jniGetRoomCount()); }, {"getRoomCount", "", ""}, "1"},
        {"room id", [] { return NV::jniGetRoomIdByIndex(0); }, {"getRoomIdByIndex", "0", ""}, "id-0"},
        {"room name", [] { return NV::jniGetRoomNameByIndex(0); }, {"getRoomNameByIndex", "0", ""}, "Den"},
        {"reset client", [] { NV::jniResetClientState(); return std::string(); }, {"resetClientState", "", ""}, ""},
        {"join", [] { NV::jniJoinRoom("id-0", "Den"); return std::string(); }, {"joinRoom", "id-0", "Den"}, ""},
        {"connected", [] { return std::to_string(NV::jniIsConnectedToRoom()); }, {"isConnectedToRoom", "", ""}, "1"},
        {"send", [] { NV::jniSendMessage("100#1;"); return std::string(); }, {"sendMessage", "100#1;", ""}, ""},
        {"send to", [] { NV::jniSendMessageWithTarget("200#2;", "ep-1"); return std::string(); },
         {"sendMessageWithTarget", "200#2;", "ep-1"}, ""},
        {"relay", [] { NV::jniRelayMessage("500#1;", "ep-1"); return std::string(); },
         {"relayMessage", "500#1;", "ep-1"}, ""},
    };
    for (const auto& c : cases) {
        // Drops calls recorded earlier, so that the comparison below sees this row's call alone
        // and an additional call fails it.
        fake::take();
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(fake::take(), std::vector<fake::Call>{c.expected}) << c.name;
    }
}

// Service threads queue while the frame thread pumps: every text is applied once, each
// sender's texts in the order sent. Run under ThreadSanitizer this also checks the hand-over.
TEST_F(NearbyVarTest, CallbacksFromManyThreadsKeepEachSendersOrder) {
    // 4 x 500 gives 2000 messages and the totals below allow no loss. When raising either number,
    // keep the messages that can wait at once within NearbyBridge::kMaxPendingMessages, since
    // those past it are dropped.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::atomic<int> done{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t, &done] {
            const std::string sender = "ep-" + std::to_string(t);
            for (int k = 0; k < kPerThread; ++k) NV::onMessageReceived(sender, "777#" + std::to_string(k) + ";");
            done.fetch_add(1);
        });
    }
    // A sender raises `done` only after queuing its last message. The loop reads `done` first and
    // the queue second, so once it sees all four finished, an empty queue really is the end; in
    // the other order a message could slip in between the two reads.
    int applied = 0;
    while (done.load() < kThreads || NV::pendingCallbacks() > 0) applied += NV::pumpCallbacks();
    for (auto& s : senders) s.join();
    applied += NV::pumpCallbacks();
    EXPECT_EQ(applied, kThreads * kPerThread);

    // A missing entry starts at 0, which is the first number each sender uses. Senders may
    // interleave freely in the log; only the numbers of one sender have to rise by one.
    std::map<std::string, int> next;
    int received = 0;
    for (const std::string& line : takeLogs()) {
        if (line.rfind("RECEIVE: ", 0) != 0) continue;
        ++received;
        const size_t bar = line.find(" | ");
        // For "RECEIVE: 777#42; | ep-1" the bar is at 16, so substr(13, 3) is "42;" and stoi stops
        // at the ';' with 42. The sender starts three characters after the bar. A code of another
        // length moves the 13.
        const int k = std::stoi(line.substr(13, bar - 13));  // after "RECEIVE: 777#"
        const std::string sender = line.substr(bar + 3);
        EXPECT_EQ(k, next[sender]) << sender;
        // Continues from the number actually seen, so one lost or repeated message is reported
        // where it happens and not again for the lines after it.
        next[sender] = k + 1;
    }
    EXPECT_EQ(received, kThreads * kPerThread);
}
