/*
 * Routes touches and keys to listeners on the nodes of the running scene, and typed text to the
 * one attached keyboard delegate. A touch is offered around once, when it begins; its claimers are
 * stored under its id, and later events go straight to them until it ends or is cancelled. Keys
 * keep no such record and search the scene on each event.
 */
#include "engine/Input.h"
#include <algorithm>
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

namespace {

// Nodes in draw order (negative z children, the node, the rest), running ones only.
void collectDrawOrder(Node* n, std::vector<Node*>& out) {
    if (!n->isRunning()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Relies on children being sorted by z order: with -1, 0 and 2, this loop takes -1, then come
    // the node itself, 0 and 2.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i].get(), out);
    out.push_back(n);
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), out);
}

bool accepts(const Node* owner) { return owner && owner->isRunning() && !owner->isPaused(); }

// Listeners front-most first: the last drawn node is the first asked.
template <class L>
std::vector<L*> frontToBack(const std::vector<std::unique_ptr<L>>& (Node::*list)() const) {
    std::vector<L*> out;
    Scene* scene = Director::get().getRunningScene();
    if (!scene) return out;
    std::vector<Node*> order;
    collectDrawOrder(scene, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Skips only the paused node's own listeners; its children are still asked unless they are
        // paused too.
        if ((*it)->isPaused()) continue;
        for (const auto& l : ((*it)->*list)()) out.push_back(l.get());
    }
    return out;
}

}  // namespace

TouchListener::~TouchListener() {
    if (Director* d = Director::instance()) d->getInput().forget(this);
}

void Input::touchBegan(int id, Vec2 pos) {
    if (blocked_) return;
    keyboardInUse_ = false;
    if (touches_.count(id)) deliver(id, pos, Phase::Cancelled);  // a stale touch with this id
    touches_[id].touch = Touch{id, pos, pos, pos};
    const Touch touch = touches_[id].touch;
    TraversalGuard guard;  // handlers may remove nodes, listeners or the scene
    for (TouchListener* l : frontToBack(&Node::touchListeners)) {
        // Owner state is checked again because an earlier handler may have paused or removed the
        // node since the list was built.
        if (!l->isEnabled() || !l->onTouchBegan || !accepts(l->getOwner())) continue;
        if (!l->onTouchBegan(touch)) continue;
        auto it = touches_.find(id);
        if (it == touches_.end()) return;  // a handler dropped every touch
        it->second.claimers.push_back(l);
        if (l->isSwallowTouches()) break;
    }
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.claimers.empty()) touches_.erase(it);
}

void Input::touchMoved(int id, Vec2 pos) { deliver(id, pos, Phase::Moved); }
void Input::touchEnded(int id, Vec2 pos) { deliver(id, pos, Phase::Ended); }
void Input::touchCancelled(int id, Vec2 pos) { deliver(id, pos, Phase::Cancelled); }

void Input::deliver(int id, Vec2 pos, Phase phase) {
    if (blocked_) return;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // nobody claimed it
    // Saved before location is overwritten: a move from (10,10) to (15,12) leaves previous at
    // (10,10), so the delta is (5,2).
    it->second.touch.previous = it->second.touch.location;
    it->second.touch.location = pos;
    const Touch touch = it->second.touch;
    const std::vector<const TouchListener*> claimers = it->second.claimers;
    // An ended or cancelled touch leaves the map before handlers run, so one of them can begin a
    // touch with the same id. The copies above outlive the erased entry.
    if (phase != Phase::Moved) touches_.erase(it);
    TraversalGuard guard;
    for (const TouchListener* l : claimers) {
        // Unlike in touchBegan, pausing the owner does not stop the events of a touch it has
        // already claimed.
        if (!l->isEnabled() || !l->getOwner() || !l->getOwner()->isRunning()) continue;
        const auto& fn = phase == Phase::Moved   ? l->onTouchMoved
                         : phase == Phase::Ended ? l->onTouchEnded
                                                 : l->onTouchCancelled;
        if (fn) fn(touch);
    }
}

void Input::keyPressed(KeyCode code) {
    if (blocked_) return;
    TraversalGuard guard;
    if (code == KeyCode::Backspace && keyboard_) keyboard_->deleteBackward();
    for (KeyListener* l : frontToBack(&Node::keyListeners))
        if (l->isEnabled() && l->onKeyPressed && accepts(l->getOwner())) l->onKeyPressed(code);
    // After delivery, so that listeners still see whether the keyboard was in use before this key.
    keyboardInUse_ = true;
}

void Input::keyReleased(KeyCode code) {
    if (blocked_) return;
    TraversalGuard guard;
    for (KeyListener* l : frontToBack(&Node::keyListeners))
        if (l->isEnabled() && l->onKeyReleased && accepts(l->getOwner())) l->onKeyReleased(code);
}

void Input::keyboardKey(KeyCode code, bool down) {
    const bool typing = isKeyboardOpen();
    if (code == KeyCode::Escape || (code == KeyCode::Backspace && !typing)) code = KeyCode::Back;
    if (code == KeyCode::Enter && typing) {
        if (down) textInput("\n");
        return;
    }
    if (down) keyPressed(code);
    else keyReleased(code);
}

void Input::textInput(const std::string& utf8) {
    if (blocked_ || !keyboard_ || utf8.empty()) return;
    TraversalGuard guard;
    keyboard_->insertText(utf8);
}

void Input::attachKeyboard(KeyboardDelegate* delegate) {
    if (keyboard_ == delegate) return;
    if (KeyboardDelegate* old = keyboard_) {
        // Cleared before the callback, so the old delegate sees no open keyboard and detaching
        // itself there does nothing.
        keyboard_ = nullptr;
        old->keyboardDetached();
    }
    keyboard_ = delegate;
    if (keyboard_) keyboard_->keyboardAttached();
}

void Input::detachKeyboard(KeyboardDelegate* delegate) {
    // A field that has already lost the keyboard cannot close it for the new holder.
    if (!delegate || keyboard_ != delegate) return;
    keyboard_ = nullptr;
    delegate->keyboardDetached();
}

void Input::setBlocked(bool blocked) {
    blocked_ = blocked;
    // Claimers get no cancelled call, and a finger still down after unblocking is ignored until it
    // begins a new touch.
    if (blocked) clearTouches();
}

void Input::clearTouches() { touches_.clear(); }

void Input::forget(const TouchListener* listener) {
    // The touch stays in the map even with no claimers left, until it ends, is cancelled or is
    // cleared.
    for (auto& [id, open] : touches_) std::erase(open.claimers, listener);
}

}  // namespace eng
