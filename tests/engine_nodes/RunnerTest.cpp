// The headless runner's own services: drags, finding nodes and the text dumps.
#include "tests/engine_nodes/NodesFixture.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace eng;
using namespace nodes_test;

namespace {

TEST_F(NodesTest, RunnerFindsNodesAndDumpsTreeAndDrawList) {
    writePng("gfx/b.png", 100, 40);
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create("gfx/b.png"), 2, "logo");
    s->setPosition(50, 20);
    Label* l = scene->addChild(Label::createWithTTF("Hi", "fonts/x.ttf", 10));
    l->setTag(7);
    l->setPosition(200, 100);
    int taps = 0;
    Menu* menu = scene->addChild(Menu::create());
    auto item = MenuItemSprite::create(Sprite::create("gfx/b.png"), nullptr, nullptr, [&](Node*) { ++taps; });
    item->setPosition(500, 300);
    menu->addItem(std::move(item));
    runner().runScene(std::move(scene));

    EXPECT_EQ(runner().findByName("logo"), s);
    EXPECT_EQ(runner().findByTag(7), l);
    EXPECT_EQ(runner().findType<Label>(), l);
    EXPECT_EQ(runner().findAll([](const Node& n) { return dynamic_cast<const Sprite*>(&n); }).size(), 2u);

    std::string tree = runner().dumpTree();
    EXPECT_NE(tree.find("  Sprite name=\"logo\" z=2 pos=(50,20) size=(100x40) frame=\"gfx/b.png\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("  Label tag=7 pos=(200,100) size=(11x12) text=\"Hi\""), std::string::npos) << tree;

    // Design space is y up, the window y down: the logo spans y 0..40 at the window's bottom.
    std::string draws = runner().dumpDrawList();
    EXPECT_NE(draws.find("(0,768)-(100,728) rgba=255,255,255,255"), std::string::npos) << draws;
    EXPECT_NE(draws.find("Text \"Hi\" font=fonts/x.ttf size=10"), std::string::npos) << draws;

    runner().drag({500, 300}, {900, 700});  // slides off the button: no tap
    runner().drag({900, 700}, {500, 300});  // starts off it: no tap
    EXPECT_EQ(taps, 0);
    runner().drag({480, 290}, {520, 310}, 3);
    EXPECT_EQ(taps, 1);
}

}  // namespace
