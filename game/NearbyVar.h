#pragma once
// Bridge to the local-network service: its state, one jni* operation per service method, and
// the nine callbacks that the service calls.
//
// Threads: the service calls the callbacks on a thread of its own. Each callback only queues
// its work (under one mutex, in arrival order); pumpCallbacks(), run once a frame on the frame
// thread, applies the queued work one item at a time. So the state below, the session state
// CustomVar::w_* and the replies and relays of the message handler are all touched on the frame
// thread only, and the scenes' polling steps need no lock.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

/// Where this device stands with the service, and the callbacks queued for the frame thread.
/// reset() puts all of it back as at load and drops what is queued.
struct NearbyBridge {
    int state = 0;  // NearbyVar::STATE_*
    bool serviceStarted = false;
    bool serviceOutdated = false;  // the device's Play services must be updated

    struct Work {
        std::function<void()> fn;  // empty for a received text, which is held as it is
        std::string sender, text;
        bool roomTraffic = false;  // a message or a departure: needs this device's seat to be set up
        bool message = false;      // a received text: the only work ever dropped, and only when full
    };
    /// Messages queued past this are dropped (the frame loop has stopped while a peer goes on
    /// sending); departures and the other callbacks are always kept.
    static constexpr size_t kMaxPendingMessages = 20000;
    std::mutex mutex;  // guards pending and overflowing; the fields above are the frame thread's
    std::vector<Work> pending;
    size_t pendingMessages = 0;
    bool overflowing = false;  // messages are being dropped; logged once until the queue drains

    void reset();
};

class NearbyVar {
public:
    NearbyVar() = delete;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_CREATING_ROOM = 1;
    static constexpr int STATE_CREATED_ROOM = 2;
    static constexpr int STATE_STARTING_FIND_ROOM = 3;
    static constexpr int STATE_STARTED_FIND_ROOM = 4;
    static constexpr int STATE_JOINING_ROOM = 5;  // defined for completeness; nothing sets it
    static constexpr int STATE_JOINED_ROOM = 6;

    static inline NearbyBridge bridge;
    static inline int& state = bridge.state;
    static inline bool& serviceStarted = bridge.serviceStarted;
    static inline bool& serviceOutdated = bridge.serviceOutdated;

    static constexpr char DV = '#';  // field separator of a message
    static constexpr char LM = ';';  // end of a message

    static void jniConnect();
    static void jniDisconnect();
    static bool jniIsConnectedToWifi();
    static void jniResetWifiState();
    static int jniGetDiscoverTimeout();
    static void jniSetDiscoverTimeout(int timeout);
    static void jniResetServerState();
    static void jniCreateRoom(std::string name);
    static bool jniIsServer();
    static bool jniIsRoomStarted();
    static void jniSetRoomStarted(bool started);
    static void jniStartRoomDiscovery();
    static bool jniIsDiscoveringRoom();
    static void jniStopRoomDiscovery();
    static int jniGetRoomCount();
    static std::string jniGetRoomIdByIndex(int index);
    static std::string jniGetRoomNameByIndex(int index);
    static void jniResetClientState();
    static void jniJoinRoom(std::string roomId, std::string roomName);
    static bool jniIsConnectedToRoom();
    static void jniSendMessage(std::string message);
    static void jniSendMessageWithTarget(std::string message, std::string target);
    static void jniRelayMessage(std::string message, std::string origin);

    /// Makes the service's callbacks (nearby::Listener) reach the ones below; the application
    /// does it once at launch.
    static void registerListener();

    /// False only when the service asked for an update and has not started since.
    static bool isServiceAvailable();

    // Service callbacks: safe on any thread; their work runs in the next pumpCallbacks().
    static void onServiceStarted();
    static void onServiceFailed(int errorCode);
    static void onStartRoomResult(bool ok);
    static void onStartDiscoveryResult(bool ok);
    static void onConnectingResult(bool ok);
    static void onAcceptingClient(const std::string& endpointId, const std::string& endpointName);
    static void onMessageReceived(const std::string& sender, const std::string& text);
    static void onDisconnected(int seat);
    static void nativeLog(const std::string& line);

    /// Frame thread: applies, in arrival order, the work of every callback queued before this
    /// call. Returns how many were applied. Messages and departures wait (in order) while a room
    /// has been created but the lobby has not yet taken seat 0 (w_isServer still false).
    static int pumpCallbacks();
    /// Callbacks queued and not yet applied.
    static int pendingCallbacks();
};
