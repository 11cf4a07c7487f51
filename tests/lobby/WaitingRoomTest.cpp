// The waiting room: this device's seat, the seats and names, the room master's Go, departures
// before the start, the start on every device and the ways back to the play-mode dialog.
#include "tests/lobby/LobbyFixture.h"
#include "engine/Menu.h"
#include "engine/ProgressBar.h"
#include "engine/SkeletonNode.h"

namespace lobbytest {
namespace {

// Puts the real waiting room on screen with a session set up by hand. Tests then drive it with
// incoming messages, direct changes to the shared room variables and virtual time, and read its
// widgets back.
class WaitingRoomTest : public LobbyFixture {
protected:
    /// The room as this device knows it on arrival; seat 0 is the master's.
    SceneWaitingRoom* enter(bool master, std::vector<std::string> names) {
        // Writes only the seats that have a name, and leaves w_idxPlayer alone. A test that enters
        // more than once therefore has to reset the room variables first, or later seats keep the
        // values of the case before.
        for (size_t s = 0; s < names.size(); ++s) {
            CustomVar::w_playerName[s] = names[s];
            CustomVar::w_typePlayer[s] = master ? 0 : 1;
            CustomVar::w_playerID[s] = s == 0 ? "SERVER" : "ep" + std::to_string(s);
        }
        CustomVar::w_jmlBermain = static_cast<int>(names.size());
        CustomVar::w_isServer = master;
        CustomVar::w_roomName = "Den";
        // The state and the room variables are in place before the scene is built, as they would
        // be when the play-mode dialog hands over.
        NearbyVar::state = master ? NearbyVar::STATE_CREATED_ROOM : NearbyVar::STATE_JOINED_ROOM;
        runner_.runScene(SceneWaitingRoom::scene());
        return room();
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (eng::Label* l : room()->nameLabels) out.push_back(l->getString());
        return out;
    }
    std::vector<bool> shownCharacters() const {
        std::vector<bool> out;
        for (eng::SkeletonNode* c : room()->characters) out.push_back(c->isVisible());
        return out;
    }
    // Both conditions count: a button that is enabled but scaled down to zero is still hidden from
    // the player.
    bool goShown() const { return room()->buttonGo->isEnabled() && room()->buttonGo->getScale() > 0; }
};

TEST_F(WaitingRoomTest, SeatsShowTheNamesAndYouForThisDevice) {
    struct Case {
        const char* name;
        bool master;
        std::vector<std::string> names;
        const char* idxReply;  // null: the master knows its seat
        std::vector<std::string> shown;
        bool go;
    };
    // Go needs a second player, so the master alone does not get it, and a client never does.
    // Seats without a player fall back to "Player_" and the seat number plus one: seat 2 reads
    // "Player_3".
    const Case cases[] = {
        {"master alone", true, {"Ana"}, nullptr, {"You", "Player_2", "Player_3", "Player_4"}, false},
        {"master of two", true, {"Ana", "Bo"}, nullptr, {"You", "Bo", "Player_3", "Player_4"}, true},
        {"client in seat 2", false, {"Mo", "Bo", "Ana"}, "209#2;", {"Mo", "Bo", "You", "Player_4"}, false},
        {"client in seat 3", false, {"Mo", "Bo", "Cy", "Ana"}, "209#3;", {"Mo", "Bo", "Cy", "You"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomVar::resetWifiVariable();
        fake::reset();
        enter(c.master, c.names);
        if (c.idxReply) {
            // On arrival a client sends its seat request and nothing else; the reply "209#2;" then
            // gives it seat 2, which is where "You" must appear.
            EXPECT_EQ(sent(), (std::vector<std::string>{"109#1;"}));
            runner_.advance(0.3);
            receive(c.idxReply);
        }
        runner_.advance(1.0);
        EXPECT_EQ(shownNames(), c.shown);
        std::vector<bool> taken;
        // Seats fill from 0 without gaps, so two names give true, true, false, false.
        for (int s = 0; s < 4; ++s) taken.push_back(s < static_cast<int>(c.names.size()));
        EXPECT_EQ(shownCharacters(), taken);
        // The waiting text is the opposite of the character: exactly one of the two shows in each
        // seat.
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(room()->waitingTexts[s]->isVisible(), !taken[static_cast<size_t>(s)]) << "seat " << s;
        EXPECT_EQ(goShown(), c.go);
        // Settled: this device reports ready for its seat, 0.7 s after its first quiet poll.
        const std::string ready = std::to_string(510 + CustomVar::w_idxPlayer) + "#1;";
        // The code is 510 plus the seat, so the client in seat 2 must have sent "512#1;" and the
        // master "510#1;".
        EXPECT_TRUE(has(sent(), ready));
    }
}

TEST_F(WaitingRoomTest, GoWaitsForEveryPlayerAndStartsTheMatchForAll) {
    enter(true, {"Ana"});
    runner_.advance(1);
    EXPECT_FALSE(goShown());
    // The new-player message from ep1 fills the next free seat, 1. That is enough to show Go, but
    // it does not yet make the player ready.
    receive("10#1#Bo;", "ep1");
    runner_.advance(0.5);
    EXPECT_EQ(shownNames()[1], "Bo");
    EXPECT_TRUE(goShown());
    // Drops the calls made so far, so that the check for setRoomStarted below sees only what this
    // press caused.
    fake::take();
    room()->ButtonGoCallback(nullptr);
    EXPECT_TRUE(toastShown("Please wait until all players are ready to play"));
    EXPECT_FALSE(called(fake::take(), "setRoomStarted"));
    // 511 is 510 plus seat 1: Bo's device reports ready, the one thing the first press lacked.
    receive("511#1;", "ep1");
    // Emptied again so that the first and last entries taken below are the first and last calls of
    // the second press.
    fake::take();
    room()->ButtonGoCallback(nullptr);
    const auto calls = fake::take();
    EXPECT_TRUE(has({"true"}, calls.front().a)) << calls.front().name;
    // The order matters here: the room is marked as started before the start message goes out, and
    // that message is the last call of the press.
    EXPECT_EQ(calls.front().name, "setRoomStarted");
    EXPECT_TRUE(called(calls, "sendMessage"));
    EXPECT_EQ(calls.back().a, "30#1;");
    runner_.advance(0.5);
    EXPECT_TRUE(inMatch());
    EXPECT_TRUE(CustomVar::w_isRoomStarted);
    // enter() left the master's types at 0; the start sets 1 for the two occupied seats and 0 for
    // the rest.
    EXPECT_EQ(std::vector<int>(CustomVar::w_typePlayer, CustomVar::w_typePlayer + 4), (std::vector<int>{1, 1, 0, 0}));
    // Only the master's own entry is set at this point; seat 1 is taken, but its entry is still
    // false.
    EXPECT_EQ(std::vector<bool>(CustomVar::w_doneListen, CustomVar::w_doneListen + 4),
              (std::vector<bool>{true, false, false, false}));
}

TEST_F(WaitingRoomTest, TheStartMessageOpensTheMatchWithExactlyTheSeatsBelowTheCount) {
    enter(false, {"Mo", "Bo", "Ana", "Cy"});
    receive("209#2;");
    runner_.advance(0.5);
    receive("508#3;");  // the last seat left; its flag stays set on this device
    runner_.advance(0.3);
    // After a departure the client asks for its seat again. Seat 2 lies below the one that left,
    // so the answer is the same as before.
    receive("209#2;");
    runner_.advance(0.3);
    // These two preconditions give the test its meaning: the count is down to 3 while seat 3 still
    // carries its flag. Without the leftover flag, the final check for a 0 there would prove
    // nothing.
    ASSERT_EQ(CustomVar::w_jmlBermain, 3);
    ASSERT_EQ(CustomVar::w_typePlayer[3], 1);
    receive("30#1;");
    runner_.advance(0.5);
    EXPECT_TRUE(inMatch());
    EXPECT_EQ(std::vector<int>(CustomVar::w_typePlayer, CustomVar::w_typePlayer + 4), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(WaitingRoomTest, ADepartureBeforeTheStartClosesTheGap) {
    struct Case {
        const char* name;
        bool master;
        std::vector<std::string> names;
        int mine;  // this device's seat before the departure (0 on the master)
        int leaving;
        std::vector<std::string> shown;
    };
    // Everyone behind the gap moves down one seat and those before it stay. In the third case seat
    // 1 leaves, so this device goes from seat 2 to seat 1 and "You" moves with it.
    const Case cases[] = {
        {"master sees seat 1 leave", true, {"Ana", "Bo", "Cy"}, 0, 1, {"You", "Cy", "Player_3", "Player_4"}},
        {"master sees the last seat leave", true, {"Ana", "Bo", "Cy"}, 0, 2, {"You", "Bo", "Player_3", "Player_4"}},
        {"client behind the gap moves up", false, {"Mo", "Bo", "Ana"}, 2, 1, {"Mo", "You", "Player_3", "Player_4"}},
        {"client before the gap stays", false, {"Mo", "Ana", "Cy", "Di"}, 1, 2, {"Mo", "You", "Di", "Player_4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomVar::resetWifiVariable();
        fake::reset();
        enter(c.master, c.names);
        if (!c.master) receive("209#" + std::to_string(c.mine) + ";");
        runner_.advance(1);
        // Called for its effect: it takes away the messages of the settling phase, so that the
        // master's branch can demand exactly one message.
        sent();
        const std::string gone = "508#" + std::to_string(c.leaving) + ";";
        if (c.master) {
            // The master learns of the departure from the connection and has to tell the others; a
            // client learns of it only through that 508 message.
            NearbyVar::onDisconnected(c.leaving);
            runner_.advance(0.3);
            EXPECT_EQ(sent(), (std::vector<std::string>{gone}));
        } else {
            receive(gone);
            runner_.advance(0.3);
            EXPECT_TRUE(has(sent(), "109#1;")) << "a client asks for its seat again";
            // Plays the master's answer after the shift: seat 2 with seat 1 leaving becomes 1,
            // while seat 1 with seat 2 leaving stays 1.
            receive("209#" + std::to_string(c.mine > c.leaving ? c.mine - 1 : c.mine) + ";");
        }
        runner_.advance(1);
        const int left = static_cast<int>(c.names.size()) - 1;
        EXPECT_EQ(shownNames(), c.shown);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(room()->characters[s]->isVisible(), s < left) << "seat " << s;
        EXPECT_EQ(room()->numPlayers, left);
        // Each master case goes from three players to two, still enough for Go, so only the role
        // decides.
        EXPECT_EQ(goShown(), c.master);
    }
}

TEST_F(WaitingRoomTest, LeavingWithoutAMatchResetsTheRoomAndShowsWhy) {
    enum class Event { Back, Lost, NoIdx, BadIdx, RoomGone };
    struct Case {
        const char* name;
        bool master;
        Event event;
        const char* toast;  // null: none
    };
    const Case cases[] = {
        {"back", false, Event::Back, nullptr},
        {"master lost", true, Event::Lost, "Bad connection. Reconnect your wifi or try another one"},
        {"client lost", false, Event::Lost, "Disconnected from room. Reconnect your wifi or try another room"},
        {"no seat in 10 s", false, Event::NoIdx, "Join room failed: timeout. Make sure you are in wifi range"},
        {"seat beyond the count", false, Event::BadIdx, "Join room failed: timeout. Make sure you are in wifi range"},
        {"room emptied", true, Event::RoomGone, "Bad connection. Reconnect your wifi or try another one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the log, the room variables and the recorded calls all
        // start afresh for each of them.
        log_.clear();
        CustomVar::resetWifiVariable();
        fake::reset();
        enter(c.master, {"Mo", "Ana"});
        // Two names make seats 0 and 1 valid. "209#2;" is therefore just past the count, "209#1;"
        // is a proper seat, and the NoIdx case gets no answer at all.
        if (!c.master && c.event != Event::NoIdx) receive(c.event == Event::BadIdx ? "209#2;" : "209#1;");
        runner_.advance(0.5);
        switch (c.event) {
            case Event::Back: room()->ButtonBackCallback(nullptr); break;
            case Event::Lost: NearbyVar::state = NearbyVar::STATE_IDLE; break;
            // Together with the 0.5 s already run this makes 10.1 s, just past the ten seconds a
            // client waits for its seat.
            case Event::NoIdx: runner_.advance(9.6); break;
            // Nothing to trigger here: the seat number out of range was already delivered before
            // the switch.
            case Event::BadIdx: break;
            case Event::RoomGone: CustomVar::w_jmlBermain = 0; break;
        }
        runner_.advance(0.8);
        ASSERT_NE(dialog(), nullptr) << "back in the play-mode dialog";
        if (c.toast) EXPECT_TRUE(toastShown(c.toast));
        else EXPECT_EQ(toastCount(), 0);
        EXPECT_TRUE(called(fake::take(), "resetWifiState"));
        EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
        // Count and name were 2 and "Den" on entry, so these checks show that the room was reset
        // and not merely left.
        EXPECT_EQ(CustomVar::w_jmlBermain, 0);
        EXPECT_EQ(CustomVar::w_roomName, "MyRoom");
    }
}

TEST_F(WaitingRoomTest, ATakenSeatsCharacterAnswersATouchOnceInTwoSeconds) {
    enter(true, {"Ana"});
    runner_.advance(1.5);
    // Adds up both sound variants of a seat, so the test does not depend on which one is played.
    // Files count from 1: seat 0 uses monster_1A and monster_1B.
    auto monsterSounds = [this](int seat) {
        const std::string base = "sfx/monster_" + std::to_string(seat + 1);
        return runner_.audio().playCount(base + "A.ogg") + runner_.audio().playCount(base + "B.ogg");
    };
    auto touch = [this](int seat) {
        eng::SkeletonNode* c = room()->characters[seat];
        const eng::Rect box = c->getBoundingBox();
        runner_.tap(box.origin + eng::Vec2(box.size.width / 2, box.size.height / 2));
    };
    // The waits before the last touch add up to 0.5 + 1.0 + 0.6 = 2.1 s, so seat 0 answers a
    // second time; the touch after 0.5 s adds no sound. Seat 1 is empty and stays silent.
    const struct {
        int seat;
        double wait;
        size_t sounds;  // of that seat, so far
    } steps[] = {{0, 0.5, 1}, {0, 1.0, 1}, {1, 0.6, 0}, {0, 0, 2}};
    for (const auto& st : steps) {
        touch(st.seat);
        EXPECT_EQ(monsterSounds(st.seat), st.sounds) << "seat " << st.seat << " after " << runner_.now();
        runner_.advance(st.wait);
    }
}

}  // namespace
}  // namespace lobbytest
