#pragma once
// What every screen of the game shares: the frozen flag and next-scene selector, the opening and
// closing life cycle, one swallowing touch listener and a key listener, the keyboard focus, and the
// steps that open and close a standard dialog under LumoGUI::STATE.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Layer.h"
#include "game/kit/FocusRing.h"

namespace eng {
class Menu;
class Scene;
}  // namespace eng

class LumoScene : public eng::Layer {
public:
    bool frozen = false;
    int nextScene = 0;

    virtual void onfreeze() { frozen = true; }
    virtual void unfreeze() { frozen = false; }
    /// Freezes, runs the entrance animations (none here) and ends in afterOpening.
    virtual void playOpening() {
        onfreeze();
        afterOpening();
    }
    virtual void afterOpening() { unfreeze(); }
    virtual void playClosing() {
        onfreeze();
        afterClosing();
    }
    virtual void afterClosing() {}

    /// A new engine scene holding the layer with tag 1 (an empty scene when the layer is null).
    static std::unique_ptr<eng::Scene> wrap(std::unique_ptr<eng::Layer> layer);

    /// The screen's own controls the keyboard may reach now (its dialogs add theirs); none here.
    virtual std::vector<focus::Target> focusTargets() { return {}; }
    /// The screen's keyboard focus (null before listenTouchesAndKeys).
    focus::Ring* focusRing() const { return focusRing_; }

protected:
    /// Registers the scene's one-by-one touch listener (swallowing) and its key listener, and sets
    /// up the keyboard focus over focusTargets.
    void listenTouchesAndKeys(std::function<bool(const eng::Touch&)> began, std::function<void(eng::KeyCode)> key,
                              std::function<void(const eng::Touch&)> moved = nullptr,
                              std::function<void(const eng::Touch&)> ended = nullptr);

    /// Opening protocol: ignored when frozen or a dialog is open; freezes, STATE 99, click,
    /// disables `menu`, runs `show`, and 0.5 s later STATE = state and unfreezes.
    bool openDialog(int state, eng::Menu* menu, const std::function<void()>& show);
    /// Closing protocol: ignored when frozen; click, freeze, closes `name`, and 0.5 s later STATE 0,
    /// enables `menu` again and unfreezes.
    bool closeDialog(const char* name, eng::Menu* menu, std::function<void()> afterClosed = nullptr);
    /// Stops the layer's actions and all effects, STATE 0, then replaces the running scene with a fade.
    void leaveTo(std::unique_ptr<eng::Scene> next, float fade);
    /// Runs fn after `seconds` on this layer.
    void after(float seconds, std::function<void()> fn);

private:
    focus::Ring* focusRing_ = nullptr;
};
