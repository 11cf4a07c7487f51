/*
 * Turns touches into button presses. A menu listens for touches, finds the topmost item under the
 * finger and marks it selected, moves that mark as the finger slides, and activates the item if
 * the release still falls on it. Items react by switching pictures or, for a toggle, by advancing
 * to the next sub-item before calling back. The menu keeps only a bare pointer to the pressed
 * item, so it checks that the item is still its child before touching it.
 */
#include "engine/Menu.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace eng {
namespace {

// Walks up to the root because a hidden ancestor leaves the node's own flag set.
bool visibleInTree(const Node* n) {
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void placeImage(Node* image) {
    if (image) image->setAnchorPoint({0, 0});
}

}  // namespace

// ---- MenuItem ----

std::unique_ptr<MenuItem> MenuItem::create(MenuCallback cb) { return std::make_unique<MenuItem>(std::move(cb)); }

// A centred anchor makes position mean the middle of the button, and scaling or rotation turn
// about that middle.
MenuItem::MenuItem(MenuCallback cb) : callback_(std::move(cb)) { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    // Calling an empty std::function throws, so an item without a callback does nothing.
    if (enabled_ && callback_) callback_(this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    Transform t = getNodeToWorldTransform();
    // A node shrunk to nothing (scale 0 before a pop-in) cannot be hit.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-9f) return false;
    // Testing in the item's own space lets rotated and scaled buttons be hit by their true shape,
    // not by their bounding box.
    Vec2 local = t.inverse().apply(world);
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

// ---- MenuItemSprite ----

std::unique_ptr<MenuItemSprite> MenuItemSprite::create(std::unique_ptr<Node> normal,
                                                       std::unique_ptr<Node> selected,
                                                       std::unique_ptr<Node> disabled,
                                                       MenuCallback cb) {
    return std::make_unique<MenuItemSprite>(std::move(normal), std::move(selected),
                                            std::move(disabled), std::move(cb));
}

MenuItemSprite::MenuItemSprite(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                               std::unique_ptr<Node> disabled, MenuCallback cb)
    : MenuItem(std::move(cb)) {
    if (normal) {
        // The size has to be read before the next line moves the picture away. Without a normal
        // picture the content size is not set here.
        setContentSize(normal->getContentSize());
        normal_ = addChild(std::move(normal), 0);
    }
    if (selected) selectedImage_ = addChild(std::move(selected), 0);
    if (disabled) disabled_ = addChild(std::move(disabled), 0);
    placeImage(normal_);
    placeImage(selectedImage_);
    placeImage(disabled_);
    updateImages();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemSprite::updateImages() {
    // Exactly one picture shows; a missing pressed or disabled picture falls back to the normal one.
    Node* shown = normal_;
    // Disabled wins over pressed: a disabled item without a disabled picture shows the normal one
    // even while it is held.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_}) {
        if (n) n->setVisible(n == shown);
    }
}

// ---- MenuItemImage ----

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile,
                                                     const std::string& selectedFile,
                                                     const std::string& disabledFile,
                                                     MenuCallback cb) {
    auto normal = Sprite::create(normalFile);
    if (!normal) {
        log("menu: no image for button '%s'", normalFile.c_str());
        return nullptr;
    }
    // A pressed or disabled picture that fails to load becomes null like an empty name, and the
    // button falls back to its normal picture.
    auto load = [](const std::string& f) { return f.empty() ? nullptr : Sprite::create(f); };
    return std::make_unique<MenuItemImage>(std::move(normal), load(selectedFile), load(disabledFile),
                                           std::move(cb));
}

// ---- MenuItemToggle ----

std::unique_ptr<MenuItemToggle> MenuItemToggle::create(std::vector<std::unique_ptr<MenuItem>> items,
                                                       MenuCallback cb) {
    return std::make_unique<MenuItemToggle>(std::move(items), std::move(cb));
}

MenuItemToggle::MenuItemToggle(std::vector<std::unique_ptr<MenuItem>> items, MenuCallback cb)
    : MenuItem(std::move(cb)) {
    for (auto& item : items) {
        // Null entries are dropped, so indexes count only the items kept.
        if (!item) continue;
        item->setAnchorPoint({0, 0});
        item->setPosition(0, 0);
        items_.push_back(addChild(std::move(item), 0));
    }
    setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    // The outgoing sub-item is released first, or it would still look pressed when the cycle comes
    // back to it. The new one is not marked pressed here.
    if (MenuItem* old = items_[index_]; old->isSelected()) old->unselected();
    index_ = index;
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    // The toggle takes the size of the sub-item on show, so its touch area changes with it.
    setContentSize(items_[index_]->getContentSize());
}

void MenuItemToggle::activate() {
    if (!isEnabled() || items_.empty()) return;
    // Wraps around: with 3 items, index 2 goes to (2 + 1) % 3 = 0. The callback then reads the new
    // index; the sub-items' own callbacks are not fired.
    setSelectedIndex((index_ + 1) % unsigned(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    for (MenuItem* item : items_) item->setEnabled(on);
}

// ---- Menu ----

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

std::unique_ptr<Menu> Menu::create(std::vector<std::unique_ptr<MenuItem>> items) {
    auto menu = std::make_unique<Menu>();
    for (auto& item : items) {
        if (item) menu->addItem(std::move(item));
    }
    return menu;
}

Menu::Menu() {
    setContentSize(Director::get().getVisibleSize());
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The callbacks capture a bare this, which works because the menu owns the listener and so
    // outlives it in normal use.
    listener->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    addTouchListener(std::move(listener));
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    // Ending the press here means the rest of that touch is ignored, even if the menu is enabled
    // again before the finger lifts.
    if (!on) release();
}

void Menu::onExit() { release(); }

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& children = getChildren();
    // Children are kept in draw order, so going backwards finds the item drawn on top first. Only
    // direct children count.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& t) {
    // One touch is followed at a time; a second finger is refused until the first ends.
    if (tracking_ || !enabled_ || !visibleInTree(this)) return false;
    MenuItem* item = itemAt(t.getLocation());
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& t) {
    if (!tracking_) return;
    MenuItem* item = enabled_ ? itemAt(t.getLocation()) : nullptr;
    MenuItem* old = held();
    if (item == old) return;
    if (old) old->unselected();
    // Sliding off leaves this null while tracking_ stays true, so the finger can return to the
    // item or press another one.
    selected_ = item;
    if (selected_) selected_->selected();
}

void Menu::onTouchEnded(const Touch& t) {
    if (!tracking_) return;
    // Re-check on release: the item may have been disabled or moved while held.
    MenuItem* item = enabled_ ? itemAt(t.getLocation()) : nullptr;
    MenuItem* last = held();
    // The press is cleared before the callback runs, so a callback that disables or removes the
    // menu finds no press in progress.
    release();
    if (last && last == item) last->activate();
}

void Menu::onTouchCancelled(const Touch&) { release(); }

MenuItem* Menu::held() const {
    // The held item may have left the menu since; only touch it while it is still a child.
    if (!selected_) return nullptr;
    // Only addresses are compared, so selected_ is not dereferenced before a match proves the item
    // is still here.
    for (const auto& child : getChildren()) {
        if (child.get() == selected_) return selected_;
    }
    return nullptr;
}

void Menu::release() {
    if (MenuItem* item = held()) item->unselected();
    selected_ = nullptr;
    tracking_ = false;
}

}  // namespace eng
