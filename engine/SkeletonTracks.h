#pragma once
// Named animations playing on numbered tracks. Higher tracks are applied over lower ones, so a
// one-shot reaction on track 1 overrides what it keys of the loop on track 0.
#include <deque>
#include <optional>
#include <vector>
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"

namespace eng {

struct TrackEntry {
    int animation = -1;  // index into SkeletonData::animations
    bool loop = false;
    float delay = 0;     // seconds still to wait before it starts
    float time = 0;      // seconds played
};

class SkeletonTracks {
public:
    /// Replaces whatever plays or waits on the track; starts at once.
    void set(int track, int animation, bool loop);
    /// Queues after the track's current entry (after its current loop, for a looping one), then
    /// waits `delay` seconds; on an empty track it starts after `delay`.
    void add(int track, int animation, bool loop, float delay);
    void clear(int track);
    void clearAll();

    /// Advances every track; time left over when an entry ends goes to the next one.
    void update(const SkeletonData& data, float dt);
    /// Writes every started entry, lowest track first, into the pose.
    void apply(const SkeletonData& data, SkeletonPose& pose) const;
    /// Takes off the one-shot entries that have played to their end with nothing queued, so
    /// the tracks below key the pose again once a reaction is over. Call after apply(): the
    /// last frame is then already in the pose.
    void removeFinished(const SkeletonData& data);

    /// The entry playing or waiting on the track, or null.
    const TrackEntry* current(int track) const;
    /// Entries queued behind the current one.
    size_t queued(int track) const;

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
    };
    Track* track(int index, bool create);
    std::vector<Track> tracks_;
};

}  // namespace eng
