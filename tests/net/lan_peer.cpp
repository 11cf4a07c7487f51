// One device of the three-process room test, driven only through NearbyVar and the desktop
// LAN service (settings from TABULA_LAN_LOCAL / TABULA_LAN_PORT). It plays the steps of the
// lobby and the waiting room, prints its session as "STARTED <view>" when the match starts and
// "FINAL <view>" once a departure has been seen (or just before it leaves itself).
//
//   lan_peer master <room> <name> <players>
//   lan_peer client <room> <name> [leave]
//
// As a host it is a room master for hostile-peer tests: it creates the room, takes seat 0,
// prints "READY", then runs the frame loop (pumping the bridge at 60 frames a second) and
// answers whoever joins until its standard input closes; it then prints "FINAL <view>". Its log
// goes to the file named.
//
//   lan_peer host <room> <name> <log file>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Log.h"
#include "game/jni/desktop/NearbyDesktop.h"
#include "tests/net/SessionState.h"

namespace {

using CV = CustomVar;
using NV = NearbyVar;

// Held by the log sink in main() while it appends and by fail() while it prints the lines.
std::mutex g_logMutex;
std::deque<std::string> g_lastLogs;  // shown when a step times out

// Ends the process with code 1. It also serves steps that are refused outright, such as
// fail("network"), so the TIMEOUT line does not prove that the full wait went by. The stage goes
// to stdout and the recent log lines go to stderr.
[[noreturn]] void fail(const char* stage) {
    std::printf("TIMEOUT %s\n", stage);
    std::fflush(stdout);
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const std::string& line : g_lastLogs) std::fprintf(stderr, "  %s\n", line.c_str());
    std::exit(1);
}

// Pumps the bridge, as the frame loop does, until the condition holds.
void waitUntil(const char* stage, const std::function<bool()>& condition) {
    // The 30 seconds apply to each wait separately, so a whole run can take longer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // Pumping comes before the test, so the condition sees what the callbacks have just
        // changed. The condition is also tested before the deadline, so success on the last pass
        // still counts.
        NV::pumpCallbacks();
        if (condition()) return;
        if (std::chrono::steady_clock::now() > end) fail(stage);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void print(const char* tag) {
    std::printf("%s %s\n", tag, SessionState::capture().roomView().c_str());
    std::fflush(stdout);
}

// Counts the seats whose type is 1. The departure waits watch for this number to fall.
int seatsInPlay() {
    int n = 0;
    for (int t : CV::w_typePlayer) n += t == 1 ? 1 : 0;
    return n;
}

void send(const std::string& m) { NV::jniSendMessage(m); }

// What the waiting room does when the match starts on this device.
void takeSeats() {
    // Nothing is received here: each device fills the first w_jmlBermain seats by itself, so 3
    // players give the types 1, 1, 1, 0. Devices agree only if they hold the same count.
    CV::w_isRoomStarted = true;
    for (int s = 0; s < 4; ++s) CV::w_typePlayer[s] = s < CV::w_jmlBermain ? 1 : 0;
}

void startService() {
    NV::registerListener();  // as the application does at launch
    CV::resetWifiVariable();
    if (!NV::jniIsConnectedToWifi()) fail("network");
    NV::jniConnect();
    waitUntil("service", [] { return NV::serviceStarted; });
}

// The lobby's steps that create a room and put this device in seat 0.
void createRoom(const std::string& room, const std::string& name) {
    startService();
    NV::jniResetServerState();
    CV::w_roomName = room;
    NV::state = NV::STATE_CREATING_ROOM;
    NV::jniCreateRoom(room);
    waitUntil("create", [] { return NV::state != NV::STATE_CREATING_ROOM; });
    if (NV::state != NV::STATE_CREATED_ROOM) fail("create");
    CV::w_isServer = true;
    CV::w_jmlBermain = 1;
    CV::w_playerID[0] = "SERVER";
    CV::w_playerName[0] = name;
    CV::w_idxPlayer = 0;
    CV::w_doneListen[0] = true;
    NV::jniSetRoomStarted(false);
}

int runMaster(const std::string& room, const std::string& name, int players) {
    createRoom(room, name);
    waitUntil("players ready", [players] {
        if (CV::w_jmlBermain != players) return false;
        for (int s = 1; s < players; ++s) {
            if (!CV::w_doneListen[s]) return false;
        }
        return true;
    });
    for (int s = 0; s < 4; ++s) CV::w_doneListen[s] = s == 0;
    NV::jniSetRoomStarted(true);
    send(CV::getIntMessage(CV::CODE_START_GAME, 1));
    takeSeats();
    print("STARTED");
    waitUntil("departure", [players] { return seatsInPlay() < players; });
    for (int s = 1; s < 4; ++s)
        if (CV::w_typePlayer[s] == 0) CV::announceDeparture(s);  // as the match does, between two rolls
    print("FINAL");
    waitUntil("everyone gone", [] { return seatsInPlay() == 1; });  // stay until the others have heard
    return 0;
}

int runClient(const std::string& room, const std::string& name, bool leave) {
    startService();
    NV::state = NV::STATE_STARTING_FIND_ROOM;
    NV::jniStartRoomDiscovery();
    waitUntil("discovery", [] { return NV::state == NV::STATE_STARTED_FIND_ROOM; });
    std::string roomId;
    // The room list is polled until the name turns up. If several rooms share the name, the last
    // one in the list is taken.
    waitUntil("find room", [&] {
        for (int i = 0; i < NV::jniGetRoomCount(); ++i) {
            if (NV::jniGetRoomNameByIndex(i) == room) roomId = NV::jniGetRoomIdByIndex(i);
        }
        return !roomId.empty();
    });
    NV::jniStopRoomDiscovery();
    CV::w_roomName = room;
    NV::jniJoinRoom(roomId, room);
    // STATE_IDLE also ends the wait, so a join that drops back to idle fails at once instead of
    // after 30 seconds.
    waitUntil("join", [] { return NV::state == NV::STATE_JOINED_ROOM || NV::state == NV::STATE_IDLE; });
    if (NV::state != NV::STATE_JOINED_ROOM) fail("join");

    send(CV::getIntStringMessage(CV::CODE_NEW_PLAYER, 1, name));
    send(CV::getReqMessage(CV::CODE_REQ_JML_PLAYER));
    waitUntil("count", [] { return CV::w_jmlBermain > 0; });
    // The bound is read again on each pass, so a count that grows meanwhile adds passes. Each seat
    // is requested and awaited before the next, with the seat number added to the message code.
    for (int s = 0; s < CV::w_jmlBermain; ++s) {
        send(CV::getReqMessage(CV::CODE_REQ_DATA_PLAYER + s));
        waitUntil("seat names", [s] { return CV::w_typePlayer[s] == 1; });
    }
    send(CV::getReqMessage(CV::CODE_REQ_IDX));
    // The seat number is used as an array index below, so it must not be negative by then.
    waitUntil("own seat", [] { return CV::w_idxPlayer >= 0; });
    std::printf("IDX %d\n", CV::w_idxPlayer);
    // The flag is set locally and also sent, with the seat in the message code, since the master
    // waits for the flags of the other seats.
    CV::w_doneListen[CV::w_idxPlayer] = true;
    send(CV::getIntMessage(CV::CODE_STATE_DONE_LISTEN + CV::w_idxPlayer, 1));

    waitUntil("match start", [] { return CV::w_isRoomStarted; });
    takeSeats();
    print("STARTED");
    const int players = seatsInPlay();
    if (leave) {
        // Printed before the reset, so the view still shows this device's session in the match.
        print("FINAL");
        NV::jniResetWifiState();
        return 0;
    }
    waitUntil("departure", [players] { return seatsInPlay() < players; });
    print("FINAL");
    return 0;
}

bool inputClosed() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    char buf[256];
    return read(STDIN_FILENO, buf, sizeof buf) <= 0;
}

int runHost(const std::string& room, const std::string& name, const std::string& logFile) {
    if (!eng::setLogFile(logFile)) fail("log file");
    createRoom(room, name);
    std::printf("READY\n");
    std::fflush(stdout);
    while (!inputClosed()) {
        NV::pumpCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    NV::pumpCallbacks();
    print("FINAL");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::setLogQuiet(true);
    eng::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_lastLogs.push_back(line);
        if (g_lastLogs.size() > 60) g_lastLogs.pop_front();
    });
    int rc = 2;
    if (argc >= 5 && std::strcmp(argv[1], "master") == 0) {
        rc = runMaster(argv[2], argv[3], std::atoi(argv[4]));
    } else if (argc >= 5 && std::strcmp(argv[1], "host") == 0) {
        rc = runHost(argv[2], argv[3], argv[4]);
    } else if (argc >= 4 && std::strcmp(argv[1], "client") == 0) {
        rc = runClient(argv[2], argv[3], argc >= 5 && std::strcmp(argv[4], "leave") == 0);
    } else {
        std::fprintf(stderr, "usage: lan_peer master <room> <name> <players> | client <room> <name> [leave] | "
                             "host <room> <name> <log file>\n");
    }
    nearby::desktop::shutdown();
    eng::setLogSink(nullptr);
    return rc;
}
