// Timers and per-frame updates, driven by the virtual clock.
#include <vector>
#include "tests/engine_core/CoreFixture.h"
#include "engine/Action.h"

namespace eng::test {
namespace {

class SchedulerTest : public CoreTest {};

TEST_F(SchedulerTest, TimersFireOnTime) {
    struct Case {
        const char* name;
        float interval;
        // Counts the firings after the first: 2 gives three in all, and 0 gives a one-shot.
        unsigned repeat;
        // A delay sets the time of the first firing and is not added to the interval: with 0.3 and
        // then 0.1, five frames of 0.1 s fire at 0.3, 0.4 and 0.5.
        float delay;
        float dt;
        int frames;
        int expected;
    };
    // An interval of 0 means once a frame. A longer one is made up within a long frame: 1.05 s
    // holds ten steps of 0.1 s, while 5 s with a repeat of 3 stops at four.
    const Case cases[] = {
        {"once after delay", 0, 0, 0.5f, 0.1f, 4, 0},
        {"once after delay, on time", 0, 0, 0.5f, 0.1f, 5, 1},
        {"once, never again", 0, 0, 0.5f, 0.1f, 20, 1},
        {"every 0.25 s", 0.25f, kRepeatForever, 0, 0.1f, 10, 4},
        {"every frame", 0, kRepeatForever, 0, 0.1f, 7, 7},
        {"twice more after the first", 0.1f, 2, 0, 0.1f, 10, 3},
        {"delay then interval", 0.1f, kRepeatForever, 0.3f, 0.1f, 5, 3},
        {"catch-up in one long frame", 0.1f, kRepeatForever, 0, 1.05f, 1, 10},
        {"catch-up respects repeat", 0.1f, 3, 0, 5.0f, 1, 4},
        {"frame time not dividing evenly", 0.1f, kRepeatForever, 0, 1.0f / 60, 60, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        Node* n = addNode();
        n->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "k");
        frames(c.frames, c.dt);
        EXPECT_EQ(fired, c.expected);
        // The callback refers to fired, which ends with this pass of the loop, so its timer has to
        // go before that.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, KeysReplaceAndUnschedule) {
    std::vector<int> seen;
    Node* n = addNode();
    n->schedule([&](float) { seen.push_back(1); }, 0.1f, "k");
    // The same key replaces the earlier timer, so 1 never turns up in seen.
    n->schedule([&](float) { seen.push_back(2); }, 0.1f, "k");
    n->scheduleOnce([&](float) { seen.push_back(3); }, 0.1f, "other");
    EXPECT_TRUE(n->isScheduled("k"));
    frames(1, 0.1f);
    n->unschedule("k");
    EXPECT_FALSE(n->isScheduled("k"));
    EXPECT_FALSE(n->isScheduled("other")) << "a one-shot is gone once fired";
    frames(3, 0.1f);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, CallbacksMayRescheduleThemselves) {
    // The polling steps of the lobby re-arm themselves this way every 0.1 s.
    int polls = 0;
    Node* n = addNode();
    // The function captures itself by reference and must outlive its timers. It books the key
    // again while that key's one-shot is still firing, so clearing the spent timer must not take
    // the new one with it. The first call and four new bookings make five.
    std::function<void(float)> poll = [&](float) {
        if (++polls < 5) n->scheduleOnce(poll, 0.1f, "listen");
    };
    n->scheduleOnce(poll, 0.1f, "listen");
    frames(20, 0.1f);
    EXPECT_EQ(polls, 5);

    int count = 0;
    // An interval of 0 would fire in all five frames. Dropping its own key during the second call
    // must stop it at once.
    n->schedule([&](float) {
        if (++count == 2) n->unschedule("self");
    }, 0, "self");
    frames(5, 0.1f);
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, UpdateAndUnscheduleAll) {
    struct Counter : Node {
        int updates = 0;
        float lastDt = 0;
        void update(float dt) override {
            ++updates;
            lastDt = dt;
        }
    };
    Counter* c = add(std::make_unique<Counter>());
    c->scheduleUpdate();
    c->scheduleUpdate();  // twice is once
    int fired = 0;
    c->schedule([&](float) { ++fired; }, 0.1f, "t");
    frames(3, 0.05f);
    EXPECT_EQ(c->updates, 3);
    EXPECT_FLOAT_EQ(c->lastDt, 0.05f);
    // Three frames of 0.05 s made the 0.1 s timer fire once. Three more would bring it to a second
    // firing, so a count still at 1 shows that timers stop along with updates.
    c->unscheduleAll();
    frames(3, 0.05f);
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, SceneReplacementCancelsEverythingPending) {
    int fired = 0;
    Node* n = addNode();
    n->scheduleOnce([&](float) { ++fired; }, 0.5f, "late");
    n->runAction(act::sequence(act::delay(0.5f), act::call([&] { ++fired; })));
    Director::get().replaceScene(Scene::create());
    // Runs to 1 s, well past the 0.5 s at which both the timer and the action were due.
    frames(10, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Director::get().getScheduler().timerCount(), 0u);
}

}  // namespace
}  // namespace eng::test
