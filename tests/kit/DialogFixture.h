#pragma once
// A running KitScene for the dialog tests, and what a dialog's parts are, as text.
#include "tests/kit/KitFixture.h"
#include "tests/kit/KitScene.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"

namespace kit_test {

/// A node as text: the frame of a sprite or button, "toggle <name>", "label <text>",
/// "skeleton <texture>", "menu <name>".
inline std::string describe(const eng::Node& node) {
    if (auto* s = dynamic_cast<const eng::Sprite*>(&node)) return s->getSpriteFrame() ? s->getSpriteFrame()->name : "sprite";
    if (auto* b = dynamic_cast<const eng::MenuItemSprite*>(&node)) return describe(*b->getNormalImage());
    if (dynamic_cast<const eng::MenuItemToggle*>(&node)) return "toggle " + node.getName();
    if (auto* l = dynamic_cast<const eng::Label*>(&node)) return "label " + l->getString();
    if (auto* k = dynamic_cast<const eng::SkeletonNode*>(&node))
        return "skeleton " + (k->skeletonData() ? k->skeletonData()->atlas.texture : std::string("(empty)"));
    if (dynamic_cast<const eng::Menu*>(&node)) return "menu " + node.getName();
    return "node";
}

class DialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        runner().runScene(KitScene::scene(&layer_));
        ASSERT_TRUE(layer_);
    }

    /// Opens through the protocol and waits until it is open.
    void openFully(int dialog) {
        ASSERT_TRUE(layer_->open(dialog)) << dialogName(dialog);
        runner().advance(0.55);
        ASSERT_EQ(LumoGUI::STATE, dialog) << dialogName(dialog);
    }
    eng::Node* dialog(int d) const { return layer_->getChildByName(dialogName(d)); }
    eng::Menu* dialogMenu(int d) const {
        eng::Node* dim = dialog(d);
        return dim ? dynamic_cast<eng::Menu*>(dim->getChildByName("pMenu")) : nullptr;
    }
    /// The menu item of the open dialog whose picture is `frame` (or whose name is `frame`).
    eng::MenuItem* item(int d, const std::string& frame) const;

    KitScene* layer_ = nullptr;
};

inline eng::MenuItem* DialogTest::item(int d, const std::string& frame) const {
    eng::Menu* menu = dialogMenu(d);
    if (!menu) return nullptr;
    for (const auto& child : menu->getChildren())
        if (describe(*child) == frame || child->getName() == frame) return dynamic_cast<eng::MenuItem*>(child.get());
    return nullptr;
}

}  // namespace kit_test
