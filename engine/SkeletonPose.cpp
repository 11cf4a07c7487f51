/*
 * Turns an animation and a time into a pose, and a pose into something to draw. applyAnimation()
 * samples the timelines into local bone values and slot states; boneTransforms() chains the bones
 * down their parents, poseQuads() hangs each slot's attachment on its bone, and poseBounds() boxes
 * those quads. Nothing is remembered between calls: the caller's pose carries all the state. Its
 * vectors must match the data's sizes, which the two setup functions see to; applyAnimation()
 * leaves a mismatched pose alone and poseQuads() returns no quads for it.
 */
#include "engine/SkeletonPose.h"

#include <algorithm>

namespace eng {
namespace {

// Fraction of the way from key i to key i+1 at `time`, shaped by key i's curve.
template <class Key>
float segmentFraction(const Key& from, const Key& to, float time) {
    // A stepped key holds its value until the next one. The second test keeps two keys at the same
    // time from dividing by zero.
    if (from.curve == SkeletonCurve::Stepped || to.time <= from.time) return 0;
    const float f = std::clamp((time - from.time) / (to.time - from.time), 0.0f, 1.0f);
    // Keys at 1 s and 3 s sampled at 1.5 s give f = 0.25; the smooth curve eases that to 0.0625 *
    // 2.5 = 0.156.
    return from.curve == SkeletonCurve::Smooth ? f * f * (3 - 2 * f) : f;
}

// Index of the last key at or before `time` (0 before the first key).
template <class Key>
size_t keyAt(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. Finds the first key after `time` and steps back one, so of
    // several keys at the same time the last wins: times 0, 1, 1, 2 at time 1 give index 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// Needs at least one key; applyAnimation() tests for that before calling.
float sampleFloat(const std::vector<FloatKey>& keys, float time) {
    const size_t i = keyAt(keys, time);
    // Outside the keyed range the nearest key's value holds. Only a time before the first key can
    // be less than keys[i].time, as keyAt() returns 0 there.
    if (i + 1 >= keys.size() || time < keys[i].time) return keys[i].value;
    return lerp(keys[i].value, keys[i + 1].value, segmentFraction(keys[i], keys[i + 1], time));
}

Vec2 samplePair(const std::vector<PairKey>& keys, float time) {
    const size_t i = keyAt(keys, time);
    if (i + 1 >= keys.size() || time < keys[i].time) return {keys[i].x, keys[i].y};
    const float f = segmentFraction(keys[i], keys[i + 1], time);
    return {lerp(keys[i].x, keys[i + 1].x, f), lerp(keys[i].y, keys[i + 1].y, f)};
}

SkeletonColor sampleColor(const std::vector<ColorKey>& keys, float time) {
    const size_t i = keyAt(keys, time);
    if (i + 1 >= keys.size() || time < keys[i].time) return keys[i].color;
    const float f = segmentFraction(keys[i], keys[i + 1], time);
    const SkeletonColor& a = keys[i].color;
    const SkeletonColor& b = keys[i + 1].color;
    return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

// Local transform: translate, then rotate (counter-clockwise), then scale.
Transform localTransform(float x, float y, float rotation, float sx, float sy) {
    // The skeleton's angles run counter-clockwise and Transform::rotation the other way, hence the
    // minus sign.
    return Transform::translation(x, y) * Transform::rotation(-rotation) * Transform::scaling(sx, sy);
}

}  // namespace

SkeletonPose setupPose(const SkeletonData& data) {
    SkeletonPose pose;
    setBonesToSetupPose(data, pose);
    setSlotsToSetupPose(data, pose);
    return pose;
}

void setBonesToSetupPose(const SkeletonData& data, SkeletonPose& pose) {
    // Resizing lets an empty pose, or one from another skeleton, be passed in, and makes the size
    // checks elsewhere succeed.
    pose.bones.resize(data.bones.size());
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const BoneData& b = data.bones[i];
        pose.bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
}

void setSlotsToSetupPose(const SkeletonData& data, SkeletonPose& pose) {
    pose.slots.resize(data.slots.size());
    for (size_t i = 0; i < data.slots.size(); ++i)
        pose.slots[i] = {data.slots[i].color, data.slots[i].attachment};
}

void applyAnimation(const SkeletonData& data, const AnimationData& animation, float time,
                    SkeletonPose& pose) {
    // The indices below are used on both the data and the pose, so their lengths have to agree.
    if (pose.bones.size() != data.bones.size() || pose.slots.size() != data.slots.size()) return;
    for (const BoneTimelines& t : animation.bones) {
        const BoneData& setup = data.bones[static_cast<size_t>(t.bone)];
        BonePose& bone = pose.bones[static_cast<size_t>(t.bone)];
        // Keys are relative to the setup pose, not to the current one, so applying every frame
        // does not accumulate. Setup rotation 30 with key 15 gives 45 each time; translation adds
        // likewise, while scale multiplies, so setup 2 with key 1.5 gives 3.
        if (!t.rotate.empty()) bone.rotation = setup.rotation + sampleFloat(t.rotate, time);
        if (!t.translate.empty()) {
            const Vec2 d = samplePair(t.translate, time);
            bone.x = setup.x + d.x;
            bone.y = setup.y + d.y;
        }
        if (!t.scale.empty()) {
            const Vec2 s = samplePair(t.scale, time);
            bone.scaleX = setup.scaleX * s.x;
            bone.scaleY = setup.scaleY * s.y;
        }
    }
    for (const SlotTimelines& t : animation.slots) {
        SlotPose& slot = pose.slots[static_cast<size_t>(t.slot)];
        // Unlike the bone keys, a colour key replaces the setup colour outright.
        if (!t.color.empty()) slot.color = sampleColor(t.color, time);
        // Attachments switch without blending. Before the first key keyAt() returns 0, so that
        // key's attachment already shows.
        if (!t.attachment.empty()) slot.attachment = t.attachment[keyAt(t.attachment, time)].attachment;
    }
}

std::vector<Transform> boneTransforms(const SkeletonData& data, const SkeletonPose& pose) {
    std::vector<Transform> world(data.bones.size());
    for (size_t i = 0; i < data.bones.size() && i < pose.bones.size(); ++i) {
        const BonePose& b = pose.bones[i];
        const Transform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = data.bones[i].parent;
        // The parent's entry must be finished by now, so the bone order matters. The child
        // inherits its parent's rotation and scale as well as its position.
        world[i] = parent >= 0 ? world[static_cast<size_t>(parent)] * local : local;
    }
    return world;
}

std::vector<PoseQuad> poseQuads(const SkeletonData& data, const SkeletonPose& pose) {
    std::vector<PoseQuad> quads;
    if (pose.slots.size() != data.slots.size()) return quads;
    const std::vector<Transform> bones = boneTransforms(data, pose);
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const SlotData& slot = data.slots[i];
        const SlotPose& state = pose.slots[i];
        // An index of -1 hides the slot, and one past the end is treated the same. The result can
        // therefore be shorter than the slot list, which is why each quad records its slot.
        if (state.attachment < 0 || state.attachment >= static_cast<int>(slot.attachments.size()))
            continue;
        const RegionAttachment& a = slot.attachments[static_cast<size_t>(state.attachment)];
        PoseQuad q;
        q.slot = static_cast<int>(i);
        q.region = a.region;
        q.toSkeleton = bones[static_cast<size_t>(slot.bone)] * localTransform(a.x, a.y, a.rotation, 1, 1);
        // Centring the rectangle makes the attachment's rotation turn it about its own middle: a
        // width of 40 spans -20 to 20.
        q.local = Rect(-a.width / 2, -a.height / 2, a.width, a.height);
        q.color = state.color;
        quads.push_back(q);
    }
    return quads;
}

// A slot with zero alpha still counts, since poseQuads() goes by the attachment index alone.
Rect poseBounds(const SkeletonData& data, const SkeletonPose& pose) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const PoseQuad& q : poseQuads(data, pose)) {
        const Rect r = q.toSkeleton.applyToRect(q.local);
        // The first quad seeds the box. Growing it from the zeros would pull in the origin: a quad
        // spanning 100 to 140 would give 0 to 140.
        if (!any) {
            x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
            any = true;
            continue;
        }
        x0 = std::min(x0, r.minX()), y0 = std::min(y0, r.minY());
        x1 = std::max(x1, r.maxX()), y1 = std::max(y1, r.maxY());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
