// A whole room played by one process: master and clients are plain objects whose messages are
// routed by the service's delivery rules, so joining, the replies and departures can be
// followed message by message.
#include <algorithm>

#include "tests/net/NetTestSupport.h"
#include "tests/net/ScriptedRoom.h"

using CV = CustomVar;

class RoomScriptTest : public SessionTest {};

// Each joiner asks the master for the count, the names and its own index, so all devices should
// end with the same three seats. Seats follow the order of joining.
TEST_F(RoomScriptTest, ThreeDevicesJoinAndAgreeOnTheRoom) {
    ScriptedRoom room("Mira");
    const int a = room.join("Ann");
    const int b = room.join("Bob");
    const std::string expected = room.session(0).roomView();
    EXPECT_NE(expected.find("players=3 names=Mira,Ann,Bob"), std::string::npos) << expected;
    const struct {
        int device;
        int seat;
    } seats[] = {{0, 0}, {a, 1}, {b, 2}};
    for (const auto& s : seats) {
        const SessionState st = room.session(s.device);
        EXPECT_EQ(st.idxPlayer, s.seat) << "device " << s.device;
        EXPECT_EQ(st.jmlBermain, 3) << "device " << s.device;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(st.playerName[i], room.session(0).playerName[i]) << "device " << s.device;
    }
    // Every device reported ready; the master, current player, recorded both.
    EXPECT_TRUE(room.session(0).doneListen[1]);
    EXPECT_TRUE(room.session(0).doneListen[2]);
    EXPECT_EQ(room.session(0).playerID[1], room.endpoint(a));
    EXPECT_EQ(room.session(0).playerID[2], room.endpoint(b));
}

TEST_F(RoomScriptTest, JoinFollowsTheDocumentedMessageOrder) {
    ScriptedRoom room("Mira");
    const int c = room.join("Cid");
    // The trace already holds Cid's join; only packets delivered from here on belong to Nia's.
    const size_t before = room.trace().size();
    const int n = room.join("Nia");
    std::vector<std::string> lines;
    for (size_t i = before; i < room.trace().size(); ++i) {
        const ScriptedRoom::Packet& p = room.trace()[i];
        lines.push_back(std::to_string(p.from) + ">" + std::to_string(p.to) + " " + p.text);
    }
    const std::string N = std::to_string(n), C = std::to_string(c);
    // Three name requests follow because the count reply said 3. The last exchange is Nia's ready
    // code, 510 + seat 2 = 512, which the master passes to Cid but not back to her.
    const std::vector<std::string> expected = {
        N + ">0 10#1#Nia;",  "0>" + C + " 10#1#Nia;",  // the master relays the newcomer to C only
        N + ">0 100#1;",     "0>" + N + " 200#3;",     // replies go to the asker only
        N + ">0 101#1;",     "0>" + N + " 201#1#Mira;",
        N + ">0 102#1;",     "0>" + N + " 202#1#Cid;",
        N + ">0 103#1;",     "0>" + N + " 203#1#Nia;",
        N + ">0 109#1;",     "0>" + N + " 209#2;",
        N + ">0 512#1;",     "0>" + C + " 512#1;",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(RoomScriptTest, DeparturesBeforeTheMatchCloseTheGapEverywhere) {
    ScriptedRoom room("Mira");
    const int a = room.join("Ann");
    const int b = room.join("Bob");
    const int c = room.join("Cat");
    // Ann's departure moves Bob from seat 2 to 1 and Cat from 3 to 2. The master applies it
    // itself, and the clients follow when its message reaches them.
    room.leave(a);  // seat 1
    for (int d : {0, b, c}) {
        const SessionState st = room.session(d);
        EXPECT_EQ(st.jmlBermain, 3) << "device " << d;
        EXPECT_EQ(st.playerName[1], "Bob") << "device " << d;
        EXPECT_EQ(st.playerName[2], "Cat") << "device " << d;
    }
    // The clients ask for their seat again, as the waiting room does when the count changes.
    for (int d : {b, c}) room.as(d, [] { NearbyVar::jniSendMessage(CV::getReqMessage(CV::CODE_REQ_IDX)); });
    EXPECT_EQ(room.session(b).idxPlayer, 1);
    EXPECT_EQ(room.session(c).idxPlayer, 2);
    // The service numbers seats the same way, so the next departure names the right seat.
    room.leave(c);
    // Cat was second in the script's own seat list after Ann's entry was erased, so her departure
    // was reported as seat 2, which leaves Mira and Bob.
    EXPECT_EQ(room.session(0).jmlBermain, 2);
    EXPECT_EQ(room.session(b).jmlBermain, 2);
    EXPECT_EQ(room.session(0).playerName[1], "Bob");
    // A late joiner after the departures takes the next free seat.
    const int d = room.join("Dan");
    EXPECT_EQ(room.session(d).idxPlayer, 2);
    EXPECT_EQ(room.session(b).seatsView(), room.session(0).seatsView());
    EXPECT_EQ(room.session(d).seatsView(), room.session(0).seatsView());
}

TEST_F(RoomScriptTest, DepartureDuringTheMatchFreesTheSeatOnly) {
    ScriptedRoom room("Mira");
    const int a = room.join("Ann");
    const int b = room.join("Bob");
    room.start();
    // The views can be equal although each device has a different w_idxPlayer, because the own
    // index is not part of roomView.
    EXPECT_EQ(room.session(a).roomView(), room.session(0).roomView());
    EXPECT_EQ(room.session(b).roomView(), room.session(0).roomView());
    room.leave(a);
    for (int d : {0, b}) {
        const SessionState st = room.session(d);
        EXPECT_EQ(st.jmlBermain, 3) << "device " << d;
        EXPECT_EQ(st.typePlayer[1], 0) << "device " << d;
        EXPECT_EQ(st.typePlayer[2], 1) << "device " << d;
        EXPECT_EQ(st.playerName[1], "Ann") << "device " << d;
    }
    // Seats stay where they are once the match runs: Bob's departure names seat 2.
    room.leave(b);
    // The script blanked Ann's entry instead of erasing it, so Bob still counted as second and
    // seat 2 is the one freed.
    EXPECT_EQ(room.session(0).typePlayer[2], 0);
    EXPECT_EQ(room.session(0).typePlayer[0], 1);
}

TEST_F(RoomScriptTest, TurnInputsReachEveryDeviceOnlyFromTheCurrentSeat) {
    ScriptedRoom room("Mira");
    const int a = room.join("Ann");
    const int b = room.join("Bob");
    room.start();
    // The turn is set by hand on all three devices, because each keeps its own w_currentPlayer.
    // Seat 1 is Ann.
    for (int d : {0, a, b}) room.as(d, [] { CV::w_currentPlayer = 1; });
    room.as(b, [] {  // not Bob's turn: the master drops these and passes nothing on
        NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_STATE_SPIN, 1));
        NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_STEP, 3));
    });
    // A zero on Ann's device as well shows that the master did not relay what it refused.
    EXPECT_EQ(room.session(0).stateSpin, 0);
    EXPECT_EQ(room.session(a).stateSpin, 0);
    room.as(a, [] {
        NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_STATE_SPIN, 1));
        NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_STEP, 6));
        NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_PAWN, 2));
    });
    // Ann's device is left out, since her own messages are not delivered to her. Code 501 sets the
    // step and also takes the spin state from 1 to 2.
    for (int d : {0, b}) {
        const SessionState st = room.session(d);
        EXPECT_EQ(st.stateSpin, 2) << "device " << d;
        EXPECT_EQ(st.step, 6) << "device " << d;
        EXPECT_EQ(st.pawn, 2) << "device " << d;
    }
    const auto& t = room.trace();
    // rfind with position 0 is a prefix test: it catches 500, 501 and 504 but not 510 or 209. The
    // search covers the whole trace, joining included.
    const bool echoed = std::any_of(t.begin(), t.end(), [&](const ScriptedRoom::Packet& p) {
        return p.to == a && p.text.rfind("50", 0) == 0;
    });
    EXPECT_FALSE(echoed) << "the sender does not get its own input back";
}

TEST_F(RoomScriptTest, PauseFromAnyDeviceReachesAll) {
    ScriptedRoom room("Mira");
    const int a = room.join("Ann");
    const int b = room.join("Bob");
    room.start();
    // Pausing is not tied to a turn: Bob's message goes to the master, which applies it and relays
    // it to Ann. The master's own resume below goes straight to both clients.
    room.as(b, [] { NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_STATE_PAUSE, 1)); });
    for (int d : {0, a}) EXPECT_TRUE(room.session(d).paused) << "device " << d;
    room.as(0, [] { NearbyVar::jniSendMessage(CV::getIntMessage(CV::CODE_STATE_RESUME, 0)); });
    for (int d : {a, b}) EXPECT_FALSE(room.session(d).paused) << "device " << d;
}

TEST_F(RoomScriptTest, FifthDeviceGetsNoSeat) {
    ScriptedRoom room("Mira");
    for (const char* name : {"Ann", "Bob", "Cat"}) room.join(name);
    const std::string master = room.session(0).roomView();
    const std::string client = room.session(1).roomView();
    // Mira and three clients already fill the four seats. Eve still runs the join script, but with
    // index -1 she sends no ready code, and the seated devices must look as before.
    const int e = room.join("Eve");
    EXPECT_EQ(room.session(0).roomView(), master);
    EXPECT_EQ(room.session(1).roomView(), client);
    EXPECT_EQ(room.session(e).idxPlayer, -1);
}

TEST_F(RoomScriptTest, MasterLeavingEndsTheRoomForClients) {
    ScriptedRoom room("Mira");
    const int a = room.join("Ann");
    const int b = room.join("Bob");
    // The script reports the loss to each client as a departure of seat 0; the master sends no
    // message about it.
    room.leave(0);
    EXPECT_EQ(room.session(a).nearbyState, NearbyVar::STATE_IDLE);
    EXPECT_EQ(room.session(b).nearbyState, NearbyVar::STATE_IDLE);
}
