/*
 * Implements the nearby:: functions without any network. Each call is first appended to one shared
 * list, and a query then answers with a copy of a field the test has set. The three sends take a
 * path of their own, which can switch from recording to bare counting. Commands have no effect on
 * the answers, so a test sets up the state it wants through answers(), runs the code and inspects
 * take().
 */
#include "tests/net/FakeNearby.h"

#include <atomic>
#include <mutex>

#include "game/jni/Nearby.h"

namespace fake {
namespace {

std::mutex g_mutex;
std::vector<Call> g_calls;
Answers g_answers;
// Atomic, so that a counted send needs neither the lock nor the list.
std::atomic<bool> g_countSendsOnly{false};
std::atomic<int> g_sends{0};

void record(const char* name, std::string a = {}, std::string b = {}) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back({name, std::move(a), std::move(b)});
}

// The three sends, recorded like any call unless only their number is wanted.
void recordSend(const char* name, const std::string& message, const std::string& to = {}) {
    if (g_countSendsOnly.load(std::memory_order_relaxed)) {
        g_sends.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    record(name, message, to);
}

// Returns a copy made under the lock, so the caller can go on using a list of rooms after the lock
// is released.
template <class T>
T read(T Answers::*field) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_answers.*field;
}

}  // namespace

// The swap hands over the list and empties it in one locked step: a call recorded meanwhile lands
// in this batch or the next, never in both.
std::vector<Call> take() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<Call> out;
    out.swap(g_calls);
    return out;
}

// The reference stays valid across reset(), which assigns defaults to the same object.
Answers& answers() { return g_answers; }

void countSendsOnly(bool on) { g_countSendsOnly.store(on, std::memory_order_relaxed); }

// Reads and zeroes in one atomic step, so a send in between is not lost.
int takeSendCount() { return g_sends.exchange(0, std::memory_order_relaxed); }

void reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_countSendsOnly = false;
    g_sends = 0;
    g_calls.clear();
    g_answers = Answers{};
}

}  // namespace fake

namespace nearby {

using fake::Answers;

void connect() { fake::record("connect"); }
void disconnect() { fake::record("disconnect"); }
bool isConnectedToWifi() {
    // Recording ends before the answer is read; both take the same non-recursive mutex, so nesting
    // them would deadlock.
    fake::record("isConnectedToWifi");
    return fake::read(&Answers::wifi);
}
void resetWifiState() { fake::record("resetWifiState"); }
int getDiscoverTimeout() {
    fake::record("getDiscoverTimeout");
    return fake::read(&Answers::discoverTimeout);
}
// Only recorded: getDiscoverTimeout() keeps returning the value in answers().
void setDiscoverTimeout(int timeout) { fake::record("setDiscoverTimeout", std::to_string(timeout)); }
void resetServerState() { fake::record("resetServerState"); }
void createRoom(const std::string& name) { fake::record("createRoom", name); }
bool isServer() {
    fake::record("isServer");
    return fake::read(&Answers::server);
}
bool isRoomStarted() {
    fake::record("isRoomStarted");
    return fake::read(&Answers::roomStarted);
}
void setRoomStarted(bool started) { fake::record("setRoomStarted", started ? "true" : "false"); }
void startRoomDiscovery() { fake::record("startRoomDiscovery"); }
bool isDiscoveringRoom() {
    fake::record("isDiscoveringRoom");
    return fake::read(&Answers::discovering);
}
void stopRoomDiscovery() { fake::record("stopRoomDiscovery"); }
int getRoomCount() {
    fake::record("getRoomCount");
    return static_cast<int>(fake::read(&Answers::rooms).size());
}
std::string getRoomIdByIndex(int index) {
    fake::record("getRoomIdByIndex", std::to_string(index));
    const auto rooms = fake::read(&Answers::rooms);
    // An index outside the list, such as -1 or 2 with two rooms, gives an empty string.
    return index >= 0 && index < static_cast<int>(rooms.size()) ? rooms[static_cast<size_t>(index)].first : "";
}
std::string getRoomNameByIndex(int index) {
    fake::record("getRoomNameByIndex", std::to_string(index));
    const auto rooms = fake::read(&Answers::rooms);
    return index >= 0 && index < static_cast<int>(rooms.size()) ? rooms[static_cast<size_t>(index)].second : "";
}
void resetClientState() { fake::record("resetClientState"); }
void joinRoom(const std::string& roomId, const std::string& roomName) { fake::record("joinRoom", roomId, roomName); }
bool isConnectedToRoom() {
    fake::record("isConnectedToRoom");
    return fake::read(&Answers::connectedToRoom);
}
void sendMessage(const std::string& message) { fake::recordSend("sendMessage", message); }
void sendMessageWithTarget(const std::string& message, const std::string& target) {
    fake::recordSend("sendMessageWithTarget", message, target);
}
void relayMessage(const std::string& message, const std::string& origin) {
    // The origin is stored in Call::b, the same place as the target of a directed send.
    fake::recordSend("relayMessage", message, origin);
}

}  // namespace nearby
