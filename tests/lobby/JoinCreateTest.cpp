// Joining a listed room (the connection, the announcement, the seat count and every seat's name)
// and creating a room, with every way each can end.
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class JoinCreateTest : public LobbyFixture {
protected:
    /// The join view listing Den and Cave, with Cave selected, and the calls so far dropped.
    DialogPlaySelects* selectCave() {
        // The settle is 1.5 s because taps are refused while the rows unfold; a refused tap would
        // leave no row selected, and joining would only ask for one. Row 1 is Cave, with the id
        // r2.
        DialogPlaySelects* d = openJoinWithRooms({{"r1", "Den"}, {"r2", "Cave"}}, 1.5);
        tapRow(1);
        fake::take();
        return d;
    }
};

TEST_F(JoinCreateTest, JoinWithoutASelectedRowAsksForOne) {
    DialogPlaySelects* d = openJoinWithRooms({{"r1", "Den"}}, 1.5);
    // Drops the calls made while the view opened, so the check below sees only what callJoinRoom
    // asked for.
    fake::take();
    d->callJoinRoom(nullptr);
    EXPECT_TRUE(toastShown("Select a room to Join"));
    EXPECT_FALSE(called(fake::take(), "joinRoom"));
    EXPECT_FALSE(d->frozen);
}

// The times quiet and wait bracket the toast, both counted from the press. The silent case allows
// none at 9.8 s and wants it by 10.2 s, which pins the limit to about ten seconds; the refused
// case only has to show its toast within 0.3 s.
TEST_F(JoinCreateTest, AJoinThatFailsLeavesTheListForAnotherTry) {
    struct Case {
        const char* name;
        bool answer;  // the service answers that the connection failed
        double quiet, wait;  // no toast for `quiet` seconds, the toast by `wait`
        const char* toast;
    };
    const Case cases[] = {
        {"refused", true, 0, 0.3, "Failed to join room. Room might be disbanded or has started already"},
        {"no answer in 10 s", false, 9.8, 10.2, "Cannot join room. Re-join or try another room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        DialogPlaySelects* d = selectCave();
        d->callJoinRoom(nullptr);
        // Taking front() relies on selectCave having emptied the record: joinRoom must be the
        // first call since then, carrying the room's id and then its name.
        EXPECT_EQ(fake::take().front(), (fake::Call{"joinRoom", "r2", "Cave"}));
        EXPECT_EQ(CustomVar::w_roomName, "Cave");
        EXPECT_TRUE(d->frozen);
        if (c.answer) NearbyVar::onConnectingResult(false);
        runner_.advance(c.quiet);
        // The streamed text is built only when the check fails, that is when a toast exists, so
        // front() is not called on an empty list.
        EXPECT_EQ(toastCount(), 0) << log_.starting("TOAST: ").front();
        runner_.advance(c.wait - c.quiet);
        EXPECT_TRUE(toastShown(c.toast));
        EXPECT_FALSE(d->frozen);
        EXPECT_EQ(runner_.findByName("layerLoading"), nullptr);
        EXPECT_EQ(rowNames(), (std::vector<std::string>{"Den", "Cave"}));
    }
}

// The exchange runs: announcement (10), count request (100), count (200), then for seat n a
// request 10n and its answer 20n. The test speaks for the master. Each call of sent() empties the
// record, so every comparison covers just the texts sent since the one before.
TEST_F(JoinCreateTest, AJoinedDeviceFetchesTheCountAndEverySeatThenOpensTheWaitingRoom) {
    DialogPlaySelects* d = selectCave();
    d->callJoinRoom(nullptr);
    NearbyVar::onConnectingResult(true);
    runner_.advance(0.2);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10#1#Ana;"}));
    runner_.advance(1.0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"100#1;"}));
    runner_.advance(2);
    EXPECT_TRUE(sent().empty()) << "the count request is not repeated";
    receive("200#3;");
    runner_.advance(0.2);
    // Each seat's request waits for the answer to the one before.
    const char* replies[3] = {"201#1#Mo;", "202#1#Bo;", "203#1#Ana;"};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // For s = 0 this is "101#1;", and Mo's answer releases "102#1;" on the next round. The
        // half second of silence before each reply shows that no seat is asked for early or twice.
        EXPECT_EQ(sent(), (std::vector<std::string>{"10" + std::to_string(s + 1) + "#1;"}));
        runner_.advance(0.5);
        EXPECT_TRUE(sent().empty());
        EXPECT_NE(dialog(), nullptr);
        receive(replies[s]);
        runner_.advance(0.2);
    }
    EXPECT_TRUE(log_.starting("get jml player: 3").size() == 1);
    runner_.advance(0.5);
    ASSERT_NE(room(), nullptr) << "the waiting room opened";
    EXPECT_EQ(CustomVar::w_roomName, "Cave");
    // Seats count from 1 in the texts but from 0 in the array, so the 202 answer fills index 1.
    EXPECT_EQ(CustomVar::w_playerName[1], "Bo");
}

// The count says two, but a third player is announced before seat 2 has answered. The device must
// then go on to ask for seat 3 instead of opening the waiting room after Ana's answer.
TEST_F(JoinCreateTest, APlayerJoiningDuringTheExchangeExtendsIt) {
    DialogPlaySelects* d = selectCave();
    d->callJoinRoom(nullptr);
    NearbyVar::onConnectingResult(true);
    runner_.advance(1.2);
    // Called for its side effect: it drops the announcement and the count request, so the list
    // compared below holds seat requests alone.
    sent();
    receive("200#2;");
    runner_.advance(0.2);
    receive("201#1#Mo;");
    receive("10#1#Cy;");  // relayed by the master: a third player came in
    runner_.advance(0.2);
    receive("202#1#Ana;");
    runner_.advance(0.2);
    EXPECT_EQ(sent(), (std::vector<std::string>{"101#1;", "102#1;", "103#1;"}));
    receive("203#1#Cy;");
    runner_.advance(0.5);
    EXPECT_NE(room(), nullptr);
}

TEST_F(JoinCreateTest, AJoinWhoseRoomStopsAnsweringIsLeft) {
    struct Case {
        const char* name;
        bool countArrives;
        bool roomLost;
        const char* toast;
    };
    const Case cases[] = {
        {"no count", false, false, "Cannot join room. Re-join or try another room"},
        {"no seat name", true, false, "Cannot join room. Re-join or try another room"},
        {"room gone", true, true, "Failed to join room. Room might be disbanded or has started already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        DialogPlaySelects* d = selectCave();
        d->callJoinRoom(nullptr);
        NearbyVar::onConnectingResult(true);
        // Far enough for the count request to have gone out, as in the join that succeeds; from
        // here each case withholds a different part of the exchange.
        runner_.advance(1.2);
        if (c.countArrives) receive("200#2;");
        if (c.roomLost) NearbyVar::onDisconnected(0);
        runner_.advance(10.5);
        EXPECT_TRUE(toastShown(c.toast));
        // Whatever the cause, leaving must reset the service, the state and the player count. That
        // dialog() is still d shows the view was kept, not opened again.
        EXPECT_TRUE(called(fake::take(), "resetWifiState"));
        EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
        EXPECT_EQ(CustomVar::w_jmlBermain, 0);
        EXPECT_FALSE(d->frozen);
        EXPECT_EQ(dialog(), d);
    }
}

TEST_F(JoinCreateTest, CreatingARoomEndsAsTheServiceAnswers) {
    enum class Answer { Ok, Fail, None };
    struct Case {
        const char* name;
        const char* typed;
        bool wifi;
        Answer answer;
        const char* toast;  // null: the waiting room opens
    };
    const Case cases[] = {
        {"created", "Den_", true, Answer::Ok, nullptr},
        {"three characters", "Den", true, Answer::Ok, "Require at least four characters"},
        {"service gave up", "Lair", true, Answer::Fail,
         "Create room failed. Make sure that your wifi has multicast enabled or try another wifi"},
        {"no answer", "Lair", true, Answer::None, "Connection error. Reconnect your wifi or try another one"},
        {"wifi lost", "Lair", false, Answer::Ok, "Connect to wifi to start creating room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        fake::reset();
        CustomVar::resetWifiVariable();
        DialogPlaySelects* d = openView(2);
        d->roomNameField->setString(c.typed);
        // Wifi goes only after the create view is open, so it is the press that has to notice the
        // loss.
        fake::answers().wifi = c.wifi;
        fake::take();
        d->callCreateRoom(nullptr);
        d->callCreateRoom(nullptr);  // a second press while the first runs changes nothing
        // The calls are taken in two batches: this one holds what the presses asked for, the later
        // one what followed the answer or the silence.
        const auto calls = fake::take();
        const bool started = called(calls, "createRoom");
        if (started) {
            EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const fake::Call& k) { return k.name == "createRoom"; }), 1);
            EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_CREATING_ROOM);
            EXPECT_EQ(CustomVar::w_roomName, c.typed);
        }
        // An answer is played only if createRoom was called. The name "Den_" has exactly four
        // characters and gets that far; "Den" is one short, so its Ok must go unused.
        if (started && c.answer != Answer::None) NearbyVar::onStartRoomResult(c.answer == Answer::Ok);
        runner_.advance(5.3);
        const auto after = fake::take();
        // Leaving the case here also keeps the checks below away from d, whose dialog has given
        // way to the waiting room.
        if (!c.toast) {
            ASSERT_NE(room(), nullptr);
            EXPECT_TRUE(CustomVar::w_isServer);
            EXPECT_EQ(CustomVar::w_jmlBermain, 1);
            EXPECT_EQ(CustomVar::w_playerID[0], "SERVER");
            EXPECT_EQ(CustomVar::w_playerName[0], "Ana");
            EXPECT_TRUE(has({"false"}, std::find_if(after.begin(), after.end(), [](const fake::Call& k) {
                                             return k.name == "setRoomStarted";
                                         })->a));
            continue;
        }
        EXPECT_TRUE(toastShown(c.toast));
        EXPECT_FALSE(d->frozen);
        EXPECT_EQ(runner_.findByName("layerLoading"), nullptr);
        // A stop is wanted only where a request was made and met silence; a refusal by the service
        // needs none.
        EXPECT_EQ(called(after, "stopRoomDiscovery"), c.answer == Answer::None && c.wifi);
        EXPECT_EQ(LumoGUI::STATE, c.wifi ? 2 : 0) << "wifi lost goes back to the selects view";
    }
}

}  // namespace
}  // namespace lobbytest
