#pragma once
// A skeleton's pose as plain values, and the pure functions that key it from an animation
// and turn it into world transforms, quads and a bounding box. No node, no clock.
#include <vector>
#include "engine/SkeletonData.h"
#include "engine/Transform.h"

namespace eng {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotPose {
    SkeletonColor color;
    int attachment = -1;
};

struct SkeletonPose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
};

/// What one slot draws: the attachment's rectangle (centred on its own origin) and the transform
/// from that rectangle into skeleton space.
struct PoseQuad {
    int slot = 0;
    int region = 0;
    Transform toSkeleton;
    Rect local;
    SkeletonColor color;
};

SkeletonPose setupPose(const SkeletonData& data);
void setBonesToSetupPose(const SkeletonData& data, SkeletonPose& pose);
void setSlotsToSetupPose(const SkeletonData& data, SkeletonPose& pose);

/// Writes the properties the animation keys at `time` (seconds into it, clamped to its keys);
/// properties it does not key are left as they are.
void applyAnimation(const SkeletonData& data, const AnimationData& animation, float time,
                    SkeletonPose& pose);

/// Bone-to-skeleton transforms, one per bone (parents come before children).
std::vector<Transform> boneTransforms(const SkeletonData& data, const SkeletonPose& pose);
/// The visible attachments in draw order.
std::vector<PoseQuad> poseQuads(const SkeletonData& data, const SkeletonPose& pose);
/// Axis-aligned box of the visible attachments in skeleton space; zero-sized at the origin when
/// nothing is visible.
Rect poseBounds(const SkeletonData& data, const SkeletonPose& pose);

}  // namespace eng
