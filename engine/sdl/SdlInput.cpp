/*
 * Turns SDL events into Director calls, keeping just enough state between events to match each
 * touch's moves and end to its beginning. handle() maps pointer positions from window to design
 * coordinates, and sends keys through keyFromSdl() and then key(). It never calls syncTextInput(),
 * so the caller has to run that whenever the on-screen text field may have gained or lost the
 * keyboard.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/Director.h"

namespace eng::sdl {

KeyCode keyFromSdl(SDL_Keycode key) {
    // Offsets carry over directly: SDLK_c is 2 past SDLK_a and gives A + 2. This needs KeyCode to
    // keep its letters, and likewise its digits, consecutive and in order.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(uint16_t(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(uint16_t(KeyCode::Num0) + (key - SDLK_0));
    switch (key) {
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        default: return KeyCode::Unknown;
    }
}

void SdlInput::key(KeyCode code, bool down, Director& director) { director.getInput().keyboardKey(code, down); }

// Only a finger-down passes `create`; a move or lift of a finger not in the map gets -1, which
// handle() drops.
int SdlInput::fingerTouch(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest free id, as a phone numbers its touches.
    int id = 1;
    // With ids 1 and 3 in use, 1 is found taken and 2 is returned.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, t] : fingers_) taken = taken || t == id;
        // Leaves before the loop's ++id, which would step past the free id.
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

void SdlInput::handle(const SDL_Event& e, Director& director) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touches are handled as fingers; SDL's mouse copies of them would count twice.
            const Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
            if (which == SDL_TOUCH_MOUSEID) return;
            // A motion event has no button field, so its type is tested first.
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return;
            const Vec2 px = e.type == SDL_MOUSEMOTION ? Vec2(float(e.motion.x), float(e.motion.y))
                                                      : Vec2(float(e.button.x), float(e.button.y));
            const Vec2 p = director.windowToDesign(px);
            // mouseDown_ lets through one begin per end: hovering and a release without a press
            // are ignored.
            if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
                mouseDown_ = true;
                director.touchBegan(0, p);
            } else if (e.type == SDL_MOUSEMOTION && mouseDown_) {
                director.touchMoved(0, p);
            } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
                mouseDown_ = false;
                director.touchEnded(0, p);
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Size win = director.getWindowSize();
            // SDL gives finger positions as fractions of the window: 0.25 across an 800-wide
            // window is 200.
            const Vec2 p = director.windowToDesign({e.tfinger.x * win.width, e.tfinger.y * win.height});
            const int id = fingerTouch(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            if (e.type == SDL_FINGERDOWN) {
                director.touchBegan(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                director.touchMoved(id, p);
            } else {
                // `id` is already copied, so the number is free again before the director hears of
                // the end.
                fingers_.erase(e.tfinger.fingerId);
                director.touchEnded(id, p);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode code = keyFromSdl(e.key.keysym.sym);
            if (code == KeyCode::Unknown) return;
            // Held keys repeat only where repeating means something: deleting in a text field.
            const bool deleting = code == KeyCode::Backspace && director.getInput().isKeyboardOpen();
            // SDL marks repeats on key-down only, so releases still pass.
            if (e.key.repeat && !deleting) return;
            key(code, e.type == SDL_KEYDOWN, director);
            return;
        }
        case SDL_TEXTINPUT:
            if (director.getInput().isKeyboardOpen()) director.textInput(e.text.text);
            return;
        default:
            return;
    }
}

void SdlInput::syncTextInput(Director& director) {
    const bool want = director.getInput().isKeyboardOpen();
    // SDL is called only on a change, so this is cheap to run every frame.
    if (want == textInput_) return;
    textInput_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace eng::sdl
