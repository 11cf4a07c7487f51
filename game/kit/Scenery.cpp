#include "game/kit/Scenery.h"

#include <vector>

#include "game/GlobalVar.h"
#include "game/kit/LumoRes.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Random.h"

namespace act = eng::act;

namespace {

// The cloud removes itself once its drift ends; without that step the ten-second spawner would
// pile up sprites off screen.
void addSmallCloud(eng::Node* layer, eng::Vec2 pos, int z, eng::FiniteActionPtr drift) {
    auto cloud = LumoRes::createSprite("OrnamenAwanKecil.png");
    if (!cloud) return;
    cloud->setPosition(pos);
    cloud->setScale(eng::randomFloat(0.5f, 1.0f));
    eng::Node* raw = layer->addChild(std::move(cloud), z);
    raw->runAction(act::sequence(std::move(drift), act::removeSelf()));
}

// The ground strips are 1536 wide, enough up to 2:1; a wider window sees a mirrored copy go on
// at each end, without a seam.
constexpr float kStripWidth = 1536;

void mirrorAtBothEnds(eng::Sprite* strip, const char* name) {
    const eng::Size size = strip->getContentSize();
    for (float x : {-size.width / 2, size.width * 1.5f}) {
        auto copy = LumoRes::createSprite(name);
        if (!copy) return;
        copy->setScaleX(-1);
        copy->setPosition(x, size.height / 2);
        strip->addChild(std::move(copy));
    }
}

}  // namespace

eng::Node* addStillLayer(eng::Node* parent, int z) {
    if (!parent) return nullptr;
    auto layer = eng::Node::create();
    layer->setContentSize(GlobalVar::winSize);
    layer->setCachedLayer(true);
    return parent->addChild(std::move(layer), z);
}

eng::Sprite* addPicture(eng::Node* parent, const char* name, eng::Vec2 pos, int z) {
    auto s = LumoRes::createSprite(name);
    if (!s || !parent) return nullptr;
    s->setPosition(pos);
    eng::Sprite* raw = parent->addChild(std::move(s), z);
    if (raw->getContentSize().width >= kStripWidth) mirrorAtBothEnds(raw, name);
    return raw;
}

void addPictures(eng::Node* parent, const ScenePiece* pieces, size_t count) {
    for (size_t i = 0; i < count; ++i)
        addPicture(parent, pieces[i].name, GlobalVar::pinned({pieces[i].x, pieces[i].y}, GlobalVar::kGround),
                   pieces[i].z);
}

void addCloudScenery(eng::Node* layer, const CloudScenery& def) {
    if (!layer) return;
    const float rx = GlobalVar::relativeSize.x;
    // The strip's clouds repeat every 1366 units, so strips end to end look the same however many
    // there are: besides the two that cover a 16:9 window, one waits to the left and one more to
    // the right, so a window up to about 5:2 wide (also once resized) never sees the band end.
    // 1366 units a minute; a strip that has left the window by a whole width starts again last.
    constexpr int kStrips = 4, kLeftOf = 1;
    constexpr float kCloudPeriod = 1366;
    const eng::Vec2 restart = GlobalVar::pinned({512 + (kStrips - 1 - kLeftOf) * kCloudPeriod, def.bigY}, GlobalVar::kGround);
    for (int i = 0; i < kStrips; ++i) {
        auto cloud = LumoRes::createSprite("OrnamenAwanBesar.png");
        if (!cloud) continue;
        cloud->setPosition(GlobalVar::pinned({512 + (i - kLeftOf) * kCloudPeriod, def.bigY}, GlobalVar::kGround));
        eng::Node* raw = layer->addChild(std::move(cloud), def.bigZ);
        std::vector<eng::FiniteActionPtr> loop;
        for (int k = 0; k < kStrips; ++k) {
            loop.push_back(act::moveBy(60, {-kCloudPeriod, 0}));
            if (k == i) loop.push_back(act::place(restart));
        }
        raw->runAction(act::repeatForever(act::sequence(std::move(loop))));
    }
    const float firstX[3] = {150, 532, 800};
    for (int i = 0; i < 3; ++i)
        addSmallCloud(layer, {rx + firstX[i], def.firstY[i]}, def.smallZ, act::moveBy(25, {-(rx + 1224), 0}));
    layer->runAction(act::repeatForever(act::sequence(act::call([layer, def, rx] {
        float y = static_cast<float>(eng::randomInt(static_cast<int>(def.smallMinY), static_cast<int>(def.smallMaxY)));
        addSmallCloud(layer, {rx + 1224, y}, def.spawnZ, act::moveTo(30, {-200, y}));
    }), act::delay(10))));
}

void addMeadowScenery(eng::Node* layer) {
    if (!layer) return;
    layer->setChildLayoutFollow(GlobalVar::kGround);
    auto sky = eng::LayerGradient::create({69, 193, 255, 255}, {255, 255, 255, 255});
    sky->setContentSize(GlobalVar::winSize);
    layer->addChild(std::move(sky), 0);
    CloudScenery clouds;
    clouds.bigY = 316;
    clouds.smallMinY = 480;
    clouds.smallMaxY = 700;
    clouds.firstY[0] = 480;
    clouds.firstY[1] = 700;
    clouds.firstY[2] = 520;
    clouds.spawnZ = 0;
    addCloudScenery(layer, clouds);
    static const ScenePiece kGround[] = {
        {"FG1.png", 512, 168, 1},    {"FG2.png", 512, 125, 2},     {"FG3.png", 512, 67, 2},
        {"PohonA.png", 13, 384, 2},  {"PohonB.png", 1010, 384, 2}, {"FG4.png", 512, 58, 2},
    };
    addPictures(layer, kGround);
}
