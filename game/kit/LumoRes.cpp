/*
 * Turns asset names into sprites, buttons and particle pictures, with one shared mode deciding
 * where the pictures come from. The mode is read afresh on each call, so changing it affects later
 * calls and leaves existing sprites alone. In mode 1 a texture pack has to be loaded before
 * pictures are requested from it. Button creation funnels into the overload with a disabled image,
 * which builds the sprites and hands them to the menu item. A missing picture comes back as null,
 * so callers have to check.
 */
#include "game/kit/LumoRes.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/SpriteFrameCache.h"

int LumoRes::mode = 1;

namespace {

std::string fixedPicture() { return eng::writablePath() + "/SceneRead/BGScene.png"; }

// A non-zero plainFile bypasses the mode: the name is then used as the path as it stands, without
// the "gfx/" prefix.
std::unique_ptr<eng::Sprite> imageFor(const std::string& name, int plainFile) {
    if (plainFile != 0) return eng::Sprite::create(name);
    return LumoRes::createSprite(name);
}

}  // namespace

std::unique_ptr<eng::Sprite> LumoRes::createSprite(const std::string& name) {
    switch (mode) {
        case 0: return eng::Sprite::create("gfx/" + name);
        case 1: return eng::Sprite::createWithSpriteFrameName(name);
        case 2: return eng::Sprite::create(fixedPicture());
        default: return nullptr;
    }
}

// A null sprite is ignored, and an unknown mode leaves the sprite with the image it had.
void LumoRes::initSprite(eng::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    switch (mode) {
        case 0: sprite->initWithFile("gfx/" + name); break;
        case 1: sprite->initWithSpriteFrameName(name); break;
        case 2: sprite->initWithFile(fixedPicture()); break;
        default: break;
    }
}

// For a 100 by 40 image the full gaps are 10 and 4 and the half gaps 5 and 2. Alignment 0 then
// gives (5, 2), which centres the image, and 2 gives (10, 4), which holds it at the top right
// corner. An unknown value keeps it at the bottom left.
eng::Vec2 LumoRes::pressedOffset(int align, float w, float h) {
    // Computed as the engine did, in single precision: the space the 0.9 image leaves.
    const float fullW = w - 0.9f * w, fullH = h - 0.9f * h;
    const float halfW = (w - 0.9f * w) / 2, halfH = (h - 0.9f * h) / 2;
    switch (align) {
        case 0: return {halfW, halfH};
        case 1: return {halfW, fullH};
        case 2: return {fullW, fullH};
        case 3: return {fullW, halfH};
        case 4: return {0, fullH};
        case 5: return {halfW, 0};
        case 6: return {fullW, 0};
        case 7: return {0, halfH};
        default: return {0, 0};
    }
}

std::unique_ptr<eng::MenuItemSprite> LumoRes::createButton(const std::string& name, const std::string& disabledName,
                                                           eng::MenuCallback cb, int pressedAlign, int plainFile) {
    auto normal = imageFor(name, plainFile);
    // The item takes ownership of both images and only this one is shrunk and darkened, so they
    // must be separate sprites.
    auto pressed = imageFor(name, plainFile);
    if (!normal || !pressed) {
        eng::log("LumoRes: no image \"%s\" for a button", name.c_str());
        return nullptr;
    }
    pressed->setScale(0.9f);
    pressed->setColor({166, 166, 166});
    // The full size is needed here because pressedOffset applies the 0.9 itself; that factor and
    // the scale above must change together.
    eng::Size size = pressed->getContentSize();
    // The menu item puts its images at its bottom-left corner with anchor (0, 0); the offset
    // keeps the shrunken image where the alignment asks.
    pressed->setPosition(pressedOffset(pressedAlign, size.width, size.height));
    std::unique_ptr<eng::Sprite> disabled;
    if (!disabledName.empty()) {
        disabled = imageFor(disabledName, plainFile);
        // Unlike the other two images, a missing disabled one is only logged, and the button is
        // still made without it.
        if (!disabled) eng::log("LumoRes: no disabled image \"%s\"", disabledName.c_str());
    }
    return eng::MenuItemSprite::create(std::move(normal), std::move(pressed), std::move(disabled), std::move(cb));
}

std::unique_ptr<eng::MenuItemSprite> LumoRes::createButton(const std::string& name, int pressedAlign, int plainFile) {
    return createButton(name, std::string(), nullptr, pressedAlign, plainFile);
}

std::unique_ptr<eng::MenuItemSprite> LumoRes::createButton(const std::string& name, eng::MenuCallback cb,
                                                           int pressedAlign, int plainFile) {
    return createButton(name, std::string(), std::move(cb), pressedAlign, plainFile);
}

eng::MenuItem* LumoRes::addButton(std::vector<std::unique_ptr<eng::MenuItem>>& items, const std::string& name,
                                  eng::MenuCallback cb, eng::Vec2 pos, float scale) {
    // Alignment 0 centres the pressed image, and plainFile 0 lets the mode choose the source.
    auto b = createButton(name, std::move(cb), 0, 0);
    if (!b) return nullptr;
    b->setPosition(pos);
    b->setScale(scale);
    items.push_back(std::move(b));
    // The pointer survives growth of the vector, which moves only the owning pointers, and stays
    // valid as long as the item itself lives.
    return items.back().get();
}

void LumoRes::loadTexturePack(const std::string& pack) {
    if (mode != 1) return;
    std::string base = "tpack/" + pack;
    if (!eng::SpriteFrameCache::shared().addSpriteFramesWithFile(base + ".plist", base + ".png"))
        eng::log("LumoRes: texture pack \"%s\" could not be loaded", pack.c_str());
}

void LumoRes::unloadTexturePack(const std::string& pack) {
    // Frames are removed only while the mode is 1, so a pack loaded in that mode must be unloaded
    // before switching away.
    if (mode != 1) return;
    eng::SpriteFrameCache::shared().removeSpriteFramesFromFile("tpack/" + pack + ".plist");
}

void LumoRes::setParticleTexture(eng::Node* particleSystem, int kind, const std::string& name) {
    // Every particle kind is one engine class here, so the eleven kinds are handled alike.
    auto* system = dynamic_cast<eng::ParticleSystem*>(particleSystem);
    // The cast also yields null for a null node or one that is no particle system, so both are
    // ignored.
    if (!system || kind < 0 || kind > 10) return;
    if (mode == 0) {
        system->setTexture("gfx/" + name);
    } else if (mode == 1) {
        // The frame's texture together with its rectangle in it, through a sprite as for any picture.
        auto sprite = createSprite(name);
        if (sprite && sprite->getSpriteFrame()) system->setSpriteFrame(*sprite->getSpriteFrame());
    }
}
