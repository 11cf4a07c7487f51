#pragma once
// The scene-graph node: a transform, colour and opacity that cascade to children, z-ordered
// children it owns, and the actions, timers and input listeners that live and die with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/Geometry.h"
#include "engine/Transform.h"

namespace eng {

class Action;
class TouchListener;
class KeyListener;
struct DrawList;

using ScheduleCallback = std::function<void(float dt)>;
inline constexpr unsigned kRepeatForever = 0xffffffffu;
/// addChild's default z: keep the child's own local z-order.
inline constexpr int kKeepZ = -2147483647 - 1;

class Node {
public:
    static std::unique_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- tree ----
    /// Takes ownership and returns the raw pointer; entering a running parent enters the child.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = kKeepZ, int tag = -1) {
        T* raw = child.get();
        insertChild(std::unique_ptr<Node>(std::move(child)), z, tag, nullptr);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z, const std::string& name) {
        T* raw = child.get();
        insertChild(std::unique_ptr<Node>(std::move(child)), z, -1, &name);
        return raw;
    }
    /// Leaves the tree; with cleanup its actions and timers (and its subtree's) are cancelled.
    /// Destruction is deferred while a frame phase or an input dispatch is running.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    /// Takes the node out of its parent without cleanup and hands over ownership (re-parenting).
    std::unique_ptr<Node> detach();

    Node* getParent() const { return parent_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    /// Children in draw order (z, then order of arrival).
    const std::vector<std::unique_ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);

    // ---- geometry (design units, y up) ----
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Uniform scale; reads back scaleX.
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    /// Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // ---- following the window (see engine/Relayout.h) ----
    /// When the visible design area changes size (the window is resized) the node moves by
    /// `follow` times the change: (0, 0) keeps its place against the bottom-left corner,
    /// (0.5, 0.5) against the middle, (1, 1) against the top-right. Unset, it follows as the
    /// frame it is in tells its children to.
    void setLayoutFollow(Vec2 follow) {
        follow_ = follow;
        hasFollow_ = true;
    }
    bool hasLayoutFollow() const { return hasFollow_; }
    Vec2 getLayoutFollow() const { return follow_; }
    /// For a node whose children are placed in window space (a full-window layer, a menu): how
    /// its children follow unless they say otherwise. Unset, as this node's own frame says.
    void setChildLayoutFollow(Vec2 follow) {
        childFollow_ = follow;
        hasChildFollow_ = true;
    }
    bool hasChildLayoutFollow() const { return hasChildFollow_; }
    Vec2 getChildLayoutFollow() const { return childFollow_; }
    /// True for nodes whose children are placed in window space whatever their size (menus,
    /// clipping nodes, scenes); a node that covers the whole window is such a frame anyway.
    virtual bool placesChildrenInWindow() const { return false; }
    /// The children of this frame move by `d` (a clipping node moves its stencil with them).
    virtual void onChildrenFollowed(Vec2 d) { (void)d; }
    /// Moves the node by `d`, and with it the places its running and pending actions aim at,
    /// so a move under way still ends where it was going, relative to the new layout.
    void shiftWithActions(Vec2 d);
    /// Called with the new visible size after the node has followed it (a picture that must
    /// cover the window scales itself here); null removes it.
    void setRelayoutHook(std::function<void(Size visible)> hook) { relayoutHook_ = std::move(hook); }
    const std::function<void(Size)>& relayoutHook() const { return relayoutHook_; }

    /// Maps this node's content space into its parent's space.
    Transform getNodeToParentTransform() const;
    /// Maps this node's content space into the scene's (design) space.
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// The axis-aligned box of the transformed content rect, in the parent's space.
    Rect getBoundingBox() const;
    Rect boundingBox() const { return getBoundingBox(); }
    /// The same box in scene (design) space.
    Rect getWorldBoundingBox() const;

    // ---- look ----
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    /// Own opacity times the cascading ancestors' (0-255).
    uint8_t getDisplayedOpacity() const;
    /// Own colour modulated by the cascading ancestors' colours.
    Color3B getDisplayedColor() const;

    /// Appends this node's own drawing; `toWindow` maps content space to window pixels.
    /// Children are drawn by the renderer, not here.
    virtual void draw(DrawList& out, const Transform& toWindow) const;
    /// A rectangle in content space that clips the children, if any (ClippingNode).
    virtual const Rect* clipRect() const { return nullptr; }
    /// A cached layer's subtree is drawn as one picture that a backend may keep from frame to
    /// frame and draws again only when something in it draws differently (a node moved,
    /// hidden, faded or given another frame, the window resized). For parts of a scene that
    /// stand still; the picture costs window-sized memory while the layer is on screen.
    void setCachedLayer(bool on);
    bool isCachedLayer() const { return layerId_ != 0; }
    uint64_t cachedLayerId() const { return layerId_; }

    // ---- life cycle ----
    /// Hooks for subclasses: called after the node joins / before it leaves a running scene.
    /// Overrides need not call the base.
    virtual void onEnter() {}
    virtual void onExit() {}
    bool isRunning() const { return running_; }
    /// Cancels the actions and timers of this node and its subtree.
    void cleanup();

    // ---- actions ----
    /// Starts the action on this node; it advances from the next frame while the node runs.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Actions started and not yet finished or stopped.
    size_t getNumberOfRunningActions() const;

    // ---- scheduler ----
    /// Calls `cb` every `interval` seconds (0: every frame), `repeat` more times after the first
    /// (kRepeatForever), first after `delay` (or after `interval` when delay is 0). A key already
    /// scheduled on this node is replaced.
    void schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(ScheduleCallback cb, float interval, const std::string& key);
    void scheduleOnce(ScheduleCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Cancels every timer and the per-frame update of this node.
    void unscheduleAll();
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    /// Suspends this node's actions, timers, update and input listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- input ----
    /// Listeners owned by the node; they receive input while the node runs and is not paused.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
    KeyListener* addKeyListener(std::unique_ptr<KeyListener> listener);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    const std::vector<std::unique_ptr<TouchListener>>& touchListeners() const { return touchListeners_; }
    const std::vector<std::unique_ptr<KeyListener>>& keyListeners() const { return keyListeners_; }

    // ---- engine internals (scheduler, director) ----
    /// Steps the actions that were running when the phase began; returns false once none remain.
    bool stepActions(float dt, uint64_t phase);
    uint64_t arrivalOrder() const { return arrival_; }
    /// Joins / leaves a running scene: sets the running flag, calls the hooks, recurses.
    void enterTree();
    void exitTree();

private:
    friend class Scheduler;
    void insertChild(std::unique_ptr<Node> child, int z, int tag, const std::string* name);
    std::unique_ptr<Node> takeChild(Node* child);
    void sortChildren();
    void purgeStoppedActions();
    template <class Match>
    void stopMatching(Match match, bool firstOnly);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<std::unique_ptr<TouchListener>> touchListeners_;
    std::vector<std::unique_ptr<KeyListener>> keyListeners_;
    std::string name_;
    std::function<void(Size)> relayoutHook_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 follow_, childFollow_;
    int z_ = 0;
    int tag_ = -1;
    uint64_t arrival_ = 0;
    uint64_t layerId_ = 0;  // 0: not a cached layer
    uint32_t actionSlot_ = 0xffffffffu;  // index in the scheduler's list of nodes with actions
    Color3B color_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool actionsRegistered_ = false;
    bool steppingActions_ = false;
    bool hasFollow_ = false;
    bool hasChildFollow_ = false;
};

/// While one is alive, nodes removed from the tree are kept until the outermost guard ends.
/// Every frame phase and input dispatch holds one, so callbacks may remove any node safely.
class TraversalGuard {
public:
    TraversalGuard();
    ~TraversalGuard();
    TraversalGuard(const TraversalGuard&) = delete;
    TraversalGuard& operator=(const TraversalGuard&) = delete;
    static bool active();
};

}  // namespace eng
