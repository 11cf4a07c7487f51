#pragma once
// The per-frame driver: update callbacks, timers and actions of running, unpaused nodes.
// Advanced only by Director::tick, so tests move time by hand.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/Node.h"

namespace eng {

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// One frame: update() of nodes, then timers (catching up on large dt), then actions.
    /// Anything added during the frame starts with the next one.
    void update(float dt);

    void addTimer(Node* target, ScheduleCallback cb, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void removeTimer(Node* target, const std::string& key);
    bool hasTimer(const Node* target, const std::string& key) const;
    void addUpdate(Node* target);
    void removeUpdate(Node* target);
    /// Timers and update of `target`.
    void removeAllFor(Node* target);

    /// Nodes with actions are stepped in the order they got their first action.
    void addActionTarget(Node* target);
    void removeActionTarget(Node* target);

    /// Phase counter: actions and timers born in the current phase wait for the next one.
    uint64_t phase() const { return phase_; }
    size_t timerCount() const;

private:
    struct Timer {
        Node* target = nullptr;  // null: cancelled, swept after the frame
        ScheduleCallback callback;
        std::string key;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = 0, fired = 0;
        uint64_t born = 0;
    };
    struct UpdateEntry {
        Node* target = nullptr;
        uint64_t born = 0;
    };
    void runTimer(Timer& t, double dt);
    template <class Match>
    void cancel(Match match);
    void sweep();  // timers and updates
    void sweepActionTargets();

    std::vector<Timer> timers_;
    std::vector<Timer> addedTimers_;  // scheduled during update(); merged after it
    std::vector<UpdateEntry> updates_;
    std::vector<Node*> actionTargets_;
    uint64_t phase_ = 1;
    bool updating_ = false;
    bool dirty_ = false;          // a timer or update was cancelled
    bool targetsDirty_ = false;   // a node left the action list
};

}  // namespace eng
