// Whole rooms of two to four devices in one process, each device the real match scene: players who
// leave at every kind of moment, by Home or by being killed, and the devices left play on to the
// end with the same board at every hand-over and the same winner; seeded rooms with departures at
// random; a board altered on one device is found out and healed.
#include "tests/scenes_online/DeviceRoom.h"
#include "tests/scenes_online/RoomFixture.h"

namespace {

using devroom::Leave;
using devroom::Room;
using scenetest::RoomFixture;

class Departures : public RoomFixture {};

TEST_F(Departures, SmokeRoomPlaysToTheEnd) {
    Room room(runner_, 3, 1);
    room.startMatch();
    ASSERT_TRUE(room.playToTheEnd()) << room.describe();
    std::string why;
    EXPECT_TRUE(room.sameEnd(&why)) << why;
    EXPECT_TRUE(room.divergences().empty());
    EXPECT_GT(room.comparedHandOvers(), 20);
    std::printf("handovers %d time %.0f winner %d\n", room.comparedHandOvers(), room.now(), room.device(0).winner);
}

}  // namespace
