#pragma once
// Touch and key input. Backends and tests inject events in design coordinates; the dispatcher
// offers each touch to listeners front-most first (reverse draw order) in the running scene.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/Geometry.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;   // design units
    Vec2 previous;
    Vec2 start;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }
};

/// What every listener has: the node that owns it and an on/off switch.
class ListenerBase {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getOwner() const { return owner_; }
    void setOwner(Node* n) { owner_ = n; }

private:
    Node* owner_ = nullptr;
    bool enabled_ = true;
};

/// One-by-one touches. A listener that returns true from onTouchBegan claims the touch and
/// gets its moved / ended / cancelled events; a swallowing claimer hides it from those below.
class TouchListener : public ListenerBase {
public:
    TouchListener() = default;
    ~TouchListener();
    TouchListener(const TouchListener&) = delete;
    TouchListener& operator=(const TouchListener&) = delete;
    static std::unique_ptr<TouchListener> create() { return std::make_unique<TouchListener>(); }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

/// A listener that calls h->onTouchBegan / onTouchMoved / onTouchEnded / onTouchCancelled
/// (any class with those four handlers taking a const Touch&); `h` must outlive it.
template <class H>
std::unique_ptr<TouchListener> touchListenerFor(H* h, bool swallow) {
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [h](const Touch& t) { return h->onTouchBegan(t); };
    l->onTouchMoved = [h](const Touch& t) { h->onTouchMoved(t); };
    l->onTouchEnded = [h](const Touch& t) { h->onTouchEnded(t); };
    l->onTouchCancelled = [h](const Touch& t) { h->onTouchCancelled(t); };
    return l;
}

enum class KeyCode : uint16_t {
    Unknown = 0,
    Back, Enter, Backspace, Escape, F11, Space, Tab,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};

class KeyListener : public ListenerBase {
public:
    static std::unique_ptr<KeyListener> create() { return std::make_unique<KeyListener>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

/// What a text field implements to receive typed text while it has the keyboard.
/// A delegate must detach itself before it is destroyed.
class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate() = default;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void keyboardAttached() {}
    virtual void keyboardDetached() {}
};

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void touchBegan(int id, Vec2 designPos);
    void touchMoved(int id, Vec2 designPos);
    void touchEnded(int id, Vec2 designPos);
    void touchCancelled(int id, Vec2 designPos);
    /// Back, Escape, letters...: delivered to every key listener of the running scene,
    /// front-most first. Backspace also deletes in the attached text field.
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    /// A key as a desktop keyboard sends it, with the text-field rules applied: Escape is Back,
    /// Backspace is Back unless a text field has the keyboard, and Enter there is the done key
    /// (typed as "\n", which closes the field). Every backend's keys come this way.
    void keyboardKey(KeyCode code, bool down);
    /// Whether the player is using the keyboard: set once a key press has been delivered, cleared
    /// when a touch begins (before it is delivered). Focus rings show themselves only then.
    bool isKeyboardInUse() const { return keyboardInUse_; }
    /// Typed text, forwarded to the attached keyboard delegate (if any).
    void textInput(const std::string& utf8);

    /// The on-screen keyboard: one delegate at a time; attaching another detaches the first.
    void attachKeyboard(KeyboardDelegate* delegate);
    void detachKeyboard(KeyboardDelegate* delegate);
    KeyboardDelegate* keyboardDelegate() const { return keyboard_; }
    bool isKeyboardOpen() const { return keyboard_ != nullptr; }
    /// Whether an attached keyboard is drawn over the screen (a phone's), so that a field must
    /// stand clear of it; a desktop types on its own keys. Yes unless the backend says otherwise.
    void setOnScreenKeyboard(bool drawn) { onScreenKeyboard_ = drawn; }
    bool hasOnScreenKeyboard() const { return onScreenKeyboard_; }

    /// While blocked (a scene transition) events are dropped and open touches are forgotten.
    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }
    /// Drops every claim (scene replaced, engine reset).
    void clearTouches();
    /// A listener being destroyed: forget its claims.
    void forget(const TouchListener* listener);

private:
    struct OpenTouch {
        Touch touch;
        std::vector<const TouchListener*> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Vec2 pos, Phase phase);

    std::map<int, OpenTouch> touches_;
    KeyboardDelegate* keyboard_ = nullptr;
    bool blocked_ = false;
    bool onScreenKeyboard_ = true;
    bool keyboardInUse_ = false;
};

}  // namespace eng
