// Conventions of a desktop: name fields that stay put without an on-screen keyboard, a given name
// that the first key replaces, faint placeholders, Back out of a long room search, and a tap or
// key that jumps to the end of the splash and of the menu's intro.
#include "tests/app/AppFixture.h"

#include <functional>
#include <string>

#include "game/CustomVar.h"
#include "game/DialogPlaySelects.h"
#include "game/GlobalVar.h"
#include "game/NearbyVar.h"
#include "game/SceneMenu.h"
#include "game/SceneSelectPlayer.h"
#include "game/SceneSplash.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"

namespace {

using apptest::AppFixture;

class DesktopInput : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        playOnLoopback();
    }
    // Between the cases of one test: everything as a fresh launch finds it.
    void fresh() {
        TearDown();
        SetUp();
        runner_.audio().clearCalls();
    }
    // What the splash leaves behind, for screens opened directly.
    void afterSplash() {
        CustomVar::saveOfflineName("Ana_123");
        CustomVar::bAnim = false;
        GlobalVar::useVisibleSize({1366, 768});
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
    }
    DialogPlaySelects* openRoomView(const char* choice) {
        afterSplash();
        runner_.runScene(DialogPlaySelects::scene());
        runner_.advance(0.6);
        tapNode(button(choice));
        runner_.advance(0.6);
        return layer<DialogPlaySelects>();
    }
    std::string screen() const { return eng::describeDrawList(runner_.drawList()); }
    void advanceFrame() { runner_.stepFrames(1); }
};

// Each name field of the game, opened as a player opens it: the screen that would rise, and the field.
struct Opened {
    eng::Node* screen = nullptr;
    eng::TextField* field = nullptr;
};

class DesktopFields : public DesktopInput {
public:
    Opened menuName() {
        launchToMenu();
        SceneMenu* m = layer<SceneMenu>();
        auto* f = m ? dynamic_cast<eng::TextField*>(m->getChildByName("offlineName")) : nullptr;
        if (f) tapNode(f);
        return {m, f};
    }
    Opened seatName() {
        afterSplash();
        runner_.runScene(SceneSelectPlayer::scene());
        runner_.advance(2.0);
        SceneSelectPlayer* s = layer<SceneSelectPlayer>();
        tapNode(s->signs[0]);  // seat 0 plays: its plate shows
        runner_.advance(0.3);
        runner_.tap(s->namePlates[0]->getPosition());
        runner_.advance(0.6);
        tapNode(s->dialogPlate);
        return {s, s->field};
    }
    Opened roomSearch() {
        DialogPlaySelects* d = openRoomView("DialogPlaySelects/ButtonJoinRoom.png");
        runUntil([d] { return !d->frozen; }, 8);  // the first discovery run has ended
        tapNode(d->searchBar);
        return {d, d->searchField};
    }
    Opened roomName() {
        DialogPlaySelects* d = openRoomView("DialogPlaySelects/ButtonCreateRoom.png");
        tapNode(d->createPanel);
        return {d, d->roomNameField};
    }
};

TEST_F(DesktopFields, EveryNameFieldStaysPutWithoutAnOnScreenKeyboardAndTakesTheFirstKey) {
    const struct {
        const char* name;
        const char* shownAtOpen;  // the name the field is given when it opens
        Opened (DesktopFields::*open)();
    } cases[] = {
        {"menu: first-run name", "", &DesktopFields::menuName},
        {"player selection: seat name", "Player_1", &DesktopFields::seatName},
        {"join view: search", "", &DesktopFields::roomSearch},
        {"create view: room name", "", &DesktopFields::roomName},
    };
    for (const auto& c : cases) {
        for (bool onScreenKeyboard : {false, true}) {
            fresh();
            const std::string name = std::string(c.name) + (onScreenKeyboard ? ", on-screen keyboard" : ", desktop");
            runner_.director().getInput().setOnScreenKeyboard(onScreenKeyboard);
            const Opened o = (this->*c.open)();
            ASSERT_NE(o.field, nullptr) << name;
            ASSERT_TRUE(o.field->isAttached()) << name;
            EXPECT_EQ(o.screen->getPosition(), eng::Vec2(0, onScreenKeyboard ? 90 : 0))
                << name << ": the screen rises only above a keyboard drawn over it";
            EXPECT_EQ(o.field->getString(), c.shownAtOpen) << name;
            if (*c.shownAtOpen) {
                EXPECT_TRUE(o.field->isTextSelected()) << name;
                runner_.typeText("W");
                EXPECT_EQ(o.field->getString(), "W") << name << ": the first key replaces the given name";
            }
            // Faint, as placeholders are: at most half as strong as a typed name.
            EXPECT_LE(2 * o.field->getPlaceHolderColor().a, o.field->getTextColor().a) << name;
            runner_.typeText("\n");
            EXPECT_EQ(o.screen->getPosition(), eng::Vec2(0, 0)) << name;
        }
    }
}

TEST_F(DesktopInput, BackDuringTheRoomSearchCancelsItAndClosesTheViewAtOnce) {
    DialogPlaySelects* d = openRoomView("DialogPlaySelects/ButtonJoinRoom.png");
    ASSERT_TRUE(runUntil([d] { return d->getChildByName("layerLoading") != nullptr; }, 2)) << "the search has begun";
    runner_.advance(1.0);
    ASSERT_TRUE(d->frozen);
    ASSERT_EQ(LumoGUI::STATE, 1);
    runner_.pressKey(eng::KeyCode::Back);
    EXPECT_EQ(d->getChildByName("layerLoading"), nullptr) << "the cover goes at once";
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
    EXPECT_EQ(LumoGUI::STATE, 99) << "the selects view is opening again";
    runner_.advance(0.6);
    EXPECT_EQ(LumoGUI::STATE, 0);
    EXPECT_FALSE(d->frozen);
    EXPECT_NE(d->getChildByName("selects"), nullptr);
    runner_.advance(6);
    EXPECT_FALSE(toastShown("No room found. Refresh or start creating one")) << "nothing of the search is left";
    EXPECT_EQ(layer<DialogPlaySelects>(), d);
}

TEST_F(DesktopInput, ATapOrKeyJumpsToTheEndOfTheSplashAndOfTheMenuIntro) {
    // Without input: the screen one frame after the menu took over, and one frame after its intro.
    launch();
    ASSERT_TRUE(runUntil([this] { return layer<SceneMenu>() != nullptr; }, 6, 1.0 / 60));
    advanceFrame();
    const std::string menuShown = screen();
    ASSERT_TRUE(runUntil([this] { return !layer<SceneMenu>()->introPlaying; }, 8, 1.0 / 60));
    advanceFrame();
    const std::string introEnded = screen();
    ASSERT_EQ(runner_.audio().playCount("sfx/drop.ogg"), 3u) << "the Play button's bounces";

    const struct {
        const char* name;
        double at;  // seconds after the scene began
        std::function<void()> input;
    } inputs[] = {
        {"tap", 0.2, [this] { runner_.tap({683, 600}); }},
        {"Back", 2.0, [this] { runner_.pressKey(eng::KeyCode::Back); }},
        {"Space", 4.5, [this] { runner_.pressKey(eng::KeyCode::Space); }},
    };
    for (const auto& in : inputs) {
        fresh();
        launch();
        runner_.advance(in.at);
        in.input();
        advanceFrame();
        ASSERT_NE(layer<SceneMenu>(), nullptr) << in.name << " during the splash";
        EXPECT_EQ(screen(), menuShown) << in.name << ": the splash ends as it would have";
        EXPECT_EQ(LumoGUI::STATE, 0) << in.name << ": no dialog opened";

        runner_.advance(in.at);
        const size_t heard = runner_.audio().playCount("sfx/drop.ogg");
        in.input();
        advanceFrame();
        EXPECT_FALSE(layer<SceneMenu>()->introPlaying) << in.name << " during the intro";
        EXPECT_EQ(screen(), introEnded) << in.name << ": the intro ends as it would have";
        EXPECT_EQ(runner_.audio().playCount("sfx/drop.ogg"), heard) << in.name << ": skipped sounds stay silent";
        EXPECT_EQ(LumoGUI::STATE, 99) << in.name << ": the name panel opens, as at the intro's end";
    }
}

}  // namespace
