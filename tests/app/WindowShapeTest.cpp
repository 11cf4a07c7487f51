// Windows of every shape: each screen, built in a 16:9 window and then resized, keeps every
// control inside the window and off the board, and stands as it would have been built there.
#include "tests/app/AppFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/SceneMenu.h"
#include "game/ScenePlayOff.h"
#include "game/SceneSelectPlayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"

namespace {

using apptest::AppFixture;

struct Control {
    std::string name;
    eng::Rect box;  // world space
};

class WindowShape : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // What the splash leaves behind, in a desktop window.
        CustomVar::saveOfflineName("Ana_123");
        CustomVar::bAnim = false;
        app_.minimumVisibleWidth = BoardGameApp::kDesktopVisibleWidth;
        LumoRes::loadTexturePack("Wendlo-0");
        LumoRes::loadTexturePack("Wendlo-1");
        for (int s = 0; s < 4; ++s) CustomVar::typePlayer[s] = s < 2 ? 1 : 0;  // two people wait for a tap
    }
    void window(int width, int height) {
        runner_.setWindowSize(width, height);
        if (!hooked_) {
            eng::Director& d = runner_.director();
            d.setMinimumVisibleWidth(app_.minimumVisibleWidth);
            d.addResizeHook([](eng::Size, eng::Size after) { GlobalVar::useVisibleSize(after); });
            GlobalVar::useVisibleSize(d.getVisibleSize());
            hooked_ = true;
        }
    }
    void build(const std::function<void()>& open) {
        LumoGUI::STATE = 0;  // as leaving a scene leaves it; the last one may have had a dialog open
        open();
        runner_.advance(2.5);  // every opening has settled
    }

    static bool shown(const eng::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
        return true;
    }
    static eng::Rect worldBox(const eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // Every button shown, and the pictures that are controls or tell the player something.
    std::vector<Control> controls(const std::vector<std::string>& frames) const {
        std::vector<Control> out;
        for (eng::Node* n : runner_.findAll([&frames](const eng::Node& node) {
                 if (dynamic_cast<const eng::MenuItem*>(&node)) return true;
                 auto* s = dynamic_cast<const eng::Sprite*>(&node);
                 if (!s || !s->getSpriteFrame() || dynamic_cast<const eng::MenuItem*>(s->getParent())) return false;
                 return std::find(frames.begin(), frames.end(), s->getSpriteFrame()->name) != frames.end();
             })) {
            if (!shown(n)) continue;
            auto* s = dynamic_cast<eng::Sprite*>(n);
            auto* item = dynamic_cast<eng::MenuItemSprite*>(n);
            auto* picture = item ? dynamic_cast<eng::Sprite*>(item->getNormalImage()) : s;
            std::string name = picture && picture->getSpriteFrame() ? picture->getSpriteFrame()->name : "a button";
            out.push_back({name, worldBox(n)});
        }
        return out;
    }
    eng::Rect boardBox() const {
        eng::Sprite* board = picture("ScenePlay/FGAtap.png");
        return board ? worldBox(board) : eng::Rect();
    }

    bool hooked_ = false;
};

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() - 1 && b.minX() < a.maxX() - 1 && a.minY() < b.maxY() - 1 &&
           b.minY() < a.maxY() - 1;
}

TEST_F(WindowShape, EveryControlStaysInsideTheWindowAndOffTheBoardAfterAResize) {
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"4:3", 1024, 768},   {"5:4", 1280, 1024},  {"16:10", 1440, 900},
                 {"16:9", 1920, 1080}, {"21:9", 2560, 1080}, {"800x600", 800, 600}};
    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> pictures;
        bool board;  // a match: nothing may cover the board
    } screens[] = {
        {"menu", [this] { runner_.runScene(SceneMenu::scene()); }, {}, false},
        {"player selection", [this] { runner_.runScene(SceneSelectPlayer::scene()); },
         {"PanelPlayer.png", "PanelNamePlayer.png", "SceneSelectPlayer/TitleSelectPlayer.png", "TextInfoGo.png"}, false},
        {"match", [this] { runner_.runScene(ScenePlayOff::scene()); },
         {"ScenePlay/PanelPlayer.png", "ScenePlay/PanelTurn.png", "ScenePlay/DiceBG.png"}, true},
        {"pause dialog",
         [this] {
             runner_.runScene(ScenePlayOff::scene());
             runner_.advance(2.5);
             runner_.pressKey(eng::KeyCode::Back);
         },
         {"PanelDialogKecil.png", "DialogPause/TextSave.png", "DialogPause/TextHome.png"}, false},
    };
    for (const auto& screen : screens) {
        for (const auto& size : sizes) {
            const std::string where = std::string(screen.name) + " at " + size.name;
            // Built for a 16:9 window, then the window changes shape.
            window(1366, 768);
            build(screen.open);
            window(size.width, size.height);
            const eng::Size visible = runner_.director().getVisibleSize();
            // The design itself puts the pause button and the name panel 2 units past the top of a
            // 16:9 window, on their pictures' soft margin.
            constexpr float kMargin = 3;
            const eng::Rect inside{-kMargin, -kMargin, visible.width + 2 * kMargin, visible.height + 2 * kMargin};
            const std::vector<Control> resized = controls(screen.pictures);
            ASSERT_GE(resized.size(), 3u) << where;
            for (const Control& c : resized) {
                EXPECT_TRUE(inside.containsPoint({c.box.minX(), c.box.minY()}) &&
                            inside.containsPoint({c.box.maxX(), c.box.maxY()}))
                    << where << ": " << c.name << " at (" << c.box.minX() << ", " << c.box.minY() << ")-("
                    << c.box.maxX() << ", " << c.box.maxY() << ") leaves the window of " << visible.width << " x "
                    << visible.height;
                if (screen.board) {
                    EXPECT_FALSE(overlaps(c.box, boardBox())) << where << ": " << c.name << " covers the board";
                }
            }
            // The same screen built in that window from the start stands the same.
            build(screen.open);
            const std::vector<Control> built = controls(screen.pictures);
            auto names = [](const std::vector<Control>& cs) {
                std::string all;
                for (const Control& c : cs) all += c.name + " ";
                return all;
            };
            ASSERT_EQ(built.size(), resized.size()) << where << ": " << names(built) << "/ " << names(resized);
            for (size_t i = 0; i < built.size(); ++i) {
                EXPECT_EQ(built[i].name, resized[i].name) << where;
                EXPECT_NEAR(built[i].box.midX(), resized[i].box.midX(), 1) << where << ": " << built[i].name;
                EXPECT_NEAR(built[i].box.midY(), resized[i].box.midY(), 1) << where << ": " << built[i].name;
            }
        }
    }
}

}  // namespace
