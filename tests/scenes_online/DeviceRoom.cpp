/*
 * Runs several simulated devices over one set of process globals: entering a device swaps its
 * session, service state, pending callbacks, dialogs and random numbers in, and exiting swaps them
 * back out. In a frame each running device in turn takes the texts that are due, lets its scripted
 * player act, steps the runner, and has its recorded service calls turned into packets before its
 * board is observed. Packets wait in one shared list until the frame counter reaches their arrival
 * frame. A room is opened by startInWaitingRoom or startMatch, and frame or runUntil then moves it
 * on.
 */
#include "tests/scenes_online/DeviceRoom.h"

#include <algorithm>
#include <cstdio>

#include "game/GlobalVar.h"
#include "game/ScenePlayOn.h"
#include "game/SceneWaitingRoom.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/rules/Match.h"
#include "tests/net/FakeNearby.h"

namespace devroom {

namespace {

const char* const kNames[4] = {"Ana", "Bo", "Cy", "Di"};

}  // namespace

// The 64 arrival slots are indexed by from * 8 + to, so device indices must stay below 8.
Room::Room(eng::HeadlessRunner& runner, int devices, uint64_t seed, Net net)
    : runner_(runner), net_(net), wire_(static_cast<std::mt19937::result_type>(seed)), lastArrival_(64, 0) {
    // Drops calls recorded earlier, which route would otherwise charge to the first device that
    // acts.
    fake::take();
    // Only what the tests read, by device: a whole room logs every poll.
    eng::setLogQuiet(true);
    // Lines logged while no device is entered belong to nobody and are dropped. The sink holds
    // this room, so the destructor has to remove it.
    eng::setLogSink([this](const std::string& line) {
        if (current_ < 0) return;
        Device& d = device(current_);
        if (line.rfind("TOAST: ", 0) == 0) d.toasts.push_back(line.substr(7));
        if (line.rfind("ROOM: boards differ", 0) == 0) d.mismatches.push_back(line);
    });
    for (int i = 0; i < devices; ++i) {
        auto d = std::make_unique<Device>();
        d->index = i;
        d->endpoint = i == 0 ? "SERVER" : "ep" + std::to_string(i);
        d->director = std::make_unique<eng::Director>();
        d->director->addFrameHook([] { NearbyVar::pumpCallbacks(); });
        // Each device gets its own repeatable streams: with seed 2, device 1 seeds its game with 2
        // * 7919 + 1 = 15839 and its player with 2 * 31 + 1 = 63.
        d->random.seed(seed * 7919 + static_cast<uint64_t>(i));
        d->person.rng.seed(static_cast<std::mt19937::result_type>(seed * 31 + static_cast<uint64_t>(i)));
        devices_.push_back(std::move(d));
        // The master is left out, so the first client stands at position 0 and seatOf gives it
        // seat 1.
        if (i > 0) seats_.push_back(i);
    }
}

Room::~Room() {
    for (auto& d : devices_) {
        // Whatever a director's scenes do while they are destroyed must find that director as the
        // current one.
        eng::Director::setCurrent(d->director.get());
        d->director.reset();
    }
    eng::Director::setCurrent(nullptr);
    eng::setLogSink(nullptr);
    fake::take();
}

// While a device is entered, its Device holds the outer values and the globals hold its own.
// Entries must not nest: entering 1 while 0 is in would park 0's session in device 1, and the
// exits would not bring the outer values back.
void Room::enter(int i) {
    Device& d = device(i);
    std::swap(CustomVar::room, d.room);
    std::swap(NearbyVar::state, d.nearbyState);
    {
        std::lock_guard<std::mutex> lock(NearbyVar::bridge.mutex);
        std::swap(NearbyVar::bridge.pending, d.pending);
    }
    std::swap(LumoGUI::dialogs, d.dialogs);
    std::swap(eng::sharedRandom(), d.random);
    eng::Director::setCurrent(d.director.get());
    current_ = i;
}

void Room::exit() {
    if (current_ < 0) return;
    const int i = current_;
    current_ = -1;
    enter(i);  // the swaps are their own inverse
    // The swap back went through enter, which marked the device and its director as current again,
    // so both are cleared here.
    current_ = -1;
    eng::Director::setCurrent(nullptr);
}

void Room::as(int i, const std::function<void()>& fn) {
    enter(i);
    fn();
    // Calls are collected before the exit, so that what fn sent is charged to device i and not to
    // the next one.
    route(i);
    exit();
}

ScenePlayOn* Room::match(int i) {
    ScenePlayOn* out = nullptr;
    auto look = [&] {
        eng::Scene* s = runner_.scene();
        out = s ? dynamic_cast<ScenePlayOn*>(s->getChildByTag(1)) : nullptr;
    };
    // A device that is already in must not go through as, because a second enter would swap its
    // state out again.
    if (current_ == i) look();
    else as(i, look);
    return out;
}

// Null once another screen has replaced the waiting room, which is how play tells the two stages
// apart.
SceneWaitingRoom* Room::waitingRoom(int i) {
    SceneWaitingRoom* out = nullptr;
    auto look = [&] {
        eng::Scene* s = runner_.scene();
        out = s ? dynamic_cast<SceneWaitingRoom*>(s->getChildByTag(1)) : nullptr;
    };
    if (current_ == i) look();
    else as(i, look);
    return out;
}

void Room::startInWaitingRoom() {
    const int n = size();
    for (int i = 0; i < n; ++i) {
        as(i, [&] {
            CustomVar::room.reset();
            for (int s = 0; s < 4; ++s) {
                CustomVar::w_playerName[s] = s < n ? kNames[s] : "Player_" + std::to_string(s + 1);
                // Only the master knows the endpoints here. No seat index is set either, unlike in
                // startMatch.
                CustomVar::w_playerID[s] = i == 0 && s < n ? device(s).endpoint : "";
                CustomVar::w_typePlayer[s] = i > 0 && s < n ? 1 : 0;  // a client has asked for every seat
            }
            CustomVar::w_jmlBermain = n;
            CustomVar::w_roomName = "Den";
            CustomVar::w_isServer = i == 0;
            NearbyVar::state = i == 0 ? NearbyVar::STATE_CREATED_ROOM : NearbyVar::STATE_JOINED_ROOM;
            runner_.runScene(SceneWaitingRoom::scene());
        });
    }
    lastProgress_ = now();
}

void Room::startMatch(const std::function<void(RoomSession&)>& prepare) {
    const int n = size();
    // From here on a departure keeps the seat numbers of the others, see deliver.
    matchStarted_ = true;
    for (int i = 0; i < n; ++i) {
        as(i, [&] {
            CustomVar::room.reset();
            for (int s = 0; s < 4; ++s) {
                CustomVar::w_typePlayer[s] = s < n ? 1 : 0;
                CustomVar::w_playerName[s] = s < n ? kNames[s] : "";
                CustomVar::w_playerID[s] = s < n ? device(s).endpoint : "";
            }
            CustomVar::w_jmlBermain = n;
            CustomVar::w_roomName = "Den";
            CustomVar::w_idxPlayer = i;
            CustomVar::w_isServer = i == 0;
            CustomVar::w_isRoomStarted = true;
            NearbyVar::state = i == 0 ? NearbyVar::STATE_CREATED_ROOM : NearbyVar::STATE_JOINED_ROOM;
            // Runs after the defaults and before the scene is built, so changes to the session
            // shape the set-up.
            if (prepare) prepare(CustomVar::room);
            runner_.runScene(ScenePlayOn::scene());
        });
    }
    lastProgress_ = now();
}

void Room::onEveryMatch(const std::function<void(ScenePlayOn&)>& fn) {
    for (int i = 0; i < size(); ++i) {
        if (!device(i).running) continue;
        as(i, [&] {
            if (ScenePlayOn* m = match(i)) fn(*m);
        });
    }
}

// Seats count from 1. With seats_ {2, 3}, after device 1 left the waiting room, device 2 has seat
// 1; the master or an erased device gives -1.
int Room::seatOf(int d) const {
    const auto it = std::find(seats_.begin(), seats_.end(), d);
    return it == seats_.end() ? -1 : static_cast<int>(it - seats_.begin()) + 1;
}

void Room::send(int from, int to, const std::string& text, int departedSeat) {
    const int delay = std::uniform_int_distribution<int>(net_.minDelay, net_.maxDelay)(wire_);
    long long& last = lastArrival_[static_cast<size_t>(from * 8 + to)];
    // A text never overtakes an earlier one on its link: sent in frame 10 with delay 1 it would
    // arrive at 11, but if the previous text arrives at 12 it waits until 12 too.
    const long long at = std::max(frame_ + delay, last);
    last = at;
    inFlight_.push_back({to, at, text, device(from).endpoint, departedSeat});
}

// Takes the recorded calls in the order they were made, so texts sent before a resetWifiState
// still go out and those after it are dropped.
void Room::route(int from) {
    for (const fake::Call& c : fake::take()) {
        if (c.name == "resetWifiState") {
            departed(from);
            continue;
        }
        if (device(from).gone) continue;
        for (int to = 0; to < size(); ++to) {
            if (to == from) continue;
            bool deliver = false;
            // Clients reach only the master; another client hears of it when the master relays.
            if (from != 0) {
                deliver = to == 0 && (c.name == "sendMessage" || c.name == "sendMessageWithTarget");
            } else if (c.name == "sendMessage") {
                deliver = true;
            } else if (c.name == "sendMessageWithTarget") {
                deliver = c.b == device(to).endpoint;
            } else if (c.name == "relayMessage") {
                // Here the second argument names the client to leave out, where
                // sendMessageWithTarget names the one to reach.
                deliver = c.b != device(to).endpoint;
            }
            if (deliver) send(from, to, c.a);
        }
    }
}

void Room::departed(int d) {
    Device& dev = device(d);
    // A device can be killed and also reset its service; the room hears of it once.
    if (dev.gone) return;
    dev.gone = true;
    dev.running = false;
    // The service notices once the last texts of the device have arrived.
    if (d == 0) {
        // An empty text marks a departure. It goes through send like the rest, so it cannot arrive
        // before the master's last texts.
        for (int to = 1; to < size(); ++to) send(0, to, "", 0);
    } else {
        // The last argument carries the device index; deliver turns it into a seat on arrival,
        // since seats may have moved up by then.
        send(d, 0, "", d);
    }
}

void Room::leave(int d, Leave how) {
    if (how == Leave::Kill) {
        departed(d);
    } else {
        // Only a wish: play taps the way out in later frames, and the device counts as departed
        // when route sees its resetWifiState.
        device(d).leaving = true;
    }
}

void Room::deliver(Device& d) {
    std::vector<Packet> due;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (it->to == d.index && it->at <= frame_) {
            due.push_back(std::move(*it));
            it = inFlight_.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, because texts of one link can share an arrival frame and must keep the order they
    // were sent in.
    std::stable_sort(due.begin(), due.end(), [](const Packet& a, const Packet& b) { return a.at < b.at; });
    for (const Packet& p : due) {
        if (!p.text.empty()) {
            NearbyVar::onMessageReceived(p.sender, p.text);
            continue;
        }
        // For a client the only departure is the master's, reported as seat 0.
        int seat = 0;
        if (d.index == 0) {
            // The master's service numbers clients in joining order; before the start a gap closes.
            seat = seatOf(p.departedSeat);
            // The seat is looked up before the erase. With seats_ {1, 2, 3}, device 1 leaving
            // reports seat 1 and leaves {2, 3}, so device 2 is seat 1 from then on.
            if (!matchStarted_ && seat > 0) seats_.erase(seats_.begin() + seat - 1);
        }
        NearbyVar::onDisconnected(seat);
    }
}

void Room::play(Device& d) {
    scripted::Player& p = d.person;
    if (SceneWaitingRoom* w = waitingRoom(d.index)) {
        if (d.leaving) {
            // The wish to leave stays set, so this is reached every frame; a frozen screen is not
            // tapped.
            if (!w->frozen) w->ButtonBackCallback(nullptr);
            return;
        }
        if (d.index != 0 || w->frozen || w->numPlayers < 2) return;
        // Go waits until every client seat has reported.
        for (int s = 1; s < w->numPlayers; ++s)
            if (!CustomVar::w_doneListen[s]) return;
        // A negative actAt means no tap is planned. The time is drawn once and kept over the
        // following frames until now() reaches it.
        if (p.actAt < 0) p.actAt = scripted::think(p, now(), 0.2, 0.6);
        if (now() < p.actAt) return;
        p.actAt = -1;
        matchStarted_ = true;
        w->ButtonGoCallback(nullptr);
        return;
    }
    ScenePlayOn* m = match(d.index);
    if (!m || m->isGameOver()) return;
    if (d.leaving) scripted::leaveByHome(runner_, *m);
    else scripted::playTurn(runner_, *m, p, now());
}

void Room::observe(Device& d) {
    ScenePlayOn* m = match(d.index);
    if (!m) return;
    // Several hand-overs can fall into one frame, so each one since the last look is compared.
    for (int t = d.seenHandOvers + 1; t <= m->handOverCount(); ++t) {
        const uint64_t h = m->handOverHash(t);
        // The first device to reach hand-over t sets the reference: at t = 3 with two hashes
        // stored, the list grows to three and slot 2 takes h. Later devices are measured against
        // it.
        if (static_cast<int>(hashes_.size()) < t) {
            hashes_.resize(static_cast<size_t>(t), 0);
            hashes_[static_cast<size_t>(t - 1)] = h;
        } else if (hashes_[static_cast<size_t>(t - 1)] != h) {
            divergences_.push_back({t, d.index, hashes_[static_cast<size_t>(t - 1)], h});
        }
        lastProgress_ = now();
    }
    d.seenHandOvers = m->handOverCount();
    // The result is taken once; a winner of -1 means this device has not seen the end.
    if (m->isGameOver() && d.winner < 0) {
        d.winner = m->currentPlayer();
        d.finalHash = rules::matchHash(m->match);
        lastProgress_ = now();
    }
}

void Room::frame() {
    for (auto& dev : devices_) {
        if (!dev->running) continue;
        // Entered by hand and not through as, because observe has to come after route but before
        // the exit.
        enter(dev->index);
        deliver(*dev);
        play(*dev);
        runner_.stepFrames(1);
        route(dev->index);
        // Route may just have found that the device left, and then its board no longer counts.
        if (dev->running) observe(*dev);
        exit();
    }
    // Texts to a device that no longer runs are lost with it.
    inFlight_.erase(std::remove_if(inFlight_.begin(), inFlight_.end(),
                                   [this](const Packet& p) { return !device(p.to).running; }),
                    inFlight_.end());
    // Moves on only after the last device, so all of them share one now() within a frame; 30
    // frames make one second.
    ++frame_;
}

bool Room::runUntil(const std::function<bool()>& done, double limit, double stall) {
    const double end = now() + limit;
    // Restarts the stall clock, so an earlier call's idle time does not count against this one.
    lastProgress_ = std::max(lastProgress_, now());
    while (now() < end) {
        if (done()) return true;
        if (now() - lastProgress_ > stall) {
            frozen_ = true;
            return false;
        }
        frame();
    }
    // The last frame may have fulfilled the condition just as the time ran out.
    return done();
}

bool Room::playToTheEnd(double limit) {
    return runUntil(
        [this] {
            int left = 0;
            for (auto& d : devices_) {
                if (!d->running) continue;
                ++left;
                if (d->winner < 0) return false;
            }
            // An empty room has no result, so it ends by the stall or the limit and not as a
            // success.
            return left > 0;
        },
        limit);
}

bool Room::sameEnd(std::string* why) {
    const Device* first = nullptr;
    for (auto& d : devices_) {
        if (!d->running) continue;
        if (!first) {
            first = d.get();
            continue;
        }
        if (d->winner != first->winner || d->finalHash != first->finalHash) {
            if (why)
                *why = "device " + std::to_string(d->index) + " won by " + std::to_string(d->winner) + ", device " +
                       std::to_string(first->index) + " by " + std::to_string(first->winner);
            return false;
        }
    }
    // Equal values are not enough: devices that all still have winner -1 agree too. In that case,
    // or with no device running, why is left untouched.
    return first && first->winner >= 0;
}

std::string Room::describe() {
    std::string out;
    for (auto& d : devices_) {
        char line[512];
        if (!d->running) {
            std::snprintf(line, sizeof line, "device %d: %s\n", d->index, d->gone ? "gone" : "stopped");
            out += line;
            continue;
        }
        // The session is read from the globals, so the device must be entered. Without a match the
        // scene's values fall back to -1 or 0, while the session's are still printed.
        as(d->index, [&] {
            ScenePlayOn* m = match(d->index);
            const RoomSession& r = CustomVar::room;
            std::snprintf(line, sizeof line,
                          "device %d seat %d: %s current %d spin %d/%d step %d frozen %d state %d choosing %d moving %d "
                          "handovers %d rolls %d types %d%d%d%d session %d%d%d%d done %d%d%d%d leftAt %d,%d,%d,%d\n",
                          d->index, r.idxPlayer, m ? "match" : "other", m ? m->currentPlayer() : -1,
                          m ? m->stateSpin : -1, r.stateSpin, m ? m->step() : 0, m ? m->frozen : 0, LumoGUI::STATE,
                          m ? m->choosing().count : 0, m ? m->isMoveRunning() : 0, m ? m->handOverCount() : 0, r.rolls,
                          m ? m->seatTypes()[0] : 0, m ? m->seatTypes()[1] : 0, m ? m->seatTypes()[2] : 0,
                          m ? m->seatTypes()[3] : 0, r.typePlayer[0], r.typePlayer[1], r.typePlayer[2],
                          r.typePlayer[3], r.doneListen[0], r.doneListen[1], r.doneListen[2], r.doneListen[3],
                          r.leftAt[0], r.leftAt[1], r.leftAt[2], r.leftAt[3]);
        });
        out += line;
    }
    return out;
}

}  // namespace devroom
