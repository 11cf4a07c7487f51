/*
 * Places a named picture under a parent, which must not be null because it is dereferenced
 * unchecked.
 */
#include "game/kit/SeatLayout.h"

#include "game/kit/LumoRes.h"
#include "engine/Sprite.h"

namespace seats {

eng::Sprite* addSprite(eng::Node* parent, const char* name, eng::Vec2 pos, int z) {
    auto s = LumoRes::createSprite(name);
    if (!s) s = eng::Sprite::create();
    s->setPosition(pos);
    return parent->addChild(std::move(s), z);
}

}  // namespace seats
