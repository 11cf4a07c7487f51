/*
 * Plays a timed splash and hands over to the main menu. init builds the sprites that later steps
 * reveal and starts one action chain on the progress bar, which calls those steps in turn: mascot
 * at 0.5 s, particles at 2.5 s, title at 3.5 s, pack loading at 5 s. LoadAsset then schedules
 * StartApp, which replaces the scene. A touch or key does not jump past these steps but has the
 * director run them through quickly.
 */
#include "game/SceneSplash.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/GlobalVar.h"
#include "game/SceneMenu.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoRes.h"

namespace act = eng::act;

namespace {
// Picture numbers of the mascot's 22 frames, 0.1 s each.
constexpr int kMascotFrames[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 4, 4, 5, 5, 6, 6, 6, 6, 7};
// Besides the number of packs, this sets each pack's share of the bar and how long LoadAsset waits
// before StartApp. The packs are named Wendlo-0 up to one below this count.
constexpr int kMainPacks = 2;
}  // namespace

std::unique_ptr<eng::Scene> SceneSplash::scene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(std::move(layer), 0, 1);
    return scene;
}

std::unique_ptr<SceneSplash> SceneSplash::create() { return createInitialised<SceneSplash>(); }

bool SceneSplash::init() {
    GlobalVar::jniLogEvent("SceneSplash");
    GlobalVar::jniHideBannerAds();
    LumoRes::loadTexturePack("SceneSplash");

    const int winW = static_cast<int>(GlobalVar::winSize.width);
    const int winH = static_cast<int>(GlobalVar::winSize.height);
    const float W = static_cast<float>(winW / 2);
    // Offset that centres a 640 high band in the window: a height of 768 gives 64, so the mascot
    // sits at 424. It turns negative below 640, which keeps the band centred.
    baseY = (winH - 640) / 2;

    std::vector<std::string> frames;
    for (int n : kMascotFrames) {
        char name[64];
        std::snprintf(name, sizeof name, "SceneSplash/SplashTarvo%d.png", n);
        frames.emplace_back(name);
    }
    mascotAnimation = eng::Animation::createWithFrameNames(frames, 0.1f);

    if (auto s = LumoRes::createSprite("SceneSplash/BG113ALandscape.png")) {
        s->setPosition(W, static_cast<float>(winH / 2));
        background = addChild(std::move(s));
        // The landscape covers windows of any shape, however wide or tall.
        eng::Sprite* bg = background;
        // Takes the larger of the two ratios so that neither side leaves a gap, and never less
        // than 1: a 1000 by 500 picture in a 1500 by 600 window gets max(1, 1.5, 1.2) = 1.5. The
        // size test avoids a division by zero.
        auto cover = [bg](eng::Size visible) {
            const eng::Size size = bg->getContentSize();
            if (size.width > 0 && size.height > 0)
                bg->setScale(std::max({1.0f, visible.width / size.width, visible.height / size.height}));
        };
        cover(GlobalVar::winSize);
        background->setRelayoutHook(cover);
    }
    if (auto s = LumoRes::createSprite("SceneSplash/DropTarvo.png")) {
        s->setPosition(W, static_cast<float>(baseY + 360));
        s->setOpacity(0);
        drop = addChild(std::move(s), 1);
        drop->runAction(act::fadeIn(0.5f));
    }
    auto m = eng::Sprite::create();
    m->setPosition(W, static_cast<float>(baseY + 360));
    mascot = addChild(std::move(m), 1);
    if (auto s = LumoRes::createSprite("SceneSplash/Title.png")) {
        s->setPosition(W, static_cast<float>(baseY + 220));
        s->setScale(0);
        title = addChild(std::move(s), 1);
    }
    if (auto s = LumoRes::createSprite("SceneSplash/WebA.png")) {
        s->setPosition(W, static_cast<float>(baseY + 176));
        s->setScale(0);
        web = addChild(std::move(s));
    }
    const eng::Vec2 barPos = eng::Vec2(512, 180) + GlobalVar::relativeSize;
    if (auto panel = LumoRes::createSprite("SceneSplash/TarvoBarPanel.png")) {
        panel->setPosition(barPos);
        panel->setScale(0);
        eng::Sprite* raw = addChild(std::move(panel));
        raw->runAction(act::sequence(act::delay(4.5f), act::ease(eng::EaseType::BackOut, act::scaleTo(0.25f, 1))));
    }
    auto barSprite = LumoRes::createSprite("SceneSplash/TarvoBar.png");
    // An empty sprite stands in for a missing picture, because the bar must exist: it carries the
    // timeline below, and LoadAsset uses it without a null test.
    if (!barSprite) barSprite = eng::Sprite::create();
    auto bar = eng::ProgressBar::create(std::move(barSprite));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(barPos);
    progressBar = addChild(std::move(bar));

    auto touches = eng::TouchListener::create();
    touches->onTouchBegan = [this](const eng::Touch&) {
        skipToMenu();
        return false;
    };
    addTouchListener(std::move(touches));
    auto keys = eng::KeyListener::create();
    keys->onKeyPressed = [this](eng::KeyCode) { skipToMenu(); };
    addKeyListener(std::move(keys));

    progressBar->runAction(act::sequence(act::delay(0.5f), act::call([this] { sTarvo(); }), act::delay(2.0f),
                                         act::call([this] { ShowParticle(); }), act::delay(1.0f),
                                         act::call([this] { ShowTitle(); }), act::delay(1.5f),
                                         act::call([this] { LoadAsset(); })));
    return true;
}

// The condition compares the running scene with the one noted here, so it turns true once
// StartApp's replacement is running. The old pointer is compared but not dereferenced, as that
// scene may be gone by then.
void SceneSplash::skipToMenu() {
    eng::Director& director = eng::Director::get();
    const eng::Scene* scene = director.getRunningScene();
    // Played to its end frame by frame, so the packs load and the menu comes as they would have.
    director.skipAhead([scene] { return eng::Director::get().getRunningScene() != scene; }, 6);
}

void SceneSplash::sTarvo() {
    LumoAudio::playEffect("sfx/tarvo_tagline");
    if (mascot && mascotAnimation) mascot->runAction(act::animate(mascotAnimation));
}

// Emits for 1 s with particle lives of 0.8 to 1.2 s, so the burst is over about 2.2 s after it
// starts. Without the preset the splash goes on with no burst.
void SceneSplash::ShowParticle() {
    auto flower = eng::ParticleSystem::createPreset("flower", eng::sharedRandom().engine()());
    if (!flower) return;
    flower->setTexture("particles/PartikelTarvo.png");
    flower->setPosition(static_cast<float>(static_cast<int>(GlobalVar::winSize.width) / 2),
                        static_cast<float>(baseY + 320));
    flower->setSpeed(200);
    flower->setSpeedVar(20);
    flower->setLife(1.0f);
    flower->setLifeVar(0.2f);
    flower->setDuration(1.0f);
    flower->setAutoRemoveOnFinish(true);
    addChild(std::move(flower), 1);  // over the mascot: behind it the drop would hide the burst
}

void SceneSplash::ShowTitle() {
    for (eng::Sprite* s : {title, web})
        if (s) s->runAction(act::ease(eng::EaseType::BackOut, act::scaleTo(0.5f, 1)));
}

void SceneSplash::LoadAsset() {
    for (int k = 0; k < kMainPacks; ++k) {
        // k is captured by value since the loop is over when the call runs. The pack loads first
        // and the bar moves after it: to 50 for k = 0, then, starting 0.1 s later, to 100 for k =
        // 1.
        progressBar->runAction(act::sequence(act::delay(0.1f * k), act::call([k] {
                                                 char pack[32];
                                                 std::snprintf(pack, sizeof pack, "Wendlo-%d", k);
                                                 LumoRes::loadTexturePack(pack);
                                             }),
                                             eng::act::progressTo(0.1f, 100.0f / kMainPacks * (k + 1))));
    }
    // Two packs give a wait of 0.3 s, 0.1 s more than the bar needs to reach 100, so both load
    // calls come before StartApp.
    runAction(act::sequence(act::delay(0.1f * kMainPacks + 0.1f), act::call([this] { StartApp(); })));
}

void SceneSplash::StartApp() {
    LumoRes::unloadTexturePack("SceneSplash");
    eng::Director::get().replaceScene(SceneMenu::scene());
}
