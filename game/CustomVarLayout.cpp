/*
 * Small helpers that scenes share: panel colours, name cleaning and the loading cover. The cover
 * is tied together by its node name, which the add sets and the remove looks up, so no pointer to
 * it is kept.
 */
#include "game/CustomVar.h"

#include "game/GlobalVar.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "game/kit/LumoRes.h"

eng::Color3B CustomVar::getColorPanel(int n) {
    switch (n) {
        case 1: return {255, 0, 0};
        case 2: return {0, 0, 255};
        case 3: return {255, 127, 0};
        default: return {0, 255, 0};
    }
}

std::string CustomVar::cleanString(std::string text) {
    for (char& c : text) {
        // One byte replaces one byte, so the length stays the same: "Al b#1" becomes "Al_b_1".
        if (c == ' ' || c == ':' || c == ';' || c == '#' || c == '\t') c = '_';
    }
    return text;
}

void CustomVar::addLoadingLayer(eng::Node* layer) {
    if (!layer) return;
    auto cover = eng::LayerColor::create({0, 0, 0, 150});
    cover->setName("layerLoading");
    cover->setCascadeOpacityEnabled(false);  // the dim must not dim the spinner on it
    cover->setPosition(0, 0);
    cover->setChildLayoutFollow(GlobalVar::kMiddle);  // the spinner stays in the middle
    // Without the sprite the cover is still added, only with no spinner.
    if (auto spinner = LumoRes::createSprite("AniLoadingPutar.png")) {
        spinner->setPosition(GlobalVar::winSize.width / 2, GlobalVar::winSize.height / 2);
        // The raw pointer is taken before the move into the cover below; the repeating action runs
        // on the sprite itself and turns it through this pointer.
        eng::Sprite* s = spinner.get();
        // 30 degrees every 0.05 s, wrapping at exactly 360: one turn in 0.6 s.
        s->runAction(eng::act::repeatForever(eng::act::sequence(eng::act::delay(0.05f), eng::act::call([s] {
            float r = s->getRotation() + 30;
            s->setRotation(r == 360 ? 0 : r);
        }))));
        cover->addChild(std::move(spinner));
    }
    layer->addChild(std::move(cover), 999);
}

void CustomVar::removeLoadingLayer(eng::Node* layer) {
    if (!layer) return;
    // Takes away one cover per call, so two adds need two removes.
    if (eng::Node* cover = layer->getChildByName("layerLoading")) cover->removeFromParent();
}
