// The local-network service over JNI: every operation reaches its Java method with the right
// descriptor and arguments and hands back what Java returned; every native callback, called
// from Java, has its effect once the frame thread pumps.
#include <algorithm>
#include <functional>
#include <string>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "tests/jvm/JvmFixture.h"
#include "tests/jvm/Recorder.h"
#include "tests/platform/LogCapture.h"

namespace {

using NV = NearbyVar;
constexpr const char* kNearby = "com/lumostudio/wrapper/VuzoduzaNearby";

// Serves two kinds of text: with a descriptor it is an expected call ("isServer()Z"), without one
// it is the key whose result is set ("isServer").
std::string at(const char* rest) { return std::string(kNearby) + "." + rest; }
// Uses the same spelling as the values given to setResult, so a row can name the Java result and
// the expected return alike.
std::string str(bool b) { return b ? "true" : "false"; }

// Gives an operation without a result an empty text, which equals the default expectedResult of a
// Row, so one comparison serves every row.
template <class F>
std::function<std::string()> voidCall(F f) {
    return [f] { f(); return std::string(); };
}

// The last three fields default to empty, so a row for a void operation ends at expectedCall.
struct Row {
    const char* name;
    std::function<std::string()> call;  // the operation, its result as text
    // Arguments follow the descriptor, each after a '|': jniSetDiscoverTimeout(-3) must give
    // "...setDiscoverTimeout(I)V|-3".
    std::string expectedCall;
    // Left empty, no result is set before the call.
    std::string resultKey = {};         // "class.method" whose result is set first
    std::string resultValue = {};
    std::string expectedResult = {};
};

class NearbyJni : public jvmtest::JvmTest {
protected:
    // The base goes first because resetRecorder() is itself a call into the VM. The log is cleared
    // last, so lines written during the setup do not count in a test.
    void SetUp() override {
        JvmTest::SetUp();
        jvmtest::resetRecorder();
        NV::registerListener();  // as the application does at launch
        NV::bridge.reset();
        CustomVar::room.reset();
        log_.clear();
    }
    // Java's emit takes a callback name and two strings whatever the callback's own parameters
    // are, so an int or a boolean travels as text such as "2" or "true".
    void emit(const char* callback, const std::string& a = "", const std::string& b = "") {
        jni::callStaticVoid(kNearby, "emit", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", callback,
                            a, b);
    }
    testutil::LogCapture log_;
};

TEST_F(NearbyJni, EveryOperationReachesItsJavaMethod) {
    const Row rows[] = {
        {"connect", voidCall(NV::jniConnect), at("connectGoogleApiClient()V")},
        {"disconnect", voidCall(NV::jniDisconnect), at("disconnectGoogleApiClient()V")},
        {"wifi", [] { return str(NV::jniIsConnectedToWifi()); }, at("isConnectedToWifi()Z"), at("isConnectedToWifi"),
         "true", "true"},
        {"reset wifi", voidCall(NV::jniResetWifiState), at("resetWifiState()V")},
        {"get timeout", [] { return std::to_string(NV::jniGetDiscoverTimeout()); }, at("getDiscoverTimeout()I"),
         at("getDiscoverTimeout"), "15000", "15000"},
        {"set timeout", voidCall([] { NV::jniSetDiscoverTimeout(-3); }), at("setDiscoverTimeout(I)V|-3")},
        {"reset server", voidCall(NV::jniResetServerState), at("resetServerState()V")},
        {"create room", voidCall([] { NV::jniCreateRoom("Red Den"); }), at("createRoom(Ljava/lang/String;)V|Red Den")},
        {"is server", [] { return str(NV::jniIsServer()); }, at("isServer()Z"), at("isServer"), "true", "true"},
        {"is started", [] { return str(NV::jniIsRoomStarted()); }, at("isRoomStarted()Z"), at("isRoomStarted"), "true",
         "true"},
        {"set started", voidCall([] { NV::jniSetRoomStarted(true); }), at("setRoomStarted(Z)V|true")},
        {"set not started", voidCall([] { NV::jniSetRoomStarted(false); }), at("setRoomStarted(Z)V|false")},
        {"start discovery", voidCall(NV::jniStartRoomDiscovery), at("startRoomDiscovery()V")},
        {"discovering", [] { return str(NV::jniIsDiscoveringRoom()); }, at("isDiscoveringRoom()Z"),
         at("isDiscoveringRoom"), "true", "true"},
        {"stop discovery", voidCall(NV::jniStopRoomDiscovery), at("stopRoomDiscovery()V")},
        {"room count", [] { return std::to_string(NV::jniGetRoomCount()); }, at("getRoomCount()I"), at("getRoomCount"),
         "3", "3"},
        {"room id", [] { return NV::jniGetRoomIdByIndex(2); }, at("getRoomIdByIndex(I)Ljava/lang/String;|2"),
         at("getRoomIdByIndex"), "ep-77", "ep-77"},
        {"room name", [] { return NV::jniGetRoomNameByIndex(0); }, at("getRoomNameByIndex(I)Ljava/lang/String;|0"),
         at("getRoomNameByIndex"), "Red Den", "Red Den"},
        {"reset client", voidCall(NV::jniResetClientState), at("resetClientState()V")},
        {"join", voidCall([] { NV::jniJoinRoom("ep-77", "Red Den"); }),
         at("joinRoom(Ljava/lang/String;Ljava/lang/String;)V|ep-77|Red Den")},
        {"connected", [] { return str(NV::jniIsConnectedToRoom()); }, at("isConnectedToRoom()Z"),
         at("isConnectedToRoom"), "true", "true"},
        {"send", voidCall([] { NV::jniSendMessage("10#1#Ann;"); }), at("sendMessage(Ljava/lang/String;)V|10#1#Ann;")},
        {"send to", voidCall([] { NV::jniSendMessageWithTarget("200#2;", "ep-1"); }),
         at("sendMessageWithTarget(Ljava/lang/String;Ljava/lang/String;)V|200#2;|ep-1")},
        {"relay", voidCall([] { NV::jniRelayMessage("500#1;", "ep-1"); }),
         at("relayMessage(Ljava/lang/String;Ljava/lang/String;)V|500#1;|ep-1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Keeps calls recorded for the previous row out of this row's comparison.
        jvmtest::resetRecorder();
        if (!row.resultKey.empty()) jvmtest::setResult(row.resultKey, row.resultValue);
        EXPECT_EQ(row.call(), row.expectedResult);
        // The whole recording is compared, so an extra call fails the row too: it would add a
        // second line.
        EXPECT_EQ(jvmtest::takeCalls(), row.expectedCall);
    }
    // Checked once for the whole table, since the log has been collecting since SetUp().
    EXPECT_TRUE(log_.starting("JNI:").empty());
}

// With no result set after the reset, each return type must fall back to its empty value: false, 0
// and "".
TEST_F(NearbyJni, ResultsDefaultWhenJavaGivesNothing) {
    EXPECT_FALSE(NV::jniIsConnectedToWifi());
    EXPECT_EQ(NV::jniGetRoomCount(), 0);
    EXPECT_EQ(NV::jniGetRoomNameByIndex(0), "");
}

TEST_F(NearbyJni, CallbacksCalledFromJavaReachTheBridge) {
    // Must come before the first emit: a Java native method with no bound function throws
    // UnsatisfiedLinkError when called. The descriptors select the exact Java methods.
    ASSERT_TRUE(jvmtest::bindExportedNatives(kNearby, {
                                                          {"onServiceStarted", "()V"},
                                                          {"onServiceFailed", "(I)V"},
                                                          {"onStartRoomResult", "(Z)V"},
                                                          {"onStartDiscoveryResult", "(Z)V"},
                                                          {"onConnectingResult", "(Z)V"},
                                                          {"onAcceptingClient", "(Ljava/lang/String;Ljava/lang/String;)V"},
                                                          {"onMessageReceived", "(Ljava/lang/String;Ljava/lang/String;)V"},
                                                          {"onDisconnected", "(I)V"},
                                                          {"nativeLog", "(Ljava/lang/String;)V"},
                                                      }));
    // Each case states what must hold after one callback. For example, "200#3;209#1;" from ep-5
    // holds two messages and must leave w_jmlBermain at 3 and w_idxPlayer at 1, while the name in
    // "10#1#..." lands in w_playerName[0] with its space turned into an underscore and its UTF-8
    // bytes intact.
    const struct {
        const char* callback;
        std::string a, b;
        // Puts the bridge in the state the callback should find, such as STATE_CREATING_ROOM
        // before a room result.
        std::function<void()> setup;
        // Just returns true where the log line is the only evidence.
        std::function<bool()> check;
        std::string line;  // expected log line, or ""
    } cases[] = {
        {"onServiceStarted", "", "", [] {}, [] { return NV::serviceStarted; }, ""},
        {"onServiceFailed", "2", "", [] {}, [] { return NV::serviceOutdated && !NV::isServiceAvailable(); }, ""},
        {"onServiceFailed", "13", "", [] {}, [] { return !NV::serviceOutdated; }, ""},
        {"onStartRoomResult", "true", "", [] { NV::state = NV::STATE_CREATING_ROOM; },
         [] { return NV::state == NV::STATE_CREATED_ROOM; }, ""},
        {"onStartRoomResult", "false", "", [] { NV::state = NV::STATE_CREATING_ROOM; },
         [] { return NV::state == NV::STATE_IDLE; }, ""},
        {"onStartDiscoveryResult", "true", "", [] {}, [] { return NV::state == NV::STATE_STARTED_FIND_ROOM; }, ""},
        {"onStartDiscoveryResult", "false", "", [] { NV::state = NV::STATE_STARTING_FIND_ROOM; },
         [] { return NV::state == NV::STATE_IDLE; }, ""},
        {"onConnectingResult", "true", "", [] {}, [] { return NV::state == NV::STATE_JOINED_ROOM; }, ""},
        {"onConnectingResult", "false", "", [] { NV::state = NV::STATE_STARTED_FIND_ROOM; },
         [] { return NV::state == NV::STATE_IDLE; }, ""},
        {"onAcceptingClient", "ep-5", "Pixel 7", [] {}, [] { return true; }, "new player: ep-5 | Pixel 7"},
        {"onMessageReceived", "ep-5", "200#3;209#1;", [] {},
         [] { return CustomVar::w_jmlBermain == 3 && CustomVar::w_idxPlayer == 1; }, "RECEIVE: 200#3;209#1; | ep-5"},
        {"onMessageReceived", "ep-5", "10#1#Zo\xC3\xAB \xF0\x9F\x8E\xB2;", [] {},
         [] { return CustomVar::w_playerName[0] == "Zo\xC3\xAB_\xF0\x9F\x8E\xB2"; }, ""},
        {"onDisconnected", "2", "", [] { NV::state = NV::STATE_JOINED_ROOM; },
         [] { return NV::state == NV::STATE_IDLE; }, "DC: 2"},
        {"nativeLog", "discovery %s started", "", [] {}, [] { return true; }, "OS: discovery %s started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + "(" + c.a + ")");
        // Called by hand so that no case can pass on what an earlier one left behind, such as a
        // log line or a room value.
        SetUp();
        // Comes after SetUp(), so that the state it sets is the one the callback meets.
        c.setup();
        emit(c.callback, c.a, c.b);
        // The callback only queues its work; without this call the check would see the state from
        // before it.
        NV::pumpCallbacks();
        EXPECT_TRUE(c.check());
        // An empty line means the case makes no demand on the log.
        if (!c.line.empty()) {
            const auto lines = log_.lines();
            // Looks for the exact line among the others, as a callback may log more than one.
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
        }
        EXPECT_TRUE(log_.starting("JNI:").empty());
    }

    // From a Java thread of the service's own: queued there, applied here, in order.
    SetUp();
    jni::callStaticVoid(kNearby, "emitMessagesOnThread", "(Ljava/lang/String;I)V", "ep-9", 20);
    // The return value is the number of callbacks applied. It can be 20 only if the Java call
    // returns after its thread has queued them all and one pump empties the queue.
    EXPECT_EQ(NV::pumpCallbacks(), 20);
    const auto received = log_.starting("RECEIVE: ");
    // Stops the test on a wrong count, so the loop below cannot index past the end.
    ASSERT_EQ(received.size(), 20u);
    // The number in each message is its sending order, so a swapped pair fails here: entry 7 must
    // read "RECEIVE: 777#7; | ep-9".
    for (int k = 0; k < 20; ++k) EXPECT_EQ(received[static_cast<size_t>(k)], "RECEIVE: 777#" + std::to_string(k) + "; | ep-9");
}

}  // namespace
