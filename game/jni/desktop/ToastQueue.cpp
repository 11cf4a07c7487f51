/*
 * Lays toasts end to end in time under a lock, drops expired ones when the queue is read, and
 * keeps a replaceable clock.
 */
#include <algorithm>

#include "engine/Director.h"
#include "game/jni/desktop/DesktopServices.h"

namespace desktop {
namespace {
std::mutex gClockMutex;
std::function<double()> gClock;
ToastQueue gQueue;
}  // namespace

void ToastQueue::push(std::string text, double duration, double now) {
    std::lock_guard lock(mutex_);
    // With the last toast ending at 12, a push at 10 starts at 12 and one at 15 starts at 15.
    const double start = toasts_.empty() ? now : std::max(now, toasts_.back().endsAt());
    toasts_.push_back(Toast{std::move(text), start, duration});
}

std::vector<Toast> ToastQueue::pendingToasts(double now) {
    std::lock_guard lock(mutex_);
    while (!toasts_.empty() && toasts_.front().endsAt() <= now) toasts_.pop_front();
    return {toasts_.begin(), toasts_.end()};
}

void ToastQueue::clear() {
    std::lock_guard lock(mutex_);
    toasts_.clear();
}

ToastQueue& toastQueue() { return gQueue; }

void setToastClock(std::function<double()> clock) {
    std::lock_guard lock(gClockMutex);
    gClock = std::move(clock);
}

double toastClockNow() {
    std::function<double()> clock;
    {
        std::lock_guard lock(gClockMutex);
        // Copied under the lock but called outside it, so a clock that calls setToastClock cannot
        // deadlock.
        clock = gClock;
    }
    return clock ? clock() : eng::Director::get().getTotalTime();
}

}  // namespace desktop
