/*
 * Joins shared, read-only skeleton data to a pose and a set of tracks that belong to one node.
 * create() goes through a cache keyed by file text; the constructor then takes the setup pose and
 * sizes the node to the skeleton's box. Each update() advances the tracks, keys the pose and only
 * then drops finished entries, while draw() and getBoundingBox() just read the pose. Both shift
 * skeleton space to content space by the box's lower corner. An empty node has a null data_, so
 * methods that use it test it first, two of them through animationIndex().
 */
#include "engine/SkeletonNode.h"

#include <algorithm>
#include <map>

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Texture.h"

namespace eng {
namespace {

// Sixteen pawns share four skeletons: parse each once. The key holds the files' text, so a file
// rewritten under the same name (tests, tools) is parsed again.
std::shared_ptr<const SkeletonData> cachedSkeleton(const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale) {
    // Entries own their data and are not evicted, so a skeleton stays in memory after its last
    // node is gone.
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    const auto jsonText = readFile(fullPath(jsonFile));
    const auto atlasText = readFile(fullPath(atlasFile));
    std::string key;
    // If either file cannot be read, the key stays empty: the load is still tried, but its result
    // is not cached.
    if (jsonText && atlasText) {
        key = fullPath(jsonFile) + '\n' + fullPath(atlasFile) + '\n' + std::to_string(scale) + '\n' +
              *jsonText + '\n' + *atlasText;
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto data = loadSkeletonData(jsonFile, atlasFile, scale);
    if (!data) return nullptr;
    auto shared = std::make_shared<const SkeletonData>(std::move(*data));
    if (!key.empty()) cache[key] = shared;
    return shared;
}

uint8_t channel(float f, uint8_t tint) {
    const float v = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(tint);
    return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

std::unique_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale) {
    auto node = std::make_unique<SkeletonNode>(cachedSkeleton(jsonFile, atlasFile, scale));
    node->file_ = jsonFile;
    return node;
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    setAnchorPoint({0.5f, 0.5f});
    if (!data_) return;
    pose_ = setupPose(*data_);
    setContentSize(data_->box.size);
}

// A result of 0 or more implies that data_ is set, which is why setAnimation() and addAnimation()
// dereference it without a test.
int SkeletonNode::animationIndex(const std::string& name) const {
    if (!data_) return -1;
    const int index = data_->findAnimation(name);
    if (index < 0) log("skeleton: '%s' has no animation '%s'", file_.c_str(), name.c_str());
    return index;
}

void SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    const int index = animationIndex(name);
    if (index < 0) return;
    tracks_.set(track, index, loop);
    // Keys the pose at once, so a draw before the next update() already shows the new animation's
    // first frame.
    tracks_.apply(*data_, pose_);
}

void SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const int index = animationIndex(name);
    if (index < 0) return;
    tracks_.add(track, index, loop, delay);
    tracks_.apply(*data_, pose_);
}

void SkeletonNode::clearTracks() { tracks_.clearAll(); }
void SkeletonNode::clearTrack(int track) { tracks_.clear(track); }

// The tracks keep running, so the next update() writes their keyed properties over these setup
// values.
void SkeletonNode::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
    // The eng:: prefix is required: inside the class the bare name finds this member, which takes
    // no arguments.
    if (data_) eng::setBonesToSetupPose(*data_, pose_);
}

void SkeletonNode::setSlotsToSetupPose() {
    if (data_) eng::setSlotsToSetupPose(*data_, pose_);
}

Rect SkeletonNode::getBoundingBox() const {
    if (!data_) return Rect(getPositionX(), getPositionY(), 0, 0);
    const Rect r = poseBounds(*data_, pose_);
    // With a box whose lower corner is (-50, -10), the skeleton point (-50, -10) lands on content
    // (0, 0).
    const Transform toContent = Transform::translation(-data_->box.minX(), -data_->box.minY());
    return (getNodeToParentTransform() * toContent).applyToRect(r);
}

void SkeletonNode::update(float dt) {
    if (!data_) return;
    tracks_.update(*data_, dt);
    tracks_.apply(*data_, pose_);
    tracks_.removeFinished(*data_);
}

void SkeletonNode::onEnter() { scheduleUpdate(); }

void SkeletonNode::draw(DrawList& out, const Transform& toWindow) const {
    if (!data_) return;
    const auto texture = TextureCache::shared().get(data_->atlas.texture);
    if (!texture) return;
    const Color3B tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const Transform toContent = toWindow * Transform::translation(-data_->box.minX(), -data_->box.minY());
    const float texW = static_cast<float>(data_->atlas.width);
    const float texH = static_cast<float>(data_->atlas.height);
    for (const PoseQuad& q : poseQuads(*data_, pose_)) {
        const Color4B color{channel(q.color.r, tint.r), channel(q.color.g, tint.g),
                            channel(q.color.b, tint.b), channel(q.color.a, opacity)};
        // Tests the rounded alpha, so a nearly transparent quad is skipped too: 0.001 * 255 + 0.5
        // truncates to 0.
        if (color.a == 0) continue;
        const AtlasRegion& r = data_->atlas.regions[static_cast<size_t>(q.region)];
        // Divides by the size the atlas states, the same units as its regions: x = 64 in a width
        // of 256 gives u = 0.25.
        const QuadUV uv{static_cast<float>(r.x) / texW, static_cast<float>(r.y) / texH,
                        static_cast<float>(r.x + r.width) / texW,
                        static_cast<float>(r.y + r.height) / texH};
        appendQuad(out, toContent * q.toSkeleton, q.local, texture->id, uv, color);
    }
}

}  // namespace eng
