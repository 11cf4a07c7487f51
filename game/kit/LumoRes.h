#pragma once
// The kit's image factory: sprites and buttons from asset names, and texture packs.
#include <memory>
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace eng { class Node; }

class LumoRes {
public:
    LumoRes() = delete;

    /// 0: plain files under "gfx/"; 1: frames of loaded texture packs; 2: one fixed picture.
    static int mode;

    /// A new sprite, or null when the file or frame does not exist (or the mode is unknown).
    static std::unique_ptr<eng::Sprite> createSprite(const std::string& name);
    /// Re-initialises an existing sprite in place with another image.
    static void initSprite(eng::Sprite* sprite, const std::string& name);

    /// A button without callback (one state of a toggle).
    static std::unique_ptr<eng::MenuItemSprite> createButton(const std::string& name, int pressedAlign,
                                                             int plainFile);
    static std::unique_ptr<eng::MenuItemSprite> createButton(const std::string& name, eng::MenuCallback cb,
                                                             int pressedAlign, int plainFile);
    /// As above, with a disabled image.
    static std::unique_ptr<eng::MenuItemSprite> createButton(const std::string& name,
                                                             const std::string& disabledName,
                                                             eng::MenuCallback cb, int pressedAlign,
                                                             int plainFile);
    /// A button with a plain pressed image at `pos` and `scale`, put at the end of `items` (a menu
    /// still to be made); null, with nothing added, when its picture is missing.
    static eng::MenuItem* addButton(std::vector<std::unique_ptr<eng::MenuItem>>& items, const std::string& name,
                                    eng::MenuCallback cb, eng::Vec2 pos, float scale);

    static void loadTexturePack(const std::string& pack);
    static void unloadTexturePack(const std::string& pack);
    /// Gives a particle system the picture of an asset; kind is 0 to 10.
    static void setParticleTexture(eng::Node* particleSystem, int kind, const std::string& name);

    /// Offset of the pressed image inside the button for each alignment (0 to 7; else none).
    static eng::Vec2 pressedOffset(int align, float w, float h);
};
