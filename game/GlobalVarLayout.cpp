/*
 * Places and sizes nodes for windows of differing shape and writes padded numbers into labels.
 * Coordinates are written for a 1024 by 768 design; useVisibleSize() stores how far the real
 * window exceeds it, and pinned() and pin() turn that into shifts, so it has to run before any
 * layout is computed. The remaining helpers change anchors, centre children, build hit boxes and
 * stop a layer's activity.
 */
#include "game/GlobalVar.h"

#include <cstdio>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Random.h"

// Pads with zeros up to the asked width and never cuts: 42 in four digits gives "0042", 123 in two
// digits gives "123". A width outside 1 to 4 leaves the label's text as it was.
void GlobalVar::setLabelWithValue(eng::Label* label, int value, int digits) {
    if (!label) return;
    const char* fmt = nullptr;
    switch (digits) {
        case 1: fmt = "%d"; break;
        case 2: fmt = value > 9 ? "%d" : "0%d"; break;
        case 3: fmt = value <= 9 ? "00%d" : value <= 99 ? "0%d" : "%d"; break;
        case 4: fmt = value <= 9 ? "000%d" : value <= 99 ? "00%d" : value <= 999 ? "0%d" : "%d"; break;
        default: return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    label->setString(buf);
}

// 125 seconds gives 2 and 5, hence "02:05". Minutes do not roll over into hours: 3600 gives
// "60:00".
void GlobalVar::setLabelTimer(eng::Label* label, int seconds) {
    if (!label) return;
    int minutes = seconds / 60, rest = seconds % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, minutes > 9 ? (rest > 9 ? "%d:%d" : "%d:0%d") : (rest > 9 ? "0%d:%d" : "0%d:0%d"),
                  minutes, rest);
    label->setString(buf);
}

void GlobalVar::useVisibleSize(eng::Size visible) {
    winSize = visible;
    // Half the extra room on each axis: a 1366 by 768 window gives (171, 0).
    relativeSize = {(visible.width - 1024.0f) / 2.0f, (visible.height - 768.0f) / 2.0f};
}

// A follow of 0 keeps the design position, 0.5 moves by half the extra room and 1 by all of it.
// With 342 extra, x = 1000 and follow 1 give 1342, still 24 from the right edge.
eng::Vec2 GlobalVar::pinned(eng::Vec2 p, eng::Vec2 follow) {
    return {p.x + follow.x * 2 * relativeSize.x, p.y + follow.y * 2 * relativeSize.y};
}

void GlobalVar::pin(eng::Node* node, eng::Vec2 p, eng::Vec2 follow) {
    if (!node) return;
    node->setPosition(pinned(p, follow));
    node->setLayoutFollow(follow);
}

int GlobalVar::getRandom(int low, int high) { return eng::randomInt(low, high); }

// Moves the anchor and shifts the position to match, so the picture stays put. A 200 by 100 node
// going from (0.5, 0.5) to (0.5, 0) moves down 50. The shift uses the unscaled size, so it is
// exact for an unrotated node at scale 1.
void GlobalVar::setAnchor(eng::Node* node, float ax, float ay) {
    if (!node) return;
    eng::Vec2 old = node->getAnchorPoint();
    float dx = ax - old.x, dy = ay - old.y;
    node->setAnchorPoint({ax, ay});
    eng::Size size = node->getContentSize();
    node->setPosition(node->getPosition() + eng::Vec2(dx * size.width, dy * size.height));
}

namespace {

/// Adds the node to the parent at z and moves it by half the parent's size plus the offset.
eng::Node* addAtParentCentre(std::unique_ptr<eng::Node> node, eng::Node* parent, int z, eng::Vec2 offset) {
    // The node is taken by value, so on this early return it is destroyed, not handed back.
    if (!node || !parent) return nullptr;
    eng::Node* raw = parent->addChild(std::move(node), z);
    eng::Size size = parent->getContentSize();
    // The node's earlier position acts as an extra offset: (10, 0) in a 200 by 100 parent becomes
    // (110, 50).
    raw->setPosition(raw->getPosition() + eng::Vec2(size.width / 2, size.height / 2) + offset);
    return raw;
}

}  // namespace

eng::Node* GlobalVar::addChildFromParent(std::unique_ptr<eng::Node> node, eng::Node* parent) {
    return addAtParentCentre(std::move(node), parent, 0, {0, 0});
}

eng::Node* GlobalVar::addChildFromParent(std::unique_ptr<eng::Node> node, eng::Node* parent, int z) {
    eng::Node* raw = addAtParentCentre(std::move(node), parent, 0, {0, 0});
    if (raw) raw->setLocalZOrder(z);
    return raw;
}

eng::Node* GlobalVar::addChildFromParent(std::unique_ptr<eng::Node> node, eng::Node* parent, float dx, float dy) {
    // The default z-order: the node keeps its own.
    return addAtParentCentre(std::move(node), parent, eng::kKeepZ, {dx, dy});
}

eng::Rect GlobalVar::cloneBoundingBoxWithScale(const eng::Node* node, float scale) {
    return cloneBoundingBoxWithScale(node, scale, scale, 0, 0);
}

// The box is centred on the node's position, whatever its anchor or own scale. A 100 by 40 node at
// (200, 300) with both scales 0.5 gives x 175, y 290, width 50, height 20.
eng::Rect GlobalVar::cloneBoundingBoxWithScale(const eng::Node* node, float scaleX, float scaleY, float offsetX,
                                               float offsetY) {
    if (!node) return {};
    eng::Size size = node->getContentSize();
    eng::Vec2 p = node->getPosition();
    float w = size.width * scaleX, h = size.height * scaleY;
    return {p.x + offsetX - w / 2, p.y + offsetY - h / 2, w, h};
}

// Reaches the layer and its direct children only; deeper nodes keep their timers and actions.
// Nothing is removed.
void GlobalVar::layerCleanup(eng::Node* layer) {
    if (!layer) return;
    layer->unscheduleAll();
    layer->stopAllActions();
    for (const auto& child : layer->getChildren()) {
        child->unscheduleAll();
        child->stopAllActions();
    }
}
