/*
 * Runs dialogs and scene changes as short timed protocols over two shared guards, the layer's
 * frozen flag and the global LumoGUI::STATE. A dialog call changes the guards at once and leaves
 * the rest to a delayed action on this layer, so stopping the layer's actions also drops that
 * rest.
 */
#include "game/kit/LumoScene.h"

#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

std::unique_ptr<eng::Scene> LumoScene::wrap(std::unique_ptr<eng::Layer> layer) {
    auto scene = eng::Scene::create();
    if (layer) scene->addChild(std::move(layer), 0, 1);
    return scene;
}

void LumoScene::listenTouchesAndKeys(std::function<bool(const eng::Touch&)> began,
                                     std::function<void(eng::KeyCode)> key,
                                     std::function<void(const eng::Touch&)> moved,
                                     std::function<void(const eng::Touch&)> ended) {
    auto touches = eng::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = std::move(began);
    touches->onTouchMoved = std::move(moved);
    touches->onTouchEnded = std::move(ended);
    addTouchListener(std::move(touches));
    auto keys = eng::KeyListener::create();
    keys->onKeyPressed = std::move(key);
    addKeyListener(std::move(keys));
    // The lambda calls the virtual focusTargets when asked, so the targets follow the screen's
    // current state.
    focus::SourceGroup::addTo(this, [this] { return focusTargets(); });
    focusRing_ = focus::Ring::addTo(this);
}

void LumoScene::after(float seconds, std::function<void()> fn) {
    runAction(eng::act::sequence(eng::act::delay(seconds), eng::act::call(std::move(fn))));
}

// With state 3, STATE goes 0, 99, 3; the menu stays disabled until closeDialog receives it.
bool LumoScene::openDialog(int state, eng::Menu* menu, const std::function<void()>& show) {
    if (frozen || LumoGUI::STATE != 0) return false;
    onfreeze();
    LumoGUI::STATE = 99;
    LumoAudio::playEffect("sfx/touch");
    if (menu) menu->setEnabled(false);
    show();
    after(0.5f, [this, state] {
        LumoGUI::STATE = state;
        unfreeze();
    });
    return true;
}

bool LumoScene::closeDialog(const char* name, eng::Menu* menu, std::function<void()> afterClosed) {
    if (frozen) return false;
    LumoAudio::playEffect("sfx/touch");
    onfreeze();
    LumoGUI::closeDialog(this, name);
    // The menu is used again after the delay, so it must still exist then.
    after(0.5f, [this, menu, afterClosed = std::move(afterClosed)] {
        LumoGUI::STATE = 0;
        if (menu) menu->setEnabled(true);
        unfreeze();
        // Runs last, with STATE 0 and the layer unfrozen, so it may open another dialog.
        if (afterClosed) afterClosed();
    });
    return true;
}

void LumoScene::leaveTo(std::unique_ptr<eng::Scene> next, float fade) {
    // Drops pending dialog steps, which could otherwise set STATE again after the reset below.
    stopAllActions();
    LumoAudio::stopAllEffects();
    LumoGUI::STATE = 0;
    eng::Director::get().replaceScene(std::move(next), fade);
}
