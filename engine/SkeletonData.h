#pragma once
// A skeleton as loaded from its JSON file: bones, slots, region attachments and keyed
// animations, with every name already resolved to an index and checked once.
//
// JSON layout (y up, degrees counter-clockwise, lengths in skeleton units):
//   "skeleton":    {"x", "y", "width", "height"}        the box the node's content size comes from
//   "bones":       [{"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}]   parents first
//   "slots":       [{"name", "bone", "attachment", "color"}]    back to front; color "rrggbbaa"
//   "attachments": {slot: {name: {"region", "x", "y", "rotation", "width", "height"}}}
//                  a rectangle centred at (x, y) of the slot's bone; "region" defaults to name
//   "animations":  {name: {"duration",
//                          "bones": {bone: {"rotate": [{"time", "value", "curve"}],
//                                           "translate" | "scale": [{"time", "x", "y", "curve"}]}},
//                          "slots": {slot: {"color": [{"time", "color", "curve"}],
//                                           "attachment": [{"time", "name"}]}}}}
// Rotate and translate keys are offsets from the setup pose, scale keys are factors of it.
// "curve" is how the value goes to the next key: "linear" (default), "stepped" or "smooth".
// An attachment key with name null or "" hides the slot.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Geometry.h"
#include "engine/SkeletonAtlas.h"

namespace eng {

enum class SkeletonCurve : uint8_t { Linear, Stepped, Smooth };

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const SkeletonColor&) const = default;
};

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct RegionAttachment {
    std::string name;
    int region = -1;  // index into the atlas's regions
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // setup attachment, index into attachments; -1 none
    SkeletonColor color;
    std::vector<RegionAttachment> attachments;

    int findAttachment(std::string_view attachmentName) const;
};

struct FloatKey {
    float time = 0, value = 0;
    SkeletonCurve curve = SkeletonCurve::Linear;
};
struct PairKey {
    float time = 0, x = 0, y = 0;
    SkeletonCurve curve = SkeletonCurve::Linear;
};
struct ColorKey {
    float time = 0;
    SkeletonColor color;
    SkeletonCurve curve = SkeletonCurve::Linear;
};
struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // -1 hides the slot
};

struct BoneTimelines {
    int bone = 0;
    std::vector<FloatKey> rotate;
    std::vector<PairKey> translate, scale;
};
struct SlotTimelines {
    int slot = 0;
    std::vector<ColorKey> color;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
};

struct SkeletonData {
    Rect box;  // skeleton space; the node's content rect
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;
    SkeletonAtlas atlas;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    /// Index into animations, or -1.
    int findAnimation(std::string_view name) const;
};

/// Parses and checks skeleton JSON against its atlas; every length is multiplied by `scale`.
/// On failure returns nullopt with a short reason (naming the bad element) in `error`.
std::optional<SkeletonData> parseSkeletonData(std::string_view json, SkeletonAtlas atlas, float scale,
                                              std::string& error);

/// Reads both files (resource names), parses them and logs one line naming the file that failed.
std::optional<SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale);

}  // namespace eng
