// SDL events turned into the director's touches, keys and text.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextField.h"
#include "engine/sdl/SdlInput.h"

namespace eng::sdl::test {
namespace {

// Builds SDL events by hand, passes them through SdlInput to the director, and compares what the
// scene's listeners record with the expected touches, keys and text. The fixture puts a scene with
// one touch and one key listener on the director before a test starts, and both listeners append
// to the shared record, so order matters in the comparisons. Touches are written as phase, id and
// whole design coordinates. Design space has y pointing up, while SDL window positions have it
// pointing down.
struct Recorded {
    std::vector<std::string> touches;
    std::vector<KeyCode> keys;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::get().setWindowSize(683, 384);  // half the design size: two units a pixel
        auto scene = Scene::create();
        // Taken before the scene is moved into the director, which owns it from then on; the
        // pointer is good only until the director is reset.
        scene_ = scene.get();
        auto touch = TouchListener::create();
        auto note = [this](const char* phase) {
            // The closure outlives SetUp, so it copies the phase pointer; that works because the
            // phases passed in are string literals.
            return [this, phase](const Touch& t) {
                rec_.touches.push_back(std::string(phase) + std::to_string(t.id) + "@" +
                                       std::to_string(int(t.location.x)) + "," + std::to_string(int(t.location.y)));
            };
        };
        // The recording closure returns nothing, while this callback has to return a bool, hence
        // the wrapper.
        touch->onTouchBegan = [note](const Touch& t) {
            note("began")(t);
            return true;
        };
        touch->onTouchMoved = note("moved");
        touch->onTouchEnded = note("ended");
        scene->addTouchListener(std::move(touch));
        auto keys = KeyListener::create();
        keys->onKeyPressed = [this](KeyCode k) { rec_.keys.push_back(k); };
        scene->addKeyListener(std::move(keys));
        Director::get().runWithScene(std::move(scene));
        Director::get().tick(0);
    }
    void TearDown() override { Director::reset(); }

    void send(SDL_Event e) { input_.handle(e, Director::get()); }
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are different members of the SDL_Event union, so the position
        // must go into the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }

    Scene* scene_ = nullptr;
    SdlInput input_;
    Recorded rec_;
};

TEST_F(InputTest, MouseIsTouchZeroInDesignUnits) {
    send(mouse(SDL_MOUSEMOTION, 5, 5));  // no button: not a touch
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 300));
    // 110 * 2 gives x 220, and 768 - 290 * 2 gives y 188.
    send(mouse(SDL_MOUSEMOTION, 110, 290));
    send(mouse(SDL_MOUSEBUTTONUP, 120, 280));
    SDL_Event copy = mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    copy.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a finger
    // If this copy were let through, the list would end with a fourth entry, "began0@2,766".
    send(copy);
    EXPECT_EQ(rec_.touches, (std::vector<std::string>{"began0@200,168", "moved0@220,188", "ended0@240,208"}));
}

TEST_F(InputTest, FingersAreTouchesOfTheirOwn) {
    send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // Finger positions are fractions of the window: 0.25 * 1366 is 341.5, recorded as 341, and a y
    // of 1 is the bottom edge, design y 0.
    send(finger(SDL_FINGERDOWN, 88, 0.25f, 1.0f));
    send(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    send(finger(SDL_FINGERDOWN, 99, 0.0f, 0.0f));  // takes the freed id 1
    send(finger(SDL_FINGERMOTION, 12, 0.1f, 0.1f));  // never went down
    // Finger ids start at 1 because 0 belongs to the mouse. The motion of finger 12 adds no entry.
    EXPECT_EQ(rec_.touches, (std::vector<std::string>{"began1@683,384", "began2@341,0", "ended1@683,384",
                                                      "began1@0,768"}));
}

TEST_F(InputTest, KeysOutsideATextField) {
    const struct {
        const char* name;
        SDL_Keycode sdl;
        bool repeat;
        std::vector<KeyCode> want;
    } cases[] = {
        {"escape is back", SDLK_ESCAPE, false, {KeyCode::Back}},
        {"backspace is back", SDLK_BACKSPACE, false, {KeyCode::Back}},
        {"held backspace does not repeat back", SDLK_BACKSPACE, true, {}},
        {"Android back", SDLK_AC_BACK, false, {KeyCode::Back}},
        {"letter", SDLK_q, false, {KeyCode::Q}},
        {"digit", SDLK_7, false, {KeyCode::Num7}},
        {"enter", SDLK_RETURN, false, {KeyCode::Enter}},
        {"unused key", SDLK_F3, false, {}},
    };
    for (const auto& c : cases) {
        // The record is shared by the whole loop, so keys from the previous case must go first.
        rec_.keys.clear();
        send(key(c.sdl, c.repeat));
        EXPECT_EQ(rec_.keys, c.want) << c.name;
    }
}

TEST_F(InputTest, TextFieldTakesTextBackspaceAndEnterAsDone) {
    TextField* field = scene_->addChild(TextField::create("name", "fonts/x.ttf", 24));
    ASSERT_TRUE(field->attachWithIME());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Anaé", sizeof(text.text.text));
    send(text);
    // The é takes two bytes in UTF-8 but is one character to delete. Two deletions leave "An";
    // removing single bytes would leave "Ana".
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_BACKSPACE, true));  // held: keeps deleting
    EXPECT_EQ(field->getString(), "An");
    EXPECT_EQ(rec_.keys, (std::vector<KeyCode>{KeyCode::Backspace, KeyCode::Backspace})) << "not Back in a field";
    send(key(SDLK_RETURN));
    EXPECT_FALSE(field->isAttached()) << "Enter closes the field";
    EXPECT_EQ(field->getString(), "An");
    // The same event was accepted earlier, so only the detached field can explain the unchanged
    // string.
    send(text);
    EXPECT_EQ(field->getString(), "An") << "text with no field attached is dropped";
}

}  // namespace
}  // namespace eng::sdl::test
