/*
 * Keeps the scene tree: ownership and draw order of children, transforms, inherited colour and
 * opacity, and the entering and leaving of a running scene, along with each node's actions and
 * listeners. Callbacks may change the tree while it is being walked, so removed nodes and
 * listeners go to shared pending lists, and walks use copied child lists. A global depth counter,
 * raised and lowered by TraversalGuard, decides when those lists are emptied. Timers and action
 * stepping belong to the Director's Scheduler; nodes register with it and deregister when they
 * have nothing left to run or are destroyed.
 */
#include "engine/Node.h"
#include <algorithm>
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace eng {

namespace {

// Number of TraversalGuards alive. It is a plain integer without locking, so tree changes must all
// come from one thread.
int g_traversalDepth = 0;
// Last arrival number handed out, shared by all nodes; a higher number means added or reordered
// later.
uint64_t g_arrival = 0;

// Removed nodes and listeners wait here until the outermost traversal ends.
std::vector<std::unique_ptr<Node>>& pendingNodes() {
    static std::vector<std::unique_ptr<Node>> v;
    return v;
}
std::vector<std::unique_ptr<TouchListener>>& pendingTouchListeners() {
    static std::vector<std::unique_ptr<TouchListener>> v;
    return v;
}
std::vector<std::unique_ptr<KeyListener>>& pendingKeyListeners() {
    static std::vector<std::unique_ptr<KeyListener>> v;
    return v;
}

void flushPending() {
    // Destructors may remove more nodes; loop until nothing is left.
    while (!pendingNodes().empty() || !pendingTouchListeners().empty() ||
           !pendingKeyListeners().empty()) {
        // The lists are moved into locals, which are destroyed at the end of each pass. A
        // destructor that removes another node therefore appends to the shared list, not to the
        // one being destroyed, and the loop condition picks it up.
        auto nodes = std::move(pendingNodes());
        auto touches = std::move(pendingTouchListeners());
        auto keys = std::move(pendingKeyListeners());
        pendingNodes().clear();
        pendingTouchListeners().clear();
        pendingKeyListeners().clear();
    }
}

// Null when there is no Director. Callers must check, which lets nodes be built and destroyed
// before or after the Director exists.
Scheduler* scheduler() {
    Director* d = Director::instance();
    return d ? &d->getScheduler() : nullptr;
}

// Copies the raw pointers so that hooks may add or remove entries during a walk. The copy does not
// keep anything alive: callers hold a TraversalGuard, and recheck the parent before using an
// entry.
template <class T>
std::vector<T*> snapshot(const std::vector<std::unique_ptr<T>>& v) {
    std::vector<T*> out;
    out.reserve(v.size());
    for (const auto& p : v) out.push_back(p.get());
    return out;
}

}  // namespace

TraversalGuard::TraversalGuard() { ++g_traversalDepth; }

TraversalGuard::~TraversalGuard() {
    // Only the outermost guard goes on. With guards nested three deep, the first two to end just
    // lower the count to 2 and 1; the third brings it to 0 and flushes. The pending scene is
    // applied last, when no traversal is under way.
    if (--g_traversalDepth > 0) return;
    flushPending();
    if (Director* d = Director::instance()) d->applyPendingScene();
}

bool TraversalGuard::active() { return g_traversalDepth > 0; }

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Drops the scheduler's pointers to this node, which would dangle otherwise. Children are
    // destroyed after this body and do the same for themselves.
    if (Scheduler* s = scheduler()) {
        s->removeAllFor(this);
        if (actionsRegistered_) s->removeActionTarget(this);
    }
}

// ---- tree ----

void Node::insertChild(std::unique_ptr<Node> child, int z, int tag, const std::string* name) {
    if (!child) {
        log("node: addChild with no node");
        return;
    }
    if (child.get() == this || child->parent_) {
        log("node: addChild of a node that already has a parent");
        child.release();  // still owned by its real parent
        return;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    // The z-order must be final before the search below, which places the child by it.
    if (z != kKeepZ) raw->z_ = z;
    if (tag != -1) raw->tag_ = tag;
    if (name) raw->name_ = *name;
    // The newest number agrees with upper_bound, which puts the child after its equals: with z
    // values 0, 0, 5 a new child of z 0 goes to index 2. A later sortChildren thus keeps the same
    // order.
    raw->arrival_ = ++g_arrival;
    auto at = std::upper_bound(children_.begin(), children_.end(), raw->z_,
                               [](int zz, const std::unique_ptr<Node>& c) { return zz < c->z_; });
    children_.insert(at, std::move(child));
    // Entering comes last, so onEnter already sees the parent, the tag, the name and the siblings.
    if (running_) raw->enterTree();
}

// Only moves ownership and clears the parent link; exit hooks and cleanup are up to the caller.
// Null when the node is not a child here.
std::unique_ptr<Node> Node::takeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    TraversalGuard guard;  // exit hooks may remove further nodes
    if (child->running_) child->exitTree();
    if (cleanupChild) child->cleanup();
    // Null when an exit hook has already removed the child. In that case the guard above kept it
    // alive in the pending list, so the cleanup call was still valid.
    if (auto owned = takeChild(child)) pendingNodes().push_back(std::move(owned));
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    TraversalGuard guard;
    // An exit hook may remove siblings that are still in the copy; removeChild skips them because
    // their parent is no longer this node.
    for (Node* c : snapshot(children_)) removeChild(c, cleanupChildren);
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    TraversalGuard guard;
    if (running_) exitTree();
    // The parent is read again because onExit may have taken the node out already.
    return parent_ ? parent_->takeChild(this) : nullptr;
}

// Searches direct children only, in draw order: among equal tags the lowest z wins, then the
// earliest arrival.
Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::setCachedLayer(bool on) {
    // Ids are never reused, so a new layer never shows a picture another one left behind.
    static uint64_t lastLayerId = 0;
    // Switching on twice keeps the id; switching off and on again gives a new one.
    if (on && layerId_ == 0) layerId_ = ++lastLayerId;
    if (!on) layerId_ = 0;
}

void Node::setLocalZOrder(int z) {
    z_ = z;
    arrival_ = ++g_arrival;  // a reordered node goes last among its equals
    if (parent_) parent_->sortChildren();
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const std::unique_ptr<Node>& l, const std::unique_ptr<Node>& r) {
                         return l->z_ != r->z_ ? l->z_ < r->z_ : l->arrival_ < r->arrival_;
                     });
}

// ---- geometry ----

Transform Node::getNodeToParentTransform() const {
    // The matrices apply right to left: anchor shift, scale, rotation, position. For size 100x50,
    // anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (0, 0) goes to (-50, -25),
    // then (-100, -50), then (100, 50).
    const Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Transform t = Transform::translation(position_.x, position_.y);
    if (rotation_ != 0) t = t * Transform::rotation(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Transform::scaling(scaleX_, scaleY_);
    return t * Transform::translation(-ap.x, -ap.y);
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Transform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- look ----

namespace {
// Multiplies two 0-255 values as fractions of 255. 255 leaves the other value unchanged, and 128
// with 128 gives (16384 + 127) / 255 = 64.
uint8_t modulate(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }
}  // namespace

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    // The walk ends at the first ancestor that does not cascade, so ancestors above it have no
    // effect either, even if they cascade themselves.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = modulate(o, p->opacity_);
    return uint8_t(o);
}

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_)
        c = {modulate(c.r, p->color_.r), modulate(c.g, p->color_.g), modulate(c.b, p->color_.b)};
    return c;
}

void Node::draw(DrawList&, const Transform&) const {}

// ---- life cycle ----

void Node::enterTree() {
    if (running_) return;
    TraversalGuard guard;
    // Set before the children enter, so a child added by a hook meanwhile is entered by
    // insertChild. Children get onEnter before their parent does.
    running_ = true;
    for (Node* c : snapshot(children_))
        if (c->parent_ == this) c->enterTree();
    onEnter();
}

void Node::exitTree() {
    if (!running_) return;
    TraversalGuard guard;
    // The reverse of entering: the parent's hook runs first, while isRunning() is still true and
    // the children are still running.
    onExit();
    running_ = false;
    for (Node* c : snapshot(children_))
        if (c->parent_ == this) c->exitTree();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// ---- actions ----

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) {
        log("node: runAction with no action");
        return nullptr;
    }
    Scheduler* s = scheduler();
    Action* raw = action.get();
    // stepActions skips actions whose born phase is not below its own. One started in phase 7 is
    // passed over by a step for phase 7 and first advances in phase 8.
    raw->setBornPhase(s ? s->phase() : 0);
    raw->startWithTarget(this);
    actions_.push_back(std::move(action));
    if (!actionsRegistered_ && s) {
        s->addActionTarget(this);
        actionsRegistered_ = true;
    }
    return raw;
}

bool Node::stepActions(float dt, uint64_t phase) {
    // A paused or stopped node keeps its actions without advancing them, and still reports that it
    // has some.
    if (!running_ || paused_) return !actions_.empty();
    // While this is set, purgeStoppedActions does nothing. An action stopped from within a step is
    // only marked, so the running action is not destroyed and the indexes do not shift.
    steppingActions_ = true;
    const size_t n = actions_.size();  // actions started meanwhile wait for the next frame
    for (size_t i = 0; i < n && i < actions_.size(); ++i) {
        Action* a = actions_[i].get();
        if (a->isStopped() || a->bornPhase() >= phase) continue;
        a->step(dt);
        if (a->isDone() && !a->isStopped()) {
            // Marked before stop(), so a stop request made from inside stop() does not stop the
            // same action again.
            a->markStopped();
            a->stop();
        }
    }
    steppingActions_ = false;
    purgeStoppedActions();
    return !actions_.empty();
}

void Node::purgeStoppedActions() {
    if (steppingActions_) return;
    std::erase_if(actions_, [](const std::unique_ptr<Action>& a) { return a->isStopped(); });
    // Clearing the flag lets the next runAction register the node again.
    if (actions_.empty() && actionsRegistered_) {
        if (Scheduler* s = scheduler()) s->removeActionTarget(this);
        actionsRegistered_ = false;
    }
}

template <class Match>
void Node::stopMatching(Match match, bool firstOnly) {
    // Actions are stored in starting order, so firstOnly stops the oldest match still running.
    for (auto& a : actions_) {
        if (a->isStopped() || !match(*a)) continue;
        a->markStopped();
        a->stop();
        if (firstOnly) break;
    }
    purgeStoppedActions();
}

void Node::stopAllActions() {
    stopMatching([](const Action&) { return true; }, false);
}

void Node::stopAction(Action* action) {
    stopMatching([action](const Action& a) { return &a == action; }, true);
}

void Node::stopActionByTag(int tag) {
    stopMatching([tag](const Action& a) { return a.getTag() == tag; }, true);
}

void Node::stopAllActionsByTag(int tag) {
    stopMatching([tag](const Action& a) { return a.getTag() == tag; }, false);
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : actions_)
        if (!a->isStopped() && a->getTag() == tag) return a.get();
    return nullptr;
}

void Node::shiftWithActions(Vec2 d) {
    position_ += d;
    for (const auto& a : actions_)
        if (!a->isStopped()) a->shiftPositions(d);
}

size_t Node::getNumberOfRunningActions() const {
    return size_t(std::count_if(actions_.begin(), actions_.end(),
                                [](const std::unique_ptr<Action>& a) { return !a->isStopped(); }));
}

// ---- scheduler ----

void Node::schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (Scheduler* s = scheduler()) s->addTimer(this, std::move(cb), interval, repeat, delay, key);
}

void Node::schedule(ScheduleCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, kRepeatForever, 0, key);
}

void Node::scheduleOnce(ScheduleCallback cb, float delay, const std::string& key) {
    // The repeat count excludes the first call, so 0 means exactly one.
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->removeTimer(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s && s->hasTimer(this, key);
}

void Node::unscheduleAll() {
    if (Scheduler* s = scheduler()) s->removeAllFor(this);
}

void Node::scheduleUpdate() {
    if (Scheduler* s = scheduler()) s->addUpdate(this);
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = scheduler()) s->removeUpdate(this);
}

void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

// ---- input ----

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
    if (!listener) return nullptr;
    listener->setOwner(this);
    touchListeners_.push_back(std::move(listener));
    return touchListeners_.back().get();
}

KeyListener* Node::addKeyListener(std::unique_ptr<KeyListener> listener) {
    if (!listener) return nullptr;
    listener->setOwner(this);
    keyListeners_.push_back(std::move(listener));
    return keyListeners_.back().get();
}

namespace {
// A dispatch may hold the listener; it dies when the outermost traversal ends.
template <class L>
void retire(std::vector<std::unique_ptr<L>>& list, L* which, std::vector<std::unique_ptr<L>>& pending) {
    auto it = std::find_if(list.begin(), list.end(),
                           [which](const std::unique_ptr<L>& l) { return l.get() == which; });
    if (it == list.end()) return;
    (*it)->setOwner(nullptr);
    (*it)->setEnabled(false);
    // Outside any traversal this guard is the outermost one. It ends after the erase below and
    // destroys the listener then, rather than leaving it until some later guard.
    TraversalGuard guard;
    pending.push_back(std::move(*it));
    list.erase(it);
}
}  // namespace

void Node::removeTouchListener(TouchListener* listener) {
    retire(touchListeners_, listener, pendingTouchListeners());
}

void Node::removeKeyListener(KeyListener* listener) {
    retire(keyListeners_, listener, pendingKeyListeners());
}

}  // namespace eng
