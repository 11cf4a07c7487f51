#pragma once
// SDL events into the director's input: the mouse is touch 0 and each finger a touch of its own,
// all in design coordinates; keys become key codes; typed text goes to the attached text field.
#include <SDL.h>

#include <map>
#include "engine/Input.h"

namespace eng {
class Director;
}

namespace eng::sdl {

class SdlInput {
public:
    /// Mouse, finger, key and text events go to `director`; other events are left alone.
    void handle(const SDL_Event& event, Director& director);
    /// A key as the desktop keyboard sends it (Input::keyboardKey: Escape is Back, and the
    /// text-field rules).
    void key(KeyCode code, bool down, Director& director);
    /// Turns SDL text input on while a text field has the keyboard, off otherwise.
    void syncTextInput(Director& director);

private:
    int fingerTouch(SDL_FingerID finger, bool create);

    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // finger → touch id (1 and up; 0 is the mouse)
    bool textInput_ = false;
};

/// The key code of an SDL key; KeyCode::Unknown for keys the game does not use.
KeyCode keyFromSdl(SDL_Keycode key);

}  // namespace eng::sdl
