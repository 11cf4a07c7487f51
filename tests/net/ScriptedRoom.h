#pragma once
// Several devices of one room in one process, without sockets. Each device's session lives in
// a SessionState and is swapped into the statics while that device acts; what it sends through
// the recording service is routed by the service's delivery rules (star around the master,
// replies to one device, relays to all but the origin) and handled by the receivers in order.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/net/SessionState.h"

class ScriptedRoom {
public:
    struct Packet {
        int from;
        int to;
        std::string text;
    };

    /// Device 0 creates the room as its master; the others are added by join().
    explicit ScriptedRoom(const std::string& masterName);

    /// Adds a device, runs the lobby's join exchange (10, 100, 101 + seat) and the waiting
    /// room's seat request (109) and ready report (51k). Returns the device's number.
    int join(const std::string& name);
    /// The master starts the match (30) and every device sets its seats as the waiting room does.
    void start();
    /// The device leaves: the master hears of it with the service's seat number.
    void leave(int device);
    /// Runs an action as this device, then delivers everything it caused.
    void as(int device, const std::function<void()>& action);
    /// The device's session (captured when it is not the active one).
    SessionState session(int device);

    /// Every packet delivered so far, in order.
    const std::vector<Packet>& trace() const { return trace_; }
    const std::string& endpoint(int device) const { return devices_[static_cast<size_t>(device)].endpoint; }

private:
    struct Device {
        std::string endpoint;
        SessionState session;
        bool present = true;
    };
    void activate(int device);
    void route(int from);
    void deliver();

    std::vector<Device> devices_;
    std::vector<std::string> seats_;  // the service's seat numbering on the master
    bool started_ = false;
    int active_ = -1;
    std::deque<Packet> wire_;
    std::vector<Packet> trace_;
};
