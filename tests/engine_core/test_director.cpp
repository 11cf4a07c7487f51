// The director: design space, scene replacement with a fade, the frame loop's switches.
#include <string>
#include <vector>
#include "tests/engine_core/CoreFixture.h"
#include "engine/Action.h"
#include "engine/DrawList.h"
#include "engine/Layer.h"

namespace eng::test {
namespace {

// Drives the director through its public calls and checks the design-space arithmetic, the order
// of scene entry and exit, the fade's draw commands and the frame loop. Scenes made here write
// their entry and exit to a shared log, carry one flat colour so that a draw list shows which is
// on screen, and count the touches they get. The tests request a change, step frames by known
// times and then compare the log or the draw list, so the order of these steps is part of what is
// tested.
class DirectorTest : public CoreTest {
protected:
    std::vector<std::string> log;  // outlives TearDown, where the last scene exits
};

// The log belongs to the test and must be set before the scene enters, since both hooks write
// through the pointer unchecked.
struct LoggedScene : Scene {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override { log->push_back(name + " enter"); }
    void onExit() override { log->push_back(name + " exit"); }
};

// Builds a scene that can be recognised in the draw list by its fill, in the log by its name and
// in the counter by its touches. The log and the counter are kept as pointers, so both must
// outlive the scene.
std::unique_ptr<LoggedScene> loggedScene(std::vector<std::string>& log, const char* name, Color3B fill,
                                         int* touches) {
    auto s = std::make_unique<LoggedScene>();
    s->log = &log;
    s->name = name;
    s->addChild(LayerColor::create({fill.r, fill.g, fill.b, 255}));
    auto l = TouchListener::create();
    l->onTouchBegan = [touches](const Touch&) {
        ++*touches;
        // Claims the touch, though the count rises as soon as the listener is asked.
        return true;
    };
    s->addTouchListener(std::move(l));
    return s;
}

// The fill layer is the first thing a scene draws, so the first command's colour tells which scene
// is showing. The draw list must not be empty.
Color4B firstQuadColour(const DrawList& dl) { return dl.commands.front().v[0].color; }

TEST_F(DirectorTest, DesignSpaceWithFixedHeight) {
    Director& d = Director::get();
    // The height is fixed at 768 units and the width follows: the scale is 1080 / 768 = 1.40625,
    // so 1920 pixels become about 1365.3 units.
    d.setWindowSize(1920, 1080);
    EXPECT_FLOAT_EQ(d.getDesignScale(), 1080.0f / 768);
    EXPECT_NEAR(d.getWinSize().width, 1920 / (1080.0f / 768), 1e-3);
    EXPECT_EQ(d.getWinSize().height, 768);
    // Design y grows upwards and window y downwards, so design height 768 lands on window y 0.
    const Transform t = d.designToWindow();
    EXPECT_EQ(t.apply({0, 0}), (Vec2{0, 1080})) << "design origin is the window's bottom-left";
    EXPECT_NEAR(t.apply({0, 768}).y, 0, 1e-3);
    // The two conversions must undo each other, otherwise touches would land beside what is drawn.
    const Vec2 back = d.windowToDesign(t.apply({100, 200}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    d.setWindowSize(0, 10);  // ignored
    EXPECT_EQ(d.getWindowSize(), (Size{1920, 1080}));
    // A new scene takes its size from the current design size, which has just followed the window.
    EXPECT_NEAR(Scene::create()->getContentSize().width, d.getWinSize().width, 1e-3);

    // The start-up sequence: install a named view and give it the design resolution.
    EXPECT_EQ(d.getView(), nullptr);
    d.setView(View::create("Tabula"));
    d.getView()->setDesignResolutionSize(1366, 768, ResolutionPolicy::FixedHeight);
    d.getView()->setDesignResolutionSize(0, 768, ResolutionPolicy::FixedHeight);  // ignored
    EXPECT_EQ(d.getView()->getName(), "Tabula");
    EXPECT_EQ(d.getDesignResolution(), (Size{1366, 768}));
    d.setWindowSize(1024, 384);  // half height: everything at half size
    EXPECT_FLOAT_EQ(d.getDesignScale(), 0.5f);
    // The scale is 384 / 768 = 0.5 and 1024 / 0.5 gives 2048. With a fixed height the visible
    // width comes from the window, not from the 1366 asked for.
    EXPECT_EQ(d.getVisibleSize(), (Size{2048, 768}));
}

TEST_F(DirectorTest, ReplaceWithFade) {
    int oldTouches = 0, newTouches = 0;
    Director& d = Director::get();
    d.runWithScene(loggedScene(log, "old", {255, 0, 0}, &oldTouches));
    // Kept for the timer and for the comparison below; it is not used after the fade, when the old
    // scene has left.
    Scene* oldScene = d.getRunningScene();
    int oldPending = 0;
    // Set to fire after 2 s. The test steps 3 s in all, so the timer would be seen if the old
    // scene went on running.
    oldScene->scheduleOnce([&](float) { ++oldPending; }, 2.0f, "late");
    log.clear();

    d.replaceScene(loggedScene(log, "new", {0, 0, 255}, &newTouches), 1.0f);
    EXPECT_TRUE(d.isInTransition());
    // The new scene enters as soon as the fade starts, while the old one exits at its end. For the
    // length of the fade both are entered.
    EXPECT_EQ(log, (std::vector<std::string>{"new enter"}));
    EXPECT_NE(d.getRunningScene(), oldScene);

    DrawList dl;
    frames(4, 0.1f);  // 0.4 s: old scene, darkening
    d.buildDrawList(dl);
    EXPECT_EQ(firstQuadColour(dl), (Color4B{255, 0, 0, 255}));
    // The cover is drawn last, over the scene. It becomes opaque in the first half of the fade:
    // 0.4 s of 0.5 s is 0.8, and 0.8 * 255 = 204.
    EXPECT_EQ(dl.commands.back().v[0].color, (Color4B{0, 0, 0, 204}));
    d.touchBegan(1, {5, 5});
    d.touchEnded(1, {5, 5});
    frames(3, 0.1f);  // 0.7 s: new scene, lightening
    d.buildDrawList(dl);
    EXPECT_EQ(firstQuadColour(dl), (Color4B{0, 0, 255, 255}));
    // The second half clears it again: 0.3 s of 0.5 s remain, and 0.6 * 255 = 153.
    EXPECT_EQ(dl.commands.back().v[0].color.a, 153);
    // Tried in both halves, so neither the old scene nor the new one may hear a touch during the
    // fade.
    d.touchBegan(2, {5, 5});
    EXPECT_EQ(oldTouches + newTouches, 0) << "input is blocked during the fade";
    EXPECT_EQ(log, (std::vector<std::string>{"new enter"}));

    frames(3, 0.1f);  // 1.0 s: done
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"new enter", "old exit"}));
    d.buildDrawList(dl);
    // The one command left is the new scene's own fill.
    EXPECT_EQ(dl.commands.size(), 1u) << "no cover left";
    d.touchBegan(3, {5, 5});
    EXPECT_EQ(newTouches, 1);
    // Goes well past the time at which the old scene's timer was due.
    frames(20, 0.1f);
    EXPECT_EQ(oldPending, 0) << "the old scene's timers died with it";
}

TEST_F(DirectorTest, ReplaceFromInsideTheOldScene) {
    int touches = 0;
    Director& d = Director::get();
    Node* n = addNode();
    bool sceneStillThere = false;
    n->runAction(act::sequence(act::delay(0.1f), act::call([&, n] {
        d.replaceScene(loggedScene(log, "next", {1, 2, 3}, &touches));
        // Read straight after the request, inside the callback of a node in the old scene. Tearing
        // that scene down at once would destroy the action that is still executing.
        sceneStillThere = n->getParent() == scene && n->isRunning();
    })));
    frames(1, 0.1f);
    EXPECT_TRUE(sceneStillThere) << "the switch waits for the frame to end";
    EXPECT_EQ(log, (std::vector<std::string>{"next enter"}));
    EXPECT_NE(d.getRunningScene(), scene);

    // A second request during a fade cuts the first one short.
    d.replaceScene(loggedScene(log, "a", {}, &touches), 1.0f);
    // 0.2 s into a fade of 1 s, so the change from "next" to "a" is still under way when "b" is
    // asked for.
    frames(2, 0.1f);
    d.replaceScene(loggedScene(log, "b", {}, &touches), 1.0f);
    // The cut-short fade is finished first: "next" exits before "b" enters. "a" has no exit yet
    // because it is now the scene being faded out.
    EXPECT_EQ(log, (std::vector<std::string>{"next enter", "a enter", "next exit", "b enter"}));
}

TEST_F(DirectorTest, FrameLoopSwitchesAndHooks) {
    Director& d = Director::get();
    int hookCalls = 0, lateHook = 0;
    int selfRemoving = 0;
    const int hook = d.addFrameHook([&] { ++hookCalls; });
    // Declared before the hook is added because the lambda reads it by reference, and it has its
    // value by the time the hook runs.
    int selfId = 0;
    selfId = d.addFrameHook([&] {
        ++selfRemoving;
        // The hook takes itself out and adds another while the hooks are being run, so the loop
        // must cope with its list changing under it.
        d.removeFrameHook(selfId);
        d.addFrameHook([&] { ++lateHook; });
    });
    Node* n = addNode();
    n->runAction(act::moveBy(1.0f, {10, 0}));
    frames(2, 0.1f);
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(lateHook, 2) << "added during frame 1, so it ran in frames 1 and 2";
    EXPECT_EQ(d.getFrameCount(), 2u);
    EXPECT_NEAR(d.getTotalTime(), 0.2, 1e-6);

    // While stopped, frames are neither counted nor passed on to actions: x stays at the 2 units
    // earned in 0.2 s.
    d.stopAnimation();
    frames(5, 0.1f);
    EXPECT_EQ(d.getFrameCount(), 2u);
    EXPECT_NEAR(n->getPositionX(), 2, 1e-4);
    d.startAnimation();
    frames(1, 0.1f);
    // One frame adds one unit. The 0.5 s spent stopped is not made up for.
    EXPECT_NEAR(n->getPositionX(), 3, 1e-4);

    d.removeFrameHook(hook);
    d.end();
    EXPECT_TRUE(d.isEnded());
    frames(1, 0.1f);
    // The hook ran in the two frames before the stop and in the one after it, and not since its
    // removal.
    EXPECT_EQ(hookCalls, 3);
    EXPECT_EQ(d.getFrameCount(), 3u);

    d.setFrameInterval(1.0f / 30);
    EXPECT_FLOAT_EQ(d.getFrameInterval(), 1.0f / 30);
    // A negative interval is refused and the earlier value stays.
    d.setFrameInterval(-1);
    EXPECT_FLOAT_EQ(d.getFrameInterval(), 1.0f / 30);
}

}  // namespace
}  // namespace eng::test
