// The node tree: z-order, lookup, geometry, cascades, life cycle and safe removal.
#include <string>
#include <vector>
#include "tests/engine_core/CoreFixture.h"
#include "engine/Action.h"

namespace eng::test {
namespace {

class TreeTest : public CoreTest {
protected:
    std::vector<std::string> log;  // outlives TearDown, where tracked nodes exit
};

// Reads the children in the order the parent stores them, which shows the sorting without drawing
// anything.
std::vector<int> tags(const Node& parent) {
    std::vector<int> out;
    for (const auto& c : parent.getChildren()) out.push_back(c->getTag());
    return out;
}

TEST_F(TreeTest, ChildrenSortByZThenArrival) {
    Node* p = addNode();
    p->addChild(Node::create(), 2, 1);
    p->addChild(Node::create(), -1, 2);
    p->addChild(Node::create(), 0, 3);
    Node* four = p->addChild(Node::create(), 2, 4);
    auto own = Node::create();
    own->setLocalZOrder(1);
    own->setTag(5);
    p->addChild(std::move(own));  // keeps its own z
    // The z values are -1, 0, 1, 2 and 2. Nodes 1 and 4 share the 2, so the one added first stays
    // first.
    EXPECT_EQ(tags(*p), (std::vector<int>{2, 3, 5, 1, 4}));
    // Node 4 drops from 2 to 0 and lands behind 3, which was already there.
    four->setLocalZOrder(0);
    EXPECT_EQ(tags(*p), (std::vector<int>{2, 3, 4, 5, 1}));
    p->getChildByTag(3)->setLocalZOrder(0);  // re-set: goes last among equals
    EXPECT_EQ(tags(*p), (std::vector<int>{2, 4, 3, 5, 1}));

    p->addChild(Node::create(), 0, "named");
    EXPECT_NE(p->getChildByName("named"), nullptr);
    EXPECT_EQ(p->getChildByTag(99), nullptr);
    p->removeChildByName("named");
    p->removeChildByTag(2);
    EXPECT_EQ(tags(*p), (std::vector<int>{4, 3, 5, 1}));
}

TEST_F(TreeTest, BoundingBoxes) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    const Case cases[] = {
        {"anchor 0", {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
        {"anchor centre", {0.5f, 0.5f}, 1, 1, 0, {-40, -5, 100, 50}},
        {"scaled", {0.5f, 0.5f}, 2, 2, 0, {-90, -30, 200, 100}},
        {"rotated 90", {0.5f, 0.5f}, 1, 1, 90, {-15, -30, 50, 100}},
        {"mirrored", {0, 0}, -1, 1, 0, {-90, 20, 100, 50}},
        {"rotated 45", {0, 0}, 1, 1, 45, {10, 20 - 70.7107f, 106.066f, 106.066f}},
    };
    // The node is 100x50 with its anchor at (10,20). A centred anchor moves the corner to 10-50
    // and 20-25. A quarter turn about it swaps the sides, so the box is 50x100 around the same
    // point. Mirroring reaches left from 10 to -90 and the width stays positive. At 45 degrees
    // clockwise the long side drops by 100*0.7071, and both extents are (100+50)*0.7071.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setContentSize({100, 50});
        n->setPosition(10, 20);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        const Rect r = n->getBoundingBox();
        EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-3);
        EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-3);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
        n->removeFromParent();
    }
}

TEST_F(TreeTest, WorldAndNodeSpace) {
    Node* parent = addNode();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: local +x points down the screen
    Node* child = addNode(parent);
    child->setPosition(10, 0);
    child->setScale(2);
    // The child's scale makes 5 into 10, and its position adds 10, so the point is (20,0) in the
    // parent. The clockwise quarter turn makes that (0,-20), and the parent's position gives
    // (100,80).
    const Vec2 w = child->convertToWorldSpace({5, 0});
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 80, 1e-3);
    const Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    child->setContentSize({10, 10});
    // In the parent the child covers x 10..30 and y 0..20. After the turn that is 100..120 across
    // and 70..90 up in the world.
    const Rect wb = child->getWorldBoundingBox();
    EXPECT_NEAR(wb.minX(), 100, 1e-3);
    EXPECT_NEAR(wb.minY(), 70, 1e-3);
    EXPECT_NEAR(wb.size.width, 20, 1e-3);

    Node* flat = addNode();
    flat->setScale(0);
    // A scale of 0 has no inverse, so the point has to come back as it was given.
    const Vec2 p = flat->convertToNodeSpace({3, 4});  // degenerate: no division by zero
    EXPECT_EQ(p, (Vec2{3, 4}));
}

TEST_F(TreeTest, OpacityAndColourCascade) {
    Node* a = addNode();
    Node* b = addNode(a);
    Node* c = addNode(b);
    a->setOpacity(128);
    c->setOpacity(128);
    a->setColor({255, 0, 128});
    b->setColor({128, 255, 255});
    EXPECT_EQ(b->getDisplayedOpacity(), 128);
    // Values multiply as parts of 255: 128*128/255 is 64.25, shown as 64. Colours do the same per
    // channel, so b gets 128, 0 and 128.
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(b->getDisplayedColor(), (Color3B{128, 0, 128}));
    EXPECT_EQ(c->getDisplayedColor(), (Color3B{128, 0, 128}));
    // The switch sits on the node that passes the value on: b still takes a's opacity itself, but
    // c is left with its own 128.
    b->setCascadeOpacityEnabled(false);
    EXPECT_EQ(c->getDisplayedOpacity(), 128) << "b no longer passes its (and a's) opacity on";
    a->setCascadeColorEnabled(false);
    EXPECT_EQ(b->getDisplayedColor(), (Color3B{128, 255, 255}));

    a->runAction(act::fadeOut(0.5f));  // the game fades a whole panel this way
    frames(5, 0.1f);
    EXPECT_EQ(b->getDisplayedOpacity(), 0);
}

struct Tracker : Node {
    // Must be set before the node can enter, and the vector must outlive the node, since leaving
    // the tree writes to it as well.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override { log->push_back("enter " + name); }
    void onExit() override { log->push_back("exit " + name); }
};

std::unique_ptr<Tracker> tracker(std::vector<std::string>& log, const char* name) {
    auto t = std::make_unique<Tracker>();
    t->log = &log;
    t->name = name;
    return t;
}

TEST_F(TreeTest, EnterAndExitFollowTheRunningScene) {
    auto outer = tracker(log, "outer");
    outer->addChild(tracker(log, "inner"));
    EXPECT_FALSE(outer->isRunning());
    // Moving the unique_ptr does not move the node, so o stays valid through the later detach and
    // the new parent.
    Tracker* o = add(std::move(outer));
    EXPECT_TRUE(o->isRunning());
    // Children enter before their parent and leave after it, so a node's onEnter finds its
    // children already entered.
    EXPECT_EQ(log, (std::vector<std::string>{"enter inner", "enter outer"}));
    log.clear();

    // detach hands ownership back, so the nodes live on in held and can enter a second time under
    // another parent.
    std::unique_ptr<Node> held = o->detach();
    EXPECT_EQ(log, (std::vector<std::string>{"exit outer", "exit inner"}));
    EXPECT_FALSE(held->isRunning());
    EXPECT_EQ(held->getParent(), nullptr);
    log.clear();
    Node* other = addNode();
    other->addChild(std::move(held));
    EXPECT_EQ(log, (std::vector<std::string>{"enter inner", "enter outer"}));
}

TEST_F(TreeTest, LeavingTheTreeCancelsActionsAndTimers) {
    int fired = 0;
    Node* n = addNode();
    Node* kid = addNode(n);
    n->runAction(act::sequence(act::delay(0.2f), act::call([&] { ++fired; })));
    kid->scheduleOnce([&](float) { ++fired; }, 0.2f, "later");
    kid->schedule([&](float) { ++fired; }, 0.1f, "tick");
    // Taken out before a single frame has run, so all three are still pending. Two of them belong
    // to the child, so the clean-up has to reach the whole subtree.
    n->removeFromParent();
    frames(5, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Director::get().getScheduler().timerCount(), 0u);

    // Re-parenting without cleanup keeps them.
    Node* m = addNode();
    // 40 units in 0.4 s are 10 per frame of 0.1 s.
    m->runAction(act::moveBy(0.4f, {40, 0}));
    m->schedule([&](float) { ++fired; }, 0.1f, "tick");
    frames(1, 0.1f);
    std::unique_ptr<Node> held = m->detach();
    frames(2, 0.1f);  // off the tree: frozen
    EXPECT_NEAR(held->getPositionX(), 10, 1e-3);
    Node* back = scene->addChild(std::move(held));
    // The move goes on from 10 and needs three more frames to reach 40. The two frames off the
    // tree are not made up: the timer fired once before and three times after, which makes 4.
    frames(3, 0.1f);
    EXPECT_NEAR(back->getPositionX(), 40, 1e-3);
    EXPECT_EQ(fired, 4);
}

TEST_F(TreeTest, RemovalInsideCallbacksIsSafe) {
    int laterCalls = 0;
    Node* a = addNode();
    Node* b = addNode();
    Node* bKid = addNode(b);
    // a's callback removes itself and b (whose actions come later in the same frame).
    a->runAction(act::sequence(act::delay(0.1f), act::call([a, b] {
        b->removeFromParent();
        a->removeFromParent();
        EXPECT_EQ(a->getParent(), nullptr);  // still alive until the frame ends
    }), act::call([&] { ++laterCalls; })));
    b->runAction(act::sequence(act::delay(0.1f), act::call([&] { ++laterCalls; })));
    bKid->scheduleOnce([&](float) { ++laterCalls; }, 0.15f, "k");
    frames(2, 0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(laterCalls, 0);

    // removeSelf inside a sequence, and a node clearing its parent from its own update.
    Node* c = addNode();
    c->runAction(act::sequence(act::delay(0.1f), act::removeSelf(), act::call([&] { ++laterCalls; })));
    struct Clearer : Node {
        // Removes the updating node itself together with its sibling, so the loop over updates
        // must cope with entries vanishing under it. From here on cl must not be used.
        void update(float) override { getParent()->removeAllChildren(); }
    };
    Node* box = addNode();
    Clearer* cl = box->addChild(std::make_unique<Clearer>());
    addNode(box);
    cl->scheduleUpdate();
    frames(2, 0.1f);
    // The one child left in the scene is box, since c has removed itself by now.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(box->getChildrenCount(), 0u);
}

TEST_F(TreeTest, PausingOneNodeFreezesOnlyIt) {
    int fired = 0;
    Node* paused = addNode();
    Node* kid = addNode(paused);
    Node* free = addNode();
    // An action for each node. 100 units in 1 s are 10 per frame of 0.1 s, so positions count the
    // frames a node has lived through.
    for (Node* n : {paused, free}) n->runAction(act::moveBy(1.0f, {100, 0}));
    paused->schedule([&](float) { ++fired; }, 0.1f, "t");
    kid->runAction(act::moveBy(1.0f, {100, 0}));
    frames(2, 0.1f);
    paused->pause();
    EXPECT_TRUE(paused->isPaused());
    frames(3, 0.1f);
    EXPECT_NEAR(paused->getPositionX(), 20, 1e-3);
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(free->getPositionX(), 50, 1e-3);
    // The child's position is relative to the paused parent, so 50 is its own movement over five
    // frames.
    EXPECT_NEAR(kid->getPositionX(), 50, 1e-3) << "children keep running";
    paused->resume();
    // Three frames after resuming add 30 units and three firings, to 50 and 5. The time spent
    // paused is not caught up.
    frames(3, 0.1f);
    EXPECT_NEAR(paused->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fired, 5);
}

}  // namespace
}  // namespace eng::test
