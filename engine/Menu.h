#pragma once
// Buttons: menu items that show a pressed picture while held and fire on release inside,
// gathered in a Menu node that takes the touches for them.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/Node.h"

namespace eng {

struct Touch;

/// Receives the item that fired.
using MenuCallback = std::function<void(Node* sender)>;

class MenuItem : public Node {
public:
    static std::unique_ptr<MenuItem> create(MenuCallback cb = nullptr);
    explicit MenuItem(MenuCallback cb = nullptr);

    /// Fires the callback when enabled.
    virtual void activate();
    /// Held down / let go (or the finger slid off).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    /// Whether a point in scene (design) space falls on the item's content rect.
    bool containsWorldPoint(Vec2 world) const;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A button with normal, selected (pressed) and disabled pictures. The pictures become children
/// anchored at (0, 0); their positions are left as the caller set them (offsets from the item's
/// bottom-left corner). The item is the size of the normal picture.
class MenuItemSprite : public MenuItem {
public:
    static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal,
                                                  std::unique_ptr<Node> selected,
                                                  std::unique_ptr<Node> disabled = nullptr,
                                                  MenuCallback cb = nullptr);
    MenuItemSprite(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                   std::unique_ptr<Node> disabled, MenuCallback cb);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void updateImages();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

/// MenuItemSprite with pictures loaded from image files (empty names: no picture).
class MenuItemImage : public MenuItemSprite {
public:
    /// Null (logged) when the normal image cannot be loaded.
    static std::unique_ptr<MenuItemImage> create(const std::string& normalFile,
                                                 const std::string& selectedFile,
                                                 const std::string& disabledFile = {},
                                                 MenuCallback cb = nullptr);
    using MenuItemSprite::MenuItemSprite;
};

/// Cycles through sub-items, showing one; a tap advances to the next and then calls back.
class MenuItemToggle : public MenuItem {
public:
    static std::unique_ptr<MenuItemToggle> create(std::vector<std::unique_ptr<MenuItem>> items,
                                                  MenuCallback cb = nullptr);
    MenuItemToggle(std::vector<std::unique_ptr<MenuItem>> items, MenuCallback cb);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

    /// Shows sub-item `index` (out-of-range values are ignored).
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const { return items_.empty() ? nullptr : items_[index_]; }
    size_t getItemCount() const { return items_.size(); }

private:
    std::vector<MenuItem*> items_;  // children, in order
    unsigned index_ = 0;
};

/// Holds menu items and handles touches for them: the item under a new touch is selected,
/// follows the finger, and fires on release over it. Placed at (0, 0), the size of the screen.
class Menu : public Node {
public:
    static std::unique_ptr<Menu> create();
    static std::unique_ptr<Menu> create(std::vector<std::unique_ptr<MenuItem>> items);
    Menu();

    MenuItem* addItem(std::unique_ptr<MenuItem> item, int z = 0, int tag = -1) {
        return addChild(std::move(item), z, tag);
    }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// The item being held, if any.
    MenuItem* getSelectedItem() const { return held(); }

    void onExit() override;
    bool placesChildrenInWindow() const override { return true; }

private:
    MenuItem* itemAt(Vec2 world) const;
    bool onTouchBegan(const Touch& t);
    void onTouchMoved(const Touch& t);
    void onTouchEnded(const Touch& t);
    void onTouchCancelled(const Touch& t);
    void release();
    MenuItem* held() const;

    MenuItem* selected_ = nullptr;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace eng
