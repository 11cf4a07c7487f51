#pragma once
// A node that shows an animated skeleton. Its content rect is the skeleton's box, so with the
// default anchor (0.5, 0.5) the position is the middle of that box. Tracks advance in update(),
// which runs on the scheduler while the node runs, so pausing the node pauses its animation.
// A skeleton or atlas that fails to load leaves an empty node: it draws nothing and its box is
// zero-sized at its position.
#include <memory>
#include <string>
#include "engine/Node.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "engine/SkeletonTracks.h"

namespace eng {

class SkeletonNode : public Node {
public:
    /// Loads (or reuses) the skeleton at `scale`; never null, empty on failure (logged).
    static std::unique_ptr<SkeletonNode> create(const std::string& jsonFile,
                                                const std::string& atlasFile, float scale = 1);
    /// A node over already loaded data (null: empty).
    explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);

    bool isEmpty() const { return !data_; }
    const SkeletonData* skeletonData() const { return data_.get(); }
    const SkeletonPose& pose() const { return pose_; }

    /// Replaces the track's animation; an unknown name is logged and ignored. A one-shot
    /// leaves its track when it ends, its last frame kept, so the tracks below play on.
    void setAnimation(int track, const std::string& name, bool loop);
    /// Queues after the track's current animation, then waits `delay` seconds.
    void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    /// Stops the animations; the pose stays as it was last keyed.
    void clearTracks();
    void clearTrack(int track = 0);
    const TrackEntry* getCurrent(int track = 0) const { return tracks_.current(track); }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// Box of the current pose's visible attachments, in the parent's space (taps, captures).
    Rect getBoundingBox() const;
    Rect boundingBox() const { return getBoundingBox(); }

    void update(float dt) override;
    void draw(DrawList& out, const Transform& toWindow) const override;
    void onEnter() override;

private:
    int animationIndex(const std::string& name) const;
    std::shared_ptr<const SkeletonData> data_;
    std::string file_;  // the skeleton file, for log lines
    SkeletonPose pose_;
    SkeletonTracks tracks_;
};

}  // namespace eng
