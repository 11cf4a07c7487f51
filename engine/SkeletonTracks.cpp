/*
 * Keeps the playback clock of each track and turns it into pose writes. set() and add() fill a
 * track's current entry and queue, update() spends the elapsed time on delays and play-throughs,
 * moving the queue forward, and apply() converts each entry's time to a position in its animation.
 * A queue is non-empty only while there is a current entry; update() relies on this, as it never
 * looks at the queue of a track without one.
 */
#include "engine/SkeletonTracks.h"

#include <cmath>

namespace eng {
namespace {

// Track numbers are small by design; this bounds what a bad number can allocate.
constexpr int kMaxTracks = 16;

// An index outside the animation list counts as zero length, so such an entry ends as soon as its
// delay is over.
float durationOf(const SkeletonData& data, const TrackEntry& e) {
    if (e.animation < 0 || e.animation >= static_cast<int>(data.animations.size())) return 0;
    return data.animations[static_cast<size_t>(e.animation)].duration;
}

// Where the entry's current play-through ends: its end, or the end of the loop it is in.
float playThroughEnd(const TrackEntry& e, float duration) {
    // A one-shot already past its end finishes now, not in the past, so update() never gains time
    // from it.
    if (!e.loop) return std::max(e.time, duration);
    if (duration <= 0) return e.time;
    // Duration 2 at time 5 gives (2 + 1) * 2 = 6. Exactly on a boundary, at time 4, the loop just
    // begun is still played out to 6.
    return (std::floor(e.time / duration) + 1) * duration;
}

}  // namespace

// Growing the vector can move the tracks, so a pointer from an earlier call must not be kept
// across this one.
SkeletonTracks::Track* SkeletonTracks::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    if (index >= static_cast<int>(tracks_.size())) {
        if (!create) return nullptr;
        tracks_.resize(static_cast<size_t>(index) + 1);
    }
    return &tracks_[static_cast<size_t>(index)];
}

void SkeletonTracks::set(int index, int animation, bool loop) {
    Track* t = track(index, true);
    if (!t) return;
    t->queue.clear();
    t->current = TrackEntry{animation, loop, 0, 0};
}

void SkeletonTracks::add(int index, int animation, bool loop, float delay) {
    Track* t = track(index, true);
    if (!t) return;
    const TrackEntry e{animation, loop, std::max(0.0f, delay), 0};
    // A queued delay does not count down yet; update() only spends time on the current entry's
    // delay.
    if (t->current) t->queue.push_back(e);
    else t->current = e;
}

void SkeletonTracks::clear(int index) {
    if (Track* t = track(index, false)) *t = Track{};
}

void SkeletonTracks::clearAll() { tracks_.clear(); }

void SkeletonTracks::update(const SkeletonData& data, float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (Track& t : tracks_) {
        float left = dt;
        // With dt 0.5, a one-shot at 0.9 of 1.0 uses 0.1; a queued entry with delay 0.1 then waits
        // that out and plays 0.3.
        while (t.current && left > 0) {
            TrackEntry& e = *t.current;
            if (e.delay > 0) {
                const float wait = std::min(left, e.delay);
                e.delay -= wait;
                left -= wait;
                continue;
            }
            // With nothing to hand over to, time runs on past the end; apply() wraps or clamps it.
            if (t.queue.empty()) {
                e.time += left;
                break;
            }
            const float end = playThroughEnd(e, durationOf(data, e));
            if (e.time + left < end) {
                e.time += left;
                break;
            }
            // Must come before the next line, because e refers to the entry that is overwritten
            // there.
            left -= end - e.time;
            t.current = t.queue.front();
            t.queue.pop_front();
        }
    }
}

void SkeletonTracks::apply(const SkeletonData& data, SkeletonPose& pose) const {
    for (const Track& t : tracks_) {
        // A waiting entry writes nothing, so lower tracks show through, or the pose stays as it
        // was.
        if (!t.current || t.current->delay > 0) continue;
        const TrackEntry& e = *t.current;
        if (e.animation < 0 || e.animation >= static_cast<int>(data.animations.size())) continue;
        const AnimationData& anim = data.animations[static_cast<size_t>(e.animation)];
        float time = e.time;
        if (e.loop && anim.duration > 0) time = std::fmod(time, anim.duration);
        else time = std::min(time, anim.duration);
        applyAnimation(data, anim, time, pose);
    }
}

void SkeletonTracks::removeFinished(const SkeletonData& data) {
    for (Track& t : tracks_) {
        // Dropping the current entry here would leave its queue stranded.
        if (!t.current || !t.queue.empty()) continue;
        const TrackEntry& e = *t.current;
        if (!e.loop && e.delay <= 0 && e.time >= durationOf(data, e)) t.current.reset();
    }
}

const TrackEntry* SkeletonTracks::current(int index) const {
    if (index < 0 || index >= static_cast<int>(tracks_.size())) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(index)];
    return t.current ? &*t.current : nullptr;
}

size_t SkeletonTracks::queued(int index) const {
    if (index < 0 || index >= static_cast<int>(tracks_.size())) return 0;
    return tracks_[static_cast<size_t>(index)].queue.size();
}

}  // namespace eng
