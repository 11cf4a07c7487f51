// Sprites and buttons from asset names in each resource mode, the pressed look of a button,
// texture packs that load and unload, and particle pictures.
#include "tests/kit/KitFixture.h"
#include "engine/Menu.h"
#include "engine/Particles.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace kit_test {
namespace {

using LumoResTest = KitTest;

constexpr const char* kButton200x100 = "Test/Button200x100.png";

// Registers a 200 by 100 frame under the button's name, so buttons can be made without a picture
// file and the pressed size of nine tenths comes out as a round 180 by 90.
void addFrame200x100() {
    eng::SpriteFrameCache::shared().addSpriteFrame(
        kButton200x100, eng::SpriteFrame::fromTextureRect("test.png", 1, {256, 256}, {0, 0, 200, 100}));
}

/// The texture a sprite draws from, or "(none)".
std::string textureOf(const eng::Node* node) {
    // A null node also ends up as "(none)", because a dynamic_cast of a null pointer gives null.
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (!sprite || !sprite->getSpriteFrame()) return "(none)";
    return sprite->getSpriteFrame()->textureName;
}

// The pressed picture is a tenth smaller, which leaves 20 of the width and 10 of the height free;
// the alignment decides where that space goes. With 0 it is split evenly, giving (10, 5); with 2
// the picture sits in the top right corner at (20, 10). 8 and numbers outside the list leave it at
// the bottom left corner, (0, 0).
TEST_F(LumoResTest, PressedImageShrinksGreyToTheAlignment) {
    addFrame200x100();
    struct Case {
        int align;
        float x, y;
    } cases[] = {{0, 10, 5}, {1, 10, 10}, {2, 20, 10}, {3, 20, 5}, {4, 0, 10},
                 {5, 10, 0}, {6, 20, 0},  {7, 0, 5},   {8, 0, 0},   {-1, 0, 0}};
    for (const Case& c : cases) {
        auto button = LumoRes::createButton(kButton200x100, c.align, 0);
        ASSERT_TRUE(button) << "alignment " << c.align;
        EXPECT_EQ(button->getContentSize(), eng::Size(200, 100)) << "alignment " << c.align;
        eng::Node* pressed = button->getSelectedImage();
        ASSERT_TRUE(pressed) << "alignment " << c.align;
        const eng::Rect box = pressed->getBoundingBox();  // in the button's space
        EXPECT_FLOAT_EQ(box.origin.x, c.x) << "alignment " << c.align;
        EXPECT_FLOAT_EQ(box.origin.y, c.y) << "alignment " << c.align;
        EXPECT_FLOAT_EQ(box.size.width, 180) << "alignment " << c.align;
        EXPECT_FLOAT_EQ(box.size.height, 90) << "alignment " << c.align;
        // Only the pressed picture is tinted. The normal one has to stay white, or the button
        // would look pressed all the time.
        EXPECT_EQ(pressed->getColor(), (eng::Color3B{166, 166, 166})) << "alignment " << c.align;
        EXPECT_EQ(button->getNormalImage()->getColor(), (eng::Color3B{255, 255, 255})) << "alignment " << c.align;
        EXPECT_EQ(button->getDisabledImage(), nullptr) << "alignment " << c.align;
    }
}

TEST_F(LumoResTest, ButtonShowsThePressedImageWhileHeldAndFiresOnRelease) {
    addFrame200x100();
    int taps = 0;
    auto menu = eng::Menu::create();
    // The menu takes ownership of the item and hands back a plain pointer, which stays usable
    // after the menu itself has moved into the scene.
    auto* button = menu->addItem(LumoRes::createButton(kButton200x100, [&](eng::Node*) { ++taps; }, 0, 0));
    ASSERT_TRUE(button);
    button->setPosition(400, 300);
    scene()->addChild(std::move(menu));
    auto* item = static_cast<eng::MenuItemSprite*>(button);
    runner().touchDown({400, 300});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Touching down only changes the picture; the handler runs on release, so a tap is counted
    // once the finger is lifted.
    EXPECT_EQ(taps, 0);
    runner().touchUp({400, 300});
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(taps, 1);
}

// The second name is the picture for the disabled state. Forms without it leave that picture null,
// so code that uses it has to check first.
TEST_F(LumoResTest, DisabledImageOfTheFiveArgumentForm) {
    auto button = LumoRes::createButton("DialogPlaySelects/ButtonLoadGame.png", "DialogPlaySelects/ButtonLoadGame0.png",
                                        [](eng::Node*) {}, 0, 0);
    ASSERT_TRUE(button && button->getDisabledImage());
    auto* disabled = dynamic_cast<eng::Sprite*>(button->getDisabledImage());
    ASSERT_TRUE(disabled && disabled->getSpriteFrame());
    EXPECT_EQ(disabled->getSpriteFrame()->name, "DialogPlaySelects/ButtonLoadGame0.png");
    button->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
}

// Mode 0 loads a file from gfx/, mode 1 looks the name up among the frames of loaded packs, and
// mode 2 uses one fixed file whatever the name is. Any other mode gives null, as does a name that
// is not found in modes 0 and 1.
TEST_F(LumoResTest, CreateSpriteByMode) {
    std::filesystem::create_directories(dir_ / "SceneRead");
    // Mode 2 needs a real picture at its fixed path, so an existing one is copied there.
    std::filesystem::copy_file(std::string(TABULA_ASSET_DIR) + "/gfx/PanelRoom.png", dir_ / "SceneRead/BGScene.png");
    const std::string fixed = (dir_ / "SceneRead/BGScene.png").string();
    struct Case {
        int mode;
        const char* name;
        std::string texture;  // "(null)" when no sprite is made
    } cases[] = {
        {0, "ButtonClose.png", "gfx/ButtonClose.png"},
        {1, "ButtonClose.png", "tpack/Wendlo-0.dialogs.png"},
        {2, "ButtonClose.png", fixed},
        {2, "anything", fixed},
        {1, "NoSuchFrame.png", "(null)"},
        {0, "NoSuchFile.png", "(null)"},
        {3, "ButtonClose.png", "(null)"},
        {-1, "ButtonClose.png", "(null)"},
    };
    for (const Case& c : cases) {
        LumoRes::mode = c.mode;
        auto sprite = LumoRes::createSprite(c.name);
        // "(null)" means that no sprite was made, while textureOf would answer "(none)" for a
        // sprite without a frame, so the two failures stay distinct.
        EXPECT_EQ(sprite ? textureOf(sprite.get()) : "(null)", c.texture) << "mode " << c.mode << ", " << c.name;
    }
}

TEST_F(LumoResTest, InitSpriteSwapsThePictureInPlace) {
    struct Case {
        int mode;
        std::string frame;  // the frame name afterwards
    } cases[] = {{1, "ButtonRate.png"}, {0, "gfx/ButtonRate.png"}, {5, "ButtonClose.png"}};
    for (const Case& c : cases) {
        // The previous case left its own mode behind, and the starting sprite has to come from the
        // pack each time.
        LumoRes::mode = 1;
        auto sprite = LumoRes::createSprite("ButtonClose.png");
        ASSERT_TRUE(sprite);
        LumoRes::mode = c.mode;
        LumoRes::initSprite(sprite.get(), "ButtonRate.png");
        // In mode 1 the frame carries the plain name, in mode 0 the path below gfx/. An unknown
        // mode such as 5 leaves the sprite with the picture it had.
        EXPECT_EQ(sprite->getSpriteFrame()->name, c.frame) << "mode " << c.mode;
    }
    LumoRes::initSprite(nullptr, "ButtonRate.png");  // quietly nothing
}

TEST_F(LumoResTest, PlainFileButtonsLoadTheExactNameInEveryMode) {
    for (int mode : {0, 1, 2}) {
        LumoRes::mode = mode;
        // With 1 as the last argument the name is used as the file's path exactly as given, so the
        // caller writes the gfx/ folder and the mode has no say. Both the normal and the pressed
        // picture come from that file.
        auto button = LumoRes::createButton("gfx/ButtonClose.png", 0, 1);
        ASSERT_TRUE(button) << "mode " << mode;
        EXPECT_EQ(textureOf(button->getNormalImage()), "gfx/ButtonClose.png") << "mode " << mode;
        EXPECT_EQ(textureOf(button->getSelectedImage()), "gfx/ButtonClose.png") << "mode " << mode;
    }
}

TEST_F(LumoResTest, TexturePackLoadsAndUnloadsItsFrames) {
    const char* frame = "SceneSplash/DropTarvo.png";
    // Checked before loading, because a frame that was there already would make the later checks
    // prove nothing.
    EXPECT_EQ(LumoRes::createSprite(frame), nullptr) << "before loading";
    LumoRes::loadTexturePack("SceneSplash");
    EXPECT_NE(LumoRes::createSprite(frame), nullptr) << "after loading";
    EXPECT_NE(LumoRes::createSprite("ButtonClose.png"), nullptr) << "other packs stay";
    LumoRes::unloadTexturePack("SceneSplash");
    EXPECT_EQ(LumoRes::createSprite(frame), nullptr) << "after unloading";
    EXPECT_NE(LumoRes::createSprite("ButtonClose.png"), nullptr) << "other packs stay";

    // Outside mode 1 packs are neither loaded nor unloaded.
    for (int mode : {0, 2}) {
        LumoRes::mode = mode;
        LumoRes::loadTexturePack("SceneSplash");
        EXPECT_FALSE(eng::SpriteFrameCache::shared().isPackLoaded("tpack/SceneSplash.plist")) << "mode " << mode;
        LumoRes::unloadTexturePack("Wendlo-0");
        EXPECT_TRUE(eng::SpriteFrameCache::shared().isPackLoaded("tpack/Wendlo-0.plist")) << "mode " << mode;
    }
}

// Kinds 0 and 10 are the ends of the accepted range, and -1 and 11 lie just outside it. An
// accepted kind gets the pack's texture in mode 1 and the single file in mode 0; otherwise the
// particles stay without a picture, as they do in mode 2.
TEST_F(LumoResTest, ParticleTextureForEveryKind) {
    struct Case {
        int mode, kind;
        const char* texture;  // what the particles show afterwards
    } cases[] = {
        {1, 0, "tpack/Wendlo-0.dialogs.png"}, {1, 5, "tpack/Wendlo-0.dialogs.png"}, {1, 10, "tpack/Wendlo-0.dialogs.png"},
        {0, 0, "gfx/ButtonClose.png"}, {0, 10, "gfx/ButtonClose.png"},
        {1, 11, "(none)"}, {1, -1, "(none)"}, {0, 11, "(none)"}, {2, 3, "(none)"},
    };
    for (const Case& c : cases) {
        auto system = eng::ParticleSystem::createPreset("flower", 1);
        ASSERT_TRUE(system);
        // Clears whatever picture the preset brought along, so that it cannot be taken for one
        // that setParticleTexture set.
        system->setSpriteFrame({});  // start with no picture
        LumoRes::mode = c.mode;
        LumoRes::setParticleTexture(system.get(), c.kind, "ButtonClose.png");
        const auto& frame = system->getSpriteFrame();
        std::string got = frame && !frame->textureName.empty() ? frame->textureName : "(none)";
        EXPECT_EQ(got, c.texture) << "mode " << c.mode << ", kind " << c.kind;
        // All frames of a pack sheet share one texture, so the texture's name does not show which
        // picture was chosen; the frame's name does.
        if (c.mode == 1 && got != "(none)") {
            EXPECT_EQ(frame->name, "ButtonClose.png") << "kind " << c.kind;
        }
    }
    auto notParticles = eng::Node::create();
    // A node that is no particle system is accepted and ignored, so callers need not check the
    // type first.
    LumoRes::setParticleTexture(notParticles.get(), 0, "ButtonClose.png");  // quietly nothing
}

}  // namespace
}  // namespace kit_test
