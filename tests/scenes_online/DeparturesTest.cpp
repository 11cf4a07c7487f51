// Whole rooms of two to four devices in one process, each device the real match scene: players who
// leave at every kind of moment, by Home or by being killed, and the devices left play on to the
// end with the same board at every hand-over and the same winner; seeded rooms with departures at
// random; a board altered on one device is found out and healed.
#include <algorithm>
#include <cstdio>

#include "tests/scenes_online/DeviceRoom.h"
#include "tests/scenes_online/RoomFixture.h"
#include "game/SceneWaitingRoom.h"
#include "game/rules/Board.h"

namespace {

using devroom::Leave;
using devroom::Room;
using scenetest::RoomFixture;

class Departures : public RoomFixture {
protected:
    // Ends the room and checks what every remaining device saw.
    static void playOn(Room& room) {
        ASSERT_TRUE(room.playToTheEnd()) << (room.frozen() ? "froze\n" : "no end\n") << room.describe();
        for (const auto& d : room.divergences())
            ADD_FAILURE() << "device " << d.device << " differs at hand-over " << d.turn << "\n" << room.describe();
        std::string why;
        EXPECT_TRUE(room.sameEnd(&why)) << why;
        int left = 0;
        for (int i = 0; i < room.size(); ++i) left += room.device(i).running;
        if (left > 1) {
            EXPECT_GT(room.comparedHandOvers(), 0);
        }
        for (int i = 0; i < room.size(); ++i)
            EXPECT_TRUE(room.device(i).mismatches.empty()) << "device " << i << ": " << room.device(i).mismatches[0];
    }
};

int startSquare(int seat) { return board::idPosStart[static_cast<size_t>(seat)] + 1; }

TEST_F(Departures, ARoomPlaysOnToTheSameEndWhateverMomentAPlayerLeaves) {
    enum Moment { WaitingRoom, OwnRoll, OtherRoll, Choice, WalkOntoLeaver, LeaverWalkCaptures, Pause };
    const char* names[] = {"waiting room", "own roll", "another seat's roll", "a choice",
                           "a walk capturing the leaver's pawn", "a walk by the leaver that captures", "a pause"};
    int rooms = 0;
    for (int devices = 2; devices <= 4; ++devices) {
        for (int moment = WaitingRoom; moment <= Pause; ++moment) {
            for (Leave how : {Leave::Home, Leave::Kill}) {
                if (moment == WaitingRoom && devices == 2) continue;  // one device left cannot start
                const std::string name = std::to_string(devices) + " devices, " + names[moment] + ", by " +
                                         (how == Leave::Home ? "Home" : "kill");
                SCOPED_TRACE(name);
                const int L = devices - 1;
                Room room(runner_, devices, 100 + static_cast<uint64_t>(rooms), {1, 6});
                ++rooms;
                auto leaverTurn = [L](RoomSession& r) { r.currentPlayer = L; };
                const bool leaverStarts = moment == OwnRoll || moment == Choice || moment == LeaverWalkCaptures;
                if (moment == WaitingRoom) room.startInWaitingRoom();
                else room.startMatch(leaverStarts ? std::function<void(RoomSession&)>(leaverTurn) : nullptr);
                std::function<bool()> when;
                switch (moment) {
                    case WaitingRoom:
                        when = [&] { return room.now() > 1.5; };
                        break;
                    case OwnRoll:
                        when = [&] { return room.match(L)->stateSpin == 1; };
                        break;
                    case OtherRoll:
                        when = [&] { return room.match(0)->stateSpin == 1; };
                        break;
                    case Choice:
                        room.onEveryMatch([L](ScenePlayOn& m) {
                            m.match.players[L][0].pos = startSquare(L) + 4;
                            m.match.players[L][1].pos = startSquare(L) + 9;
                        });
                        when = [&] { return room.match(L)->choosing().count >= 2; };
                        break;
                    case WalkOntoLeaver:
                        // Seat 0 walks 3 from square 5 onto the leaver's pawn on 8; the leaver goes as
                        // soon as the walk has ended on the room master, while others still walk.
                        room.onEveryMatch([L](ScenePlayOn& m) {
                            m.match.players[0][0].pos = 5;
                            m.match.players[L][0].pos = 8;
                        });
                        room.device(0).person.forcedRoll = 3;
                        when = [&] { return room.match(0)->handOverCount() > 0; };
                        break;
                    case LeaverWalkCaptures:
                        room.onEveryMatch([L](ScenePlayOn& m) {
                            m.match.players[L][0].pos = startSquare(L) + 4;
                            m.match.players[0][0].pos = startSquare(L) + 7;
                        });
                        room.device(L).person.forcedRoll = 3;
                        when = [&] { return room.match(L)->handOverCount() > 0; };
                        break;
                    case Pause:
                        when = [&] {
                            ScenePlayOn* master = room.match(0);
                            if (LumoGUI::STATE == 0 && !master->frozen) room.as(0, [&] { master->ButtonPauseCallback(nullptr); });
                            bool paused = false;
                            room.as(L, [&] { paused = LumoGUI::STATE == 1; });
                            return paused;
                        };
                        break;
                }
                ASSERT_TRUE(room.runUntil(when, 60)) << "the moment never came\n" << room.describe();
                room.leave(L, how);
                playOn(room);
                if (HasFatalFailure()) return;
                for (int i = 0; i < L; ++i)
                    EXPECT_FALSE(rules::isInPlay(room.match(i)->match, moment == WaitingRoom ? 3 : L)) << "device " << i;
            }
        }
    }
    std::printf("departure table: %d rooms played to the end\n", rooms);
}

// A client leaves just as the room master presses Go: its departure reaches the others before, with
// or after the start (in one poll with it, or while a screen is still closing), on a network that
// delays texts by a few frames, the same for each or not. Every device must take the same seat out, and the room
// play on to the same end.
TEST_F(Departures, ALeaverAtTheStartIsTakenOutTheSameWayEverywhere) {
    int rooms = 0;
    for (int leaver = 1; leaver <= 3; ++leaver) {
        for (int after : {0, 2, 8}) {
            for (devroom::Net net : {devroom::Net{1, 1}, devroom::Net{1, 12}}) {
                SCOPED_TRACE("seat " + std::to_string(leaver) + " killed " + std::to_string(after) +
                             " frames after Go, texts " + std::to_string(net.minDelay) + " to " +
                             std::to_string(net.maxDelay) + " frames on the way");
                Room room(runner_, 4, 500 + static_cast<uint64_t>(rooms++), net);
                room.startInWaitingRoom();
                ASSERT_TRUE(room.runUntil([&] { return room.waitingRoom(0) == nullptr || room.waitingRoom(0)->frozen; }, 30))
                    << room.describe();
                for (int f = 0; f < after; ++f) room.frame();
                room.leave(leaver, Leave::Kill);
                playOn(room);
                if (HasFatalFailure()) return;
                for (int i = 0; i < 4; ++i) {
                    if (i == leaver) continue;
                    ScenePlayOn* m = room.match(i);
                    ASSERT_NE(m, nullptr) << "device " << i;
                    EXPECT_FALSE(rules::isInPlay(m->match, leaver)) << "device " << i;
                    for (int s = 0; s < 4; ++s) {
                        if (s == leaver) continue;
                        EXPECT_TRUE(rules::isInPlay(m->match, s)) << "device " << i << " seat " << s;
                    }
                }
            }
        }
    }
}

// A client's board is altered before the first roll. The room master finds it out from the hash
// that client sends when its turn ends, logs both hashes with the turn, shows one toast, and sends
// its board, which the client takes: from then on every hand-over agrees again.
TEST_F(Departures, AnAlteredBoardIsFoundLoggedAndHealed) {
    Room room(runner_, 3, 7);
    room.startMatch();
    room.as(2, [&] { room.match(2)->match.players[1][0].pos = 20; });
    ASSERT_TRUE(room.playToTheEnd()) << room.describe();
    ASSERT_FALSE(room.divergences().empty()) << "the altered board went unnoticed by the test itself";
    int lastBad = 0;
    for (const auto& d : room.divergences()) lastBad = std::max(lastBad, d.turn);
    EXPECT_LT(lastBad + 10, room.comparedHandOvers()) << "never healed";
    std::string why;
    EXPECT_TRUE(room.sameEnd(&why)) << why;
    const auto& master = room.device(0);
    ASSERT_FALSE(master.mismatches.empty());
    const std::string& line = master.mismatches[0];
    EXPECT_NE(line.find("seat 2 sent"), std::string::npos) << line;
    int turn = 0;
    char here[17] = {}, sent[17] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "ROOM: boards differ at turn %d: here %16[0-9a-f], seat 2 sent %16[0-9a-f]", &turn,
                          here, sent),
              3)
        << line;
    EXPECT_NE(std::string(here), std::string(sent));
    EXPECT_LE(turn, lastBad);
    for (int i = 0; i < room.size(); ++i) {
        const auto& toasts = room.device(i).toasts;
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Boards out of step: taking the room master's board"),
                  room.device(i).mismatches.empty() ? 0 : 1)
            << "device " << i << ": once, where a mismatch was seen";
    }
}

// Rooms of three and four devices where clients leave at random moments, by Home or killed, on a
// network whose delays differ from text to text. None may freeze (30 s of virtual time without a
// hand-over anywhere) and every device left ends on the same board and winner.
TEST_F(Departures, SeededRoomsWithRandomDeparturesNeitherFreezeNorDiverge) {
#ifdef TABULA_SANITIZED_BUILD
    const int kRooms = 30;  // a sanitizer build is many times slower; the plain build runs all 100
#else
    const int kRooms = 100;
#endif
    int frozen = 0, diverged = 0, departures = 0, handOvers = 0;
    for (int seed = 1; seed <= kRooms; ++seed) {
        std::mt19937 pick(static_cast<std::mt19937::result_type>(seed));
        const int devices = 3 + seed % 2;
        Room room(runner_, devices, static_cast<uint64_t>(seed), {1, 1 + seed % 8});
        room.startMatch();
        struct Plan {
            int device;
            double at;
            Leave how;
        };
        std::vector<Plan> plans;
        for (int d = 1; d < devices; ++d) {
            if (pick() % 3 == 0) continue;  // stays to the end
            plans.push_back({d, std::uniform_real_distribution<double>(2, 500)(pick),
                             pick() % 2 ? Leave::Home : Leave::Kill});
        }
        bool ok = true;
        for (const Plan& p : plans) {
            if (!room.runUntil([&] { return room.now() >= p.at; }, 2000) && room.frozen()) break;
            if (room.device(p.device).winner >= 0) continue;  // the match is over here
            room.leave(p.device, p.how);
            ++departures;
        }
        ok = !room.frozen() && room.playToTheEnd();
        handOvers += room.comparedHandOvers();
        if (!ok) {
            ++frozen;
            ADD_FAILURE() << "seed " << seed << (room.frozen() ? " froze at " : " did not end by ") << room.now()
                          << " s\n" << room.describe();
            continue;
        }
        std::string why;
        if (!room.divergences().empty() || !room.sameEnd(&why)) {
            ++diverged;
            ADD_FAILURE() << "seed " << seed << " diverged: " << why << " at hand-over "
                          << (room.divergences().empty() ? -1 : room.divergences()[0].turn) << "\n" << room.describe();
        }
    }
    std::printf("seeded rooms: %d run, %d departures, %d hand-overs compared, %d froze, %d diverged\n", kRooms,
                departures, handOvers, frozen, diverged);
}

}  // namespace
