#pragma once
// A whole room in one process: every device runs the real scenes with a director and a session of
// its own (swapped in while it acts), a scripted player taps for it, and a simulated network
// carries what it sends by the service's delivery rules (a star around the master, texts from one
// sender in order) after a seeded delay of some frames. Devices leave by Home (the pause dialog,
// or Back in the waiting room) or are killed; the room master hears of it after their last texts.
// Every device's board hash is compared at every hand-over.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Random.h"
#include "game/kit/LumoGUI.h"
#include "tests/scenes_online/ScriptedPlayer.h"

namespace eng {
class Director;
class HeadlessRunner;
}  // namespace eng
class ScenePlayOn;
class SceneWaitingRoom;

namespace devroom {

enum class Leave { Home, Kill };

struct Net {
    int minDelay = 1, maxDelay = 4;  // frames a text takes, drawn per text
};

class Room {
public:
    struct Device {
        int index = 0;
        std::string endpoint;
        std::unique_ptr<eng::Director> director;
        RoomSession room;
        int nearbyState = 0;
        decltype(NearbyBridge::pending) pending;
        DialogState dialogs;
        eng::Random random;
        scripted::Player person;   // who taps for it
        bool running = true;       // its program runs (a killed or departed device does not)
        bool leaving = false;      // it leaves by Home as soon as the screen lets it
        bool gone = false;         // the room has been told
        int seenHandOvers = 0;
        std::vector<std::string> toasts;
        std::vector<std::string> mismatches;  // "boards differ" log lines
        int winner = -1;
        uint64_t finalHash = 0;
    };
    struct Divergence {
        int turn, device;
        uint64_t expected, got;
    };

    /// `devices` devices, device 0 the room master; seat i is device i. The runner ticks whichever
    /// device is current; it must live as long as the room.
    Room(eng::HeadlessRunner& runner, int devices, uint64_t seed, Net net = {});
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    /// Every device in the waiting room, all seated and the master's Go still to press.
    void startInWaitingRoom();
    /// Every device in a started match; `prepare` runs on each device's session first.
    void startMatch(const std::function<void(RoomSession&)>& prepare = {});
    /// Runs `fn` on every running device's match before the first frame (a board set for a test).
    void onEveryMatch(const std::function<void(ScenePlayOn&)>& fn);

    /// One frame of virtual time on every device.
    void frame();
    /// Frames until `done` holds, the room freezes (no hand-over anywhere for `stall` seconds) or
    /// `limit` seconds pass; true when `done` held.
    bool runUntil(const std::function<bool()>& done, double limit, double stall = 30);
    /// Plays until every device still in the room has seen the result.
    bool playToTheEnd(double limit = 20000);

    /// The device leaves now (Kill) or through its own screens (Home).
    void leave(int device, Leave how);

    /// Runs `fn` as the device (its director, session and random current).
    void as(int device, const std::function<void()>& fn);
    ScenePlayOn* match(int device);
    SceneWaitingRoom* waitingRoom(int device);
    Device& device(int i) { return *devices_[static_cast<size_t>(i)]; }
    int size() const { return static_cast<int>(devices_.size()); }
    double now() const { return frame_ * step_; }
    bool frozen() const { return frozen_; }
    /// A text per device: scene, turn, die, flags, departures (for a failure message).
    std::string describe();

    const std::vector<Divergence>& divergences() const { return divergences_; }
    /// Hand-overs compared across devices.
    int comparedHandOvers() const { return static_cast<int>(hashes_.size()); }
    /// Every device still in the room has finished the match with the same winner and board.
    bool sameEnd(std::string* why = nullptr);

private:
    struct Packet {
        int to;
        long long at;
        std::string text;        // empty: a departure
        std::string sender;
        int departedSeat = -1;
    };
    void enter(int d);
    void exit();
    void deliver(Device& d);
    void route(int from);
    void send(int from, int to, const std::string& text, int departedSeat = -1);
    void departed(int d);
    void play(Device& d);
    void observe(Device& d);
    int seatOf(int device) const;

    eng::HeadlessRunner& runner_;
    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<int> seats_;  // clients in the master's seat order
    bool matchStarted_ = false;
    int current_ = -1;
    long long frame_ = 0;
    double step_ = 1.0 / 30;
    Net net_;
    std::mt19937 wire_;
    std::vector<Packet> inFlight_;
    std::vector<long long> lastArrival_;  // per link from*8+to: texts keep their order
    std::vector<uint64_t> hashes_;        // hand-over n's hash, as the first device saw it
    std::vector<Divergence> divergences_;
    double lastProgress_ = 0;
    bool frozen_ = false;
};

}  // namespace devroom
