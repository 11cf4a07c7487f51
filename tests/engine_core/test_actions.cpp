// Actions: end values exact, completion on the frame the duration is reached, leftover time
// carried along chains.
#include <cmath>
#include <functional>
#include <string>
#include "tests/engine_core/CoreFixture.h"
#include "engine/Action.h"

namespace eng::test {
namespace {

// Runs actions on nodes and steps the director by exact frame times, then compares node state with
// values worked out by hand. A table of cases covers how actions end; the tests after it cover
// timing inside chains and repeats, actions running side by side, and actions started or stopped
// while others run. Time moves only through the fixture's frames(), so an action that was just
// started has done nothing until the next such call. End values are compared exactly, values on
// the way with a small tolerance.
constexpr float kDt = 1.0f / 60;

struct EndCase {
    const char* name;
    // Runs before the action is made and started, to give the node a start value that matters to
    // the case.
    std::function<void(Node&)> setup;
    // A factory and not a finished action, because the table is const while runAction takes the
    // action itself.
    std::function<FiniteActionPtr()> make;
    int frames;  // the frame on which it must complete at 60 fps
    std::function<bool(const Node&)> atEnd;
};

class ActionTest : public CoreTest {};

TEST_F(ActionTest, EveryActionEndsExactlyOnItsFrame) {
    // Shared with the "call" case through its reference captures and set back to 0 for each case.
    int calls = 0;
    const auto none = [](Node&) {};
    // The frame count is the duration times 60: 0.5 s is 30 frames, 0.25 s is 15, and an instant
    // takes 1. Targets such as 100.3f are fractions that plain interpolation could miss by a
    // rounding step, which the exact comparison would show. rotateTo from 350 to 10 must end at 10
    // and not at 370.
    const EndCase cases[] = {
        {"moveTo", [](Node& n) { n.setPosition(10, 10); }, [] { return act::moveTo(0.5f, {100.3f, 50.7f}); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{100.3f, 50.7f}; }},
        {"moveBy", [](Node& n) { n.setPosition(10, 10); }, [] { return act::moveBy(0.5f, {30, -20}); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{40, -10}; }},
        {"jumpTo", none, [] { return act::jumpTo(0.5f, {200.5f, 3.25f}, 50, 3); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{200.5f, 3.25f}; }},
        {"jumpBy", [](Node& n) { n.setPosition(10, 10); }, [] { return act::jumpBy(0.5f, {100, 20}, 40, 2); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{110, 30}; }},
        {"place", none, [] { return act::place({7, 8}); }, 1,
         [](const Node& n) { return n.getPosition() == Vec2{7, 8}; }},
        {"scaleTo", none, [] { return act::scaleTo(0.25f, 2.3f); }, 15,
         [](const Node& n) { return n.getScaleX() == 2.3f && n.getScaleY() == 2.3f; }},
        {"scaleTo xy", none, [] { return act::scaleTo(0.25f, 2, 0.3f); }, 15,
         [](const Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 0.3f; }},
        {"scaleBy", [](Node& n) { n.setScale(1.5f); }, [] { return act::scaleBy(0.25f, 2); }, 15,
         [](const Node& n) { return n.getScaleX() == 3 && n.getScaleY() == 3; }},
        {"rotateTo", [](Node& n) { n.setRotation(350); }, [] { return act::rotateTo(0.5f, 10); }, 30,
         [](const Node& n) { return n.getRotation() == 10; }},
        {"rotateBy", [](Node& n) { n.setRotation(10); }, [] { return act::rotateBy(0.5f, 45); }, 30,
         [](const Node& n) { return n.getRotation() == 55; }},
        {"fadeIn", [](Node& n) { n.setOpacity(0); }, [] { return act::fadeIn(0.5f); }, 30,
         [](const Node& n) { return n.getOpacity() == 255; }},
        {"fadeOut", none, [] { return act::fadeOut(0.5f); }, 30, [](const Node& n) { return n.getOpacity() == 0; }},
        {"fadeTo", none, [] { return act::fadeTo(0.5f, 128); }, 30,
         [](const Node& n) { return n.getOpacity() == 128; }},
        {"tintTo", none, [] { return act::tintTo(0.5f, {10, 20, 30}); }, 30,
         [](const Node& n) { return n.getColor() == Color3B{10, 20, 30}; }},
        {"blink", none, [] { return act::blink(0.5f, 3); }, 30, [](const Node& n) { return n.isVisible(); }},
        {"show", [](Node& n) { n.setVisible(false); }, [] { return act::show(); }, 1,
         [](const Node& n) { return n.isVisible(); }},
        {"hide", none, [] { return act::hide(); }, 1, [](const Node& n) { return !n.isVisible(); }},
        {"delay", none, [] { return act::delay(0.5f); }, 30, [](const Node&) { return true; }},
        {"call", none, [&] { return act::call([&] { ++calls; }); }, 1, [&](const Node&) { return calls == 1; }},
        {"sequence", [](Node& n) { n.setPosition(0, 0); },
         [] { return act::sequence(act::delay(0.2f), act::moveBy(0.3f, {5, 0})); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{5, 0}; }},
        {"spawn", none, [] { return act::spawn(act::moveTo(0.5f, {3, 4}), act::fadeTo(0.25f, 9)); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{3, 4} && n.getOpacity() == 9; }},
        {"repeat", none, [] { return act::repeat(act::moveBy(0.1f, {1, 0}), 5); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{5, 0}; }},
        {"ease backOut", none, [] { return act::ease(EaseType::BackOut, act::moveTo(0.5f, {100.1f, 50})); }, 30,
         [](const Node& n) { return n.getPosition() == Vec2{100.1f, 50}; }},
        {"ease elasticIn", none, [] { return act::ease(EaseType::ElasticIn, act::scaleTo(0.5f, 3.7f), 0.45f); }, 30,
         [](const Node& n) { return n.getScaleX() == 3.7f; }},
        {"ease bounceInOut of a sequence", none,
         [] { return act::ease(EaseType::BounceInOut, act::sequence(act::moveBy(0.25f, {2, 0}), act::moveBy(0.25f, {0, 2}))); },
         30, [](const Node& n) { return n.getPosition() == Vec2{2, 2}; }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        Node* n = addNode();
        c.setup(*n);
        n->runAction(c.make());
        // Stops one frame short, so the next two checks bracket the end from both sides. For an
        // instant this steps zero frames and shows that starting it does not yet complete it.
        frames(c.frames - 1, kDt);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "finished early";
        frames(1, kDt);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "not finished on its frame";
        EXPECT_TRUE(c.atEnd(*n)) << "end value";
        // Further frames must not write to the node again, or call the callback a second time.
        frames(3, kDt);
        EXPECT_TRUE(c.atEnd(*n)) << "end value changed afterwards";
        // Leaves the scene without this node before the next case adds its own.
        n->removeFromParent();
    }
}

TEST_F(ActionTest, IntermediateValuesFollowTheCurve) {
    Node* mover = addNode();
    mover->runAction(act::moveTo(1.0f, {100, 0}));
    Node* jumper = addNode();
    jumper->runAction(act::jumpBy(1.0f, {0, 0}, 40, 2));
    Node* fader = addNode();
    fader->runAction(act::fadeTo(1.0f, 55));
    Node* eased = addNode();
    eased->runAction(act::ease(EaseType::SineIn, act::moveBy(1.0f, {100, 0})));
    // A quarter of the way through: the move stands at 25, and the fade at 255 - 200 * 0.25 = 205.
    // Two hops in one second last 0.5 s each, so the jumper is at the top of its first.
    frames(1, 0.25f);
    EXPECT_NEAR(mover->getPositionX(), 25, 1e-3);
    EXPECT_NEAR(jumper->getPositionY(), 40, 1e-3) << "top of the first hop";
    EXPECT_EQ(fader->getOpacity(), 205);
    // Takes the expected value from the easing function itself, so this checks that the action
    // applies the curve, not the curve's shape.
    EXPECT_NEAR(eased->getPositionX(), 100 * ease(EaseType::SineIn, 0.25f), 1e-3);
    frames(1, 0.25f);
    EXPECT_NEAR(jumper->getPositionY(), 0, 1e-3) << "lands between hops";
}

TEST_F(ActionTest, ManyShortStepsEndAtTheSummedTime) {
    // 100 moves of 0.01 s = 1 s; 0.003 s frames do not divide any of them evenly.
    Node* n = addNode();
    std::vector<FiniteActionPtr> steps;
    for (int i = 0; i < 100; ++i) steps.push_back(act::moveBy(0.01f, {1, 0}));
    // The vector is moved because the sequence takes over the actions in it.
    n->runAction(act::sequence(std::move(steps)));
    frames(333, 0.003f);  // 0.999 s
    // At 0.999 s the last move has begun but not ended, so one action still runs and x is just
    // short of 100.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_LT(n->getPositionX(), 100);
    // 1.002 s passes the end. The sum must be exactly 100, so a move cut off inside a frame may
    // not leave a rounding error behind.
    frames(1, 0.003f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPositionX(), 100);

    // Callbacks between delays fire once each and the chain does not drift.
    int fired = 0;
    std::vector<FiniteActionPtr> chain;
    for (int i = 0; i < 37; ++i) {
        chain.push_back(act::delay(0.013f));
        // The lambda refers to a local counter, which is fine because the chain finishes within
        // this test.
        chain.push_back(act::call([&] { ++fired; }));
    }
    n->runAction(act::sequence(std::move(chain)));  // 0.481 s: done on frame 29 at 60 fps
    frames(28, kDt);  // 0.4667 s: the 35th call was at 0.455 s
    EXPECT_EQ(fired, 35);
    // This frame ends at 0.4833 s and passes the calls at 0.468 s and 0.481 s together, so the
    // count goes up by two. Losing the remainder at each delay would make the last calls late.
    frames(1, kDt);
    EXPECT_EQ(fired, 37);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LeftoverTimeFlowsIntoTheNextAction) {
    Node* n = addNode();
    n->runAction(act::sequence(act::moveBy(0.1f, {10, 0}), act::moveBy(0.1f, {0, 10})));
    // The first move uses 0.1 s of this frame and the remaining 0.05 s is half of the second, so y
    // is already 5. Without the carry y would still be 0.
    frames(1, 0.15f);
    EXPECT_EQ(n->getPositionX(), 10);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-3);

    int laps = 0;
    Node* r = addNode();
    r->runAction(act::repeatForever(act::sequence(act::delay(0.1f), act::call([&] { ++laps; }))));
    // Laps end at 0.1, 0.2 and 0.3 s, all inside one frame, with 0.05 s left in the fourth.
    frames(1, 0.35f);
    EXPECT_EQ(laps, 3) << "a long frame catches up";
    // Another 0.05 s completes the fourth lap; had the remainder been dropped, the count would
    // stay at 3.
    frames(1, 0.05f);
    EXPECT_EQ(laps, 4) << "the 0.05 s left over counts";
    EXPECT_EQ(r->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    Node* n = addNode();
    // An instant uses up no time, so a repeat that ran until the frame's time was spent would
    // never return.
    n->runAction(act::repeatForever(act::call([&] { ++calls; })));
    // Frames of 10 s show that the number of runs depends on the frame count and not on elapsed
    // time.
    frames(5, 10.0f);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, ActionStartedInACallbackBeginsNextFrame) {
    Node* n = addNode();
    n->runAction(act::sequence(act::delay(0.1f), act::call([n] { n->runAction(act::moveBy(0.1f, {10, 0})); })));
    // Fires the callback with the sequence at its end. The new move is in the running list but
    // gets no time from this frame, so x is still 0 and the count is 1: the sequence is gone and
    // the move has taken its place.
    frames(1, 0.1f);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Now the move gets its full 0.1 s and ends at 10.
    frames(1, 0.1f);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, ConcurrentMovesStack) {
    Node* n = addNode();
    n->runAction(act::moveBy(1.0f, {100, 0}));
    // Both actions change the position of one node, so each has to add its own change. Writing
    // start plus offset would erase the other's progress. The hop height is back to 0 at the end,
    // which leaves the 50 of the jump itself.
    n->runAction(act::jumpBy(1.0f, {0, 50}, 20, 1));
    frames(10, 0.1f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
}

TEST_F(ActionTest, StopAndTags) {
    Node* n = addNode();
    // runAction hands back a plain pointer to the action it started; here it is used for the tag
    // and for one comparison before that action is stopped.
    Action* a = n->runAction(act::moveBy(1.0f, {100, 0}));
    a->setTag(7);
    n->runAction(act::fadeOut(1.0f))->setTag(8);
    n->runAction(act::blink(1.0f, 4))->setTag(9);
    frames(1, 0.1f);  // blink hides the node in the first half of each 0.25 s slice
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    // The blink is stopped while it has the node hidden, so stopping must undo that and not just
    // drop the action.
    n->stopActionByTag(9);
    EXPECT_TRUE(n->isVisible()) << "a stopped blink restores visibility";
    // The fade alone is left. The next frame shows that it goes on while the position stands
    // still.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    const float x = n->getPositionX();
    frames(1, 0.1f);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_LT(n->getOpacity(), 255);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopAllActionsFromInsideACallbackEndsTheChain) {
    int after = 0;
    Node* n = addNode();
    // The stop arrives while the sequence and the repeat around it are both being stepped. Neither
    // may go on to its next part afterwards, and the running callback must survive the removal of
    // its own action.
    n->runAction(act::repeatForever(
        act::sequence(act::call([n] { n->stopAllActions(); }), act::delay(0.1f), act::call([&] { ++after; }))));
    // Three frames of 0.1 s would be enough to get through the delay and reach the second callback
    // if the chain had lived on.
    frames(3, 0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng::test
