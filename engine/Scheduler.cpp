/*
 * Advances nodes once per frame in three passes: update calls, then timers, then actions. The
 * passes go by index because callbacks may add or cancel entries meanwhile. Cancelling only nulls
 * an entry's target; dead timers and updates are erased after the frame, or at once outside one,
 * while dead action slots wait for the end of the next frame. Update entries and timers carry the
 * phase they were born in, which keeps them out of the frame that created them.
 */
#include "engine/Scheduler.h"
#include <algorithm>
#include "engine/Log.h"

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;         // same tolerance as actions
constexpr unsigned kMaxFiresPerFrame = 10000;  // catch-up bound for a huge frame time
constexpr uint32_t kNoSlot = 0xffffffffu;
}  // namespace

void Scheduler::update(float dt) {
    // Entries added between frames carry the old value and run now; those added by callbacks carry
    // the new one and are skipped until the next frame.
    ++phase_;
    updating_ = true;
    {
        TraversalGuard guard;
        for (size_t i = 0; i < updates_.size(); ++i) {
            Node* n = updates_[i].target;
            if (!n || updates_[i].born >= phase_ || !n->isRunning() || n->isPaused()) continue;
            n->update(dt);
        }
        for (size_t i = 0; i < timers_.size(); ++i) runTimer(timers_[i], dt);
        for (size_t i = 0; i < actionTargets_.size(); ++i)
            if (Node* n = actionTargets_[i]) n->stepActions(dt, phase_);
        updating_ = false;
        sweep();
        sweepActionTargets();
    }
}

void Scheduler::runTimer(Timer& t, double dt) {
    Node* n = t.target;
    if (!n || t.born >= phase_ || !n->isRunning() || n->isPaused()) return;
    t.elapsed += dt;
    // Loops to catch up: with interval 0.1 and 0.35 s elapsed it fires three times and keeps 0.05
    // s. A callback that cancels this timer nulls t.target, which ends the loop.
    for (unsigned fires = 0; t.target == n; ++fires) {
        // The delay replaces the interval for the first firing only: delay 1 and interval 0.5 fire
        // at 1, 1.5 and 2 s.
        const double due = t.fired == 0 && t.delay > 0 ? t.delay : t.interval;
        if (t.elapsed + kEpsilon < due) return;
        if (fires >= kMaxFiresPerFrame) {
            log("scheduler: timer \"%s\" dropped %.3f s of catch-up", t.key.c_str(), t.elapsed);
            t.elapsed = 0;
            return;
        }
        const bool everyFrame = due <= 0;
        // The tolerance lets a timer fire a hair early, so the remainder can fall just below zero
        // and is clamped.
        t.elapsed = everyFrame ? 0 : std::max(0.0, t.elapsed - due);
        ++t.fired;
        // repeat counts the firings after the first: 0 gives one call, 2 gives three.
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        if (last) {
            t.target = nullptr;
            dirty_ = true;
        }
        // Safe without a copy: during update() entries are only marked, never erased or moved,
        // so the callback may unschedule or replace this very timer.
        if (t.callback) t.callback(everyFrame ? float(dt) : float(due));
        if (last || everyFrame) return;
    }
}

void Scheduler::addTimer(Node* target, ScheduleCallback cb, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    if (!target) return;
    // A key already in use by this target is replaced, and the new timer starts from zero elapsed
    // time.
    removeTimer(target, key);
    Timer t;
    t.target = target;
    t.callback = std::move(cb);
    t.key = key;
    t.interval = interval > 0 ? interval : 0;
    t.delay = delay > 0 ? delay : 0;
    t.repeat = repeat;
    // During a frame the timer goes to the side list, since growing timers_ would invalidate the
    // reference runTimer() holds.
    t.born = phase_;
    (updating_ ? addedTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::removeTimer(Node* target, const std::string& key) {
    cancel([&](Node* n, const std::string* k) { return n == target && k && *k == key; });
}

bool Scheduler::hasTimer(const Node* target, const std::string& key) const {
    for (const auto* list : {&timers_, &addedTimers_})
        for (const Timer& t : *list)
            if (t.target == target && t.key == key) return true;
    return false;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto* list : {&timers_, &addedTimers_})
        n += size_t(std::count_if(list->begin(), list->end(), [](const Timer& t) { return t.target; }));
    return n;
}

void Scheduler::addUpdate(Node* target) {
    if (!target) return;
    // Cancelled entries have a null target and don't match, so a node that removes and re-adds its
    // update gets a fresh entry.
    for (const UpdateEntry& e : updates_)
        if (e.target == target) return;
    updates_.push_back({target, phase_});
}

void Scheduler::removeUpdate(Node* target) {
    cancel([target](Node* n, const std::string* key) { return n == target && !key; });
}

void Scheduler::removeAllFor(Node* target) {
    cancel([target](Node* n, const std::string*) { return n == target; });
}

// Marks matching timers (with their key) and updates (key null) cancelled; entries are only
// erased when no frame is walking the lists.
template <class Match>
void Scheduler::cancel(Match match) {
    for (auto* list : {&timers_, &addedTimers_})
        for (Timer& t : *list)
            if (t.target && match(t.target, &t.key)) {
                t.target = nullptr;
                dirty_ = true;
            }
    for (UpdateEntry& e : updates_)
        if (e.target && match(e.target, nullptr)) {
            e.target = nullptr;
            dirty_ = true;
        }
    if (!updating_) sweep();
}

void Scheduler::addActionTarget(Node* target) {
    if (!target || target->actionSlot_ != kNoSlot) return;
    // The node remembers its index, which makes both the duplicate check and the removal constant
    // time.
    target->actionSlot_ = uint32_t(actionTargets_.size());
    actionTargets_.push_back(target);
}

void Scheduler::removeActionTarget(Node* target) {
    if (!target) return;
    const uint32_t slot = target->actionSlot_;
    target->actionSlot_ = kNoSlot;
    if (slot < actionTargets_.size() && actionTargets_[slot] == target) {
        actionTargets_[slot] = nullptr;  // compacted after the next frame, so tearing down a
        targetsDirty_ = true;            // big scene stays linear
    }
}

void Scheduler::sweep() {
    if (!addedTimers_.empty()) {
        // Merged before the erase, so a timer added and cancelled within one frame is dropped here
        // too.
        for (Timer& t : addedTimers_) timers_.push_back(std::move(t));
        addedTimers_.clear();
    }
    if (dirty_) {
        dirty_ = false;
        std::erase_if(timers_, [](const Timer& t) { return !t.target; });
        std::erase_if(updates_, [](const UpdateEntry& e) { return !e.target; });
    }
}

// Closes the gaps in order and rewrites the slots: [A, null, C] becomes [A, C], and C's slot goes
// from 2 to 1.
void Scheduler::sweepActionTargets() {
    if (!targetsDirty_) return;
    targetsDirty_ = false;
    size_t out = 0;
    for (Node* n : actionTargets_) {
        if (!n) continue;
        n->actionSlot_ = uint32_t(out);
        actionTargets_[out++] = n;
    }
    actionTargets_.resize(out);
}

}  // namespace eng
