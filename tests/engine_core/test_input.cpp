// Touch dispatch order, claiming and swallowing; key delivery; the keyboard delegate.
#include <string>
#include <vector>
#include "tests/engine_core/CoreFixture.h"
#include "engine/Input.h"
#include "engine/Layer.h"

namespace eng::test {
namespace {

// Feeds touches, keys and text to the director or its input object and compares the recorded
// callbacks with the expected order. A touch first asks listeners from front to back; those that
// claim it get its later events, and a claim that swallows hides it from listeners further back.
// Keys have no claim and go on to the listeners behind, while text goes to one attached delegate.
// Most tests write into one event list, so order between nodes is checked along with content. The
// finger's id ties the events of one touch together, so began, moved and ended must use the same
// one.
class InputTest : public CoreTest {
protected:
    // A listener that records "<name> <phase>" and claims when `claim` says so.
    TouchListener* listen(Node* n, const std::string& name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value, because the lambdas live on in the node after this
        // function has returned.
        l->onTouchBegan = [this, name, claim](const Touch&) {
            events.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch&) { events.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](const Touch&) { events.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { events.push_back(name + " cancelled"); };
        // The node takes ownership. The plain pointer returned lets a test disable or remove the
        // listener while the node still has it.
        return n->addTouchListener(std::move(l));
    }
    void tap(Vec2 p = {10, 10}) {
        Director::get().touchBegan(1, p);
        // Moves by one unit so that a claimer gets a real move between the start and the end.
        Director::get().touchMoved(1, p + Vec2{1, 1});
        Director::get().touchEnded(1, p + Vec2{1, 1});
    }
    using Events = std::vector<std::string>;
    Events events;
};

TEST_F(InputTest, FrontMostIsAskedFirst) {
    Node* a = addNode(nullptr, 0);
    Node* b = addNode(nullptr, 1);
    Node* c = addNode(nullptr, 0);  // same z as a, arrived later: drawn after a
    Node* aKid = addNode(a, 0);     // drawn after a
    Node* bBack = addNode(b, -1);   // drawn before b
    using Named = std::pair<Node*, const char*>;
    for (auto [n, name] : {Named{a, "a"}, Named{b, "b"}, Named{c, "c"}, Named{aKid, "aKid"}, Named{bBack, "bBack"}})
        listen(n, name, false, false);
    // Drawn from back to front the nodes are a, aKid, c, bBack, b, and touches go the opposite
    // way. Since nobody claims, each is asked, and the result differs from the order in which the
    // listeners were added.
    Director::get().touchBegan(1, {5, 5});
    EXPECT_EQ(events, (Events{"b began", "bBack began", "c began", "aKid began", "a began"}));
}

TEST_F(InputTest, ClaimingAndSwallowing) {
    struct Case {
        const char* name;
        // Claiming means returning true from began. Swallowing has an effect only together with a
        // claim, which the last case shows.
        bool frontClaims, frontSwallows, backClaims;
        Events expected;
    };
    const Case cases[] = {
        {"nobody claims", false, false, false, {"front began", "back began"}},
        {"front swallows", true, true, true, {"front began", "front moved", "front ended"}},
        {"front claims, lets it through", true, false, true,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        {"only back claims", false, true, true, {"front began", "back began", "back moved", "back ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh director per case, so listeners from the previous case cannot answer.
        Director::reset();
        Director::get().runWithScene(Scene::create());
        // The fixture's pointer still refers to the scene from before the reset and has to be
        // renewed before nodes are added.
        scene = Director::get().getRunningScene();
        events.clear();
        Node* back = addNode();
        // Added second at the same z, so it is drawn later and asked first.
        Node* front = addNode();
        listen(front, "front", c.frontClaims, c.frontSwallows);
        listen(back, "back", c.backClaims, false);
        tap();
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(InputTest, TouchCarriesStartPreviousAndLocation) {
    Node* n = addNode();
    // Stores copies, so that later events cannot change what an earlier one showed.
    std::vector<Touch> seen;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    l->onTouchMoved = [&](const Touch& t) { seen.push_back(t); };
    n->addTouchListener(std::move(l));
    Director::get().touchBegan(3, {10, 20});
    Director::get().touchMoved(3, {15, 22});
    Director::get().touchMoved(3, {18, 30});
    // Needed before the indexing below.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].id, 3);
    EXPECT_EQ(seen[2].getStartLocation(), (Vec2{10, 20}));
    // The previous location is that of the event before, not the start, so the delta is (18 - 15,
    // 30 - 22) = (3, 8).
    EXPECT_EQ(seen[2].getPreviousLocation(), (Vec2{15, 22}));
    EXPECT_EQ(seen[2].getLocation(), (Vec2{18, 30}));
    EXPECT_EQ(seen[2].getDelta(), (Vec2{3, 8}));
}

TEST_F(InputTest, WhoIsLeftOut) {
    Node* pausedNode = addNode(nullptr, 3);
    Node* hidden = addNode(nullptr, 2);
    Node* disabledNode = addNode(nullptr, 1);
    auto orphan = Node::create();  // never added to the running scene
    // The paused node is in front and would claim and swallow, so a wrong delivery to it would
    // silence the others. The hidden one does not claim, which lets the touch go on to the
    // disabled one behind it.
    listen(pausedNode, "paused", true, true);
    listen(hidden, "hidden", false, false);
    listen(disabledNode, "disabled", true, true)->setEnabled(false);
    listen(orphan.get(), "orphan", true, true);
    pausedNode->pause();
    hidden->setVisible(false);
    tap();
    // One event, because a listener that does not claim gets neither the move nor the end.
    EXPECT_EQ(events, (Events{"hidden began"})) << "invisible nodes still hear touches";
}

TEST_F(InputTest, RemovingTheClaimerMidTouch) {
    Node* n = addNode();
    Node* below = addNode(nullptr, -1);
    listen(below, "below", true, false);
    auto l = TouchListener::create();
    l->setSwallowTouches(true);
    // The node goes away while its own listener is being called, so the dispatcher must keep the
    // callback alive until it returns. The answer still counts as a claim that swallows, though
    // nobody is left to receive the rest.
    l->onTouchBegan = [n](const Touch&) {
        n->removeFromParent();  // a button that closes its own dialog
        return true;
    };
    l->onTouchEnded = [this](const Touch&) { events.push_back("removed ended"); };
    n->addTouchListener(std::move(l));
    tap();
    EXPECT_EQ(events, Events{}) << "the claim died with the node; below was swallowed";

    // A listener removed from its node between began and ended.
    events.clear();
    Node* m = addNode();
    TouchListener* ml = listen(m, "m", true, true);
    Director::get().touchBegan(2, {1, 1});
    // The touch is still down and claimed by this listener, so the dispatcher has to forget the
    // claim and not call through a stale pointer.
    m->removeTouchListener(ml);
    Director::get().touchEnded(2, {1, 1});
    // m is in front of "below" and swallowed the touch, so its removal does not hand the end on to
    // the listener behind.
    EXPECT_EQ(events, (Events{"m began"}));
}

TEST_F(InputTest, KeysReachEveryListenerFrontFirst) {
    std::vector<std::string> seen;
    Node* back = addNode(nullptr, 0);
    Node* front = addNode(nullptr, 5);
    Node* paused = addNode(nullptr, 9);
    using Named = std::pair<Node*, const char*>;
    for (auto [n, name] : {Named{back, "back"}, Named{front, "front"}, Named{paused, "paused"}}) {
        auto k = KeyListener::create();
        // The init-capture makes a string of its own for each lambda, which outlives the loop
        // variable.
        k->onKeyPressed = [&seen, name = std::string(name)](KeyCode code) {
            seen.push_back(name + (code == KeyCode::Back ? " back" : " other"));
        };
        k->onKeyReleased = [&seen, name = std::string(name)](KeyCode) { seen.push_back(name + " up"); };
        n->addKeyListener(std::move(k));
    }
    // Paused after its listener was added, and in front by z, so it would be first in the list if
    // pausing had no effect on keys.
    paused->pause();
    Director::get().keyPressed(KeyCode::Back);
    Director::get().keyReleased(KeyCode::Back);
    Director::get().keyPressed(KeyCode::A);
    // Press and release each run through the listeners in full before the next key event: front,
    // then back.
    EXPECT_EQ(seen, (std::vector<std::string>{"front back", "back back", "front up", "back up", "front other",
                                              "back other"}));
}

TEST_F(InputTest, KeyboardInUseFromTheFirstKeyUntilATouch) {
    Node* n = addNode(nullptr, 0);
    std::vector<bool> seen;  // what each key's listener saw: in use before this key?
    auto k = KeyListener::create();
    // Asks from inside the listener, so it records the state before the current key has taken
    // effect.
    k->onKeyPressed = [&seen](KeyCode) { seen.push_back(Director::get().getInput().isKeyboardInUse()); };
    n->addKeyListener(std::move(k));
    Input& in = Director::get().getInput();
    EXPECT_FALSE(in.isKeyboardInUse());
    // The first Tab is heard with the flag still off and turns it on; the second is heard with it
    // on. A listener can thus tell the key that wakes keyboard use from those that follow.
    in.keyPressed(KeyCode::Tab);
    in.keyPressed(KeyCode::Tab);
    EXPECT_TRUE(in.isKeyboardInUse());
    in.touchBegan(0, {5, 5});
    EXPECT_FALSE(in.isKeyboardInUse()) << "a touch puts the keyboard aside";
    in.touchEnded(0, {5, 5});
    // After the touch this counts as a first key again, hence the last false.
    in.keyPressed(KeyCode::Enter);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, KeyboardDelegateGetsTextAndBackspace) {
    struct Field : KeyboardDelegate {
        std::string text;
        int attached = 0, detached = 0;
        void insertText(const std::string& s) override { text += s; }
        void deleteBackward() override {
            // pop_back on an empty string is undefined, so a Backspace with no text must do
            // nothing.
            if (!text.empty()) text.pop_back();
        }
        void keyboardAttached() override { ++attached; }
        void keyboardDetached() override { ++detached; }
    };
    // Both live on the stack while the input object holds a pointer to the attached one, so each
    // is detached again before the test returns.
    Field one, two;
    Input& in = Director::get().getInput();
    in.textInput("lost");  // nobody attached
    in.attachKeyboard(&one);
    EXPECT_TRUE(in.isKeyboardOpen());
    in.textInput("ab");
    // Backspace comes in as a key and not as text: "ab" becomes "a", and the "c" that follows
    // gives "ac".
    in.keyPressed(KeyCode::Backspace);
    in.textInput("c");
    // Attaching a second delegate detaches the first, which is why one.detached is already 1 here
    // and the explicit call below must not raise it.
    in.attachKeyboard(&two);  // takes the keyboard over
    in.textInput("z");
    in.detachKeyboard(&one);  // not attached: ignored
    EXPECT_EQ(in.keyboardDelegate(), &two);
    in.detachKeyboard(&two);
    // Goes nowhere, as the text sent before the first attachment did, so two.text stays "z".
    in.textInput("q");
    EXPECT_EQ(one.text, "ac");
    EXPECT_EQ(two.text, "z");
    EXPECT_EQ(one.attached, 1);
    EXPECT_EQ(one.detached, 1);
    EXPECT_EQ(two.detached, 1);
    EXPECT_FALSE(in.isKeyboardOpen());
}

TEST_F(InputTest, LayerHandlersReceiveTheirListenersEvents) {
    // A dialog layer above the screen swallows what it claims; the screen gets the rest.
    struct Screen : Layer {
        // The defaults are replaced by make() before the layer is used; the handlers write through
        // the list pointer without a check.
        Events* events = nullptr;
        const char* name = "";
        bool claim = false;
        bool onTouchBegan(const Touch&) override {
            events->push_back(std::string(name) + " began");
            return claim;
        }
        void onTouchEnded(const Touch&) override { events->push_back(std::string(name) + " ended"); }
        void onKeyPressed(KeyCode k) override {
            if (k == KeyCode::Back) events->push_back(std::string(name) + " back");
        }
    };
    auto make = [this](const char* name, bool claim) {
        auto s = std::make_unique<Screen>();
        s->events = &events;
        s->name = name;
        s->claim = claim;
        // Both layers swallow what they claim. For the screen this has no effect, as nothing lies
        // behind it.
        s->listenTouches(true);
        s->listenKeys();
        return s;
    };
    add(make("screen", true), nullptr, 0);
    Screen* dialog = add(make("dialog", true), nullptr, 100);
    tap();
    Director::get().keyPressed(KeyCode::Back);
    // The dialog's claim keeps the touch from the screen, but a key press reaches both, front
    // first.
    EXPECT_EQ(events, (Events{"dialog began", "dialog ended", "dialog back", "screen back"}));
    events.clear();
    // The handler reads the flag at each new touch, so the change takes effect without registering
    // the listener again.
    dialog->claim = false;
    Director::get().touchBegan(4, {1, 1});
    Director::get().touchCancelled(4, {1, 1});
    Director::get().touchBegan(5, {1, 1});
    Director::get().touchEnded(5, {1, 1});
    // With the dialog declining, both are asked each time and the screen alone claims. Touch 4 is
    // cancelled and so adds no "ended"; touch 5 ends normally and adds one.
    EXPECT_EQ(events, (Events{"dialog began", "screen began", "dialog began", "screen began", "screen ended"}))
        << "a cancelled touch ends nothing";
}

}  // namespace
}  // namespace eng::test
