/*
 * Uses the node's tag as a lock: an accepted touch swaps 1 for 9, and a delayed callback puts 1
 * back together with the idle pose.
 */
#include "game/kit/CharacterPoke.h"

#include <cstdio>

#include "game/kit/LumoAudio.h"
#include "engine/Action.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"

bool pokeCharacter(eng::SkeletonNode* c, int seat, eng::Vec2 p) {
    if (!c || c->getTag() != 1 || !c->getBoundingBox().containsPoint(p)) return false;
    c->setTag(9);
    char name[32];
    // Seats count from 0 and sound names from 1, so seat 0 plays monster_1A or monster_1B.
    std::snprintf(name, sizeof name, eng::randomInt(0, 1) == 1 ? "sfx/monster_%dA" : "sfx/monster_%dB", seat + 1);
    LumoAudio::playEffect(name);
    c->setAnimation(1, "Klik", false);
    c->runAction(eng::act::sequence(eng::act::delay(2.0f), eng::act::call([c] {
                                        c->setTag(1);
                                        c->clearTracks();
                                        c->setToSetupPose();
                                        c->setAnimation(0, "Idle", true);
                                    })));
    return true;
}
