/*
 * Puts up one button and drives the dialogs through a shared protocol, with LumoGUI::STATE as the
 * record of which dialog is open. open() checks the number and hands openDialog a callback that
 * builds the dialog through show(); close() goes the other way, from STATE to a name for
 * closeDialog. The handlers built in show() append their role to fired, so a test can read which
 * buttons ran and in what order. Scene taps are counted separately and only while no dialog is
 * open.
 */
#include "tests/kit/KitScene.h"

#include "game/kit/LumoAudio.h"
#include "game/kit/LumoGUI.h"
#include "game/kit/LumoRes.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

namespace kit_test {

// The null result doubles as the validity test in open() and close(), so a new dialog number needs
// a case here as well as one in show().
const char* dialogName(int dialog) {
    switch (dialog) {
        case kSettings: return "settings";
        case kInfo: return "info";
        case kExit: return "exit";
        case kSelects: return "selects";
        case kPause: return "pause";
        case kReplay: return "replay";
        case kResult: return "result";
        case kRolls: return "rolls";
        default: return nullptr;
    }
}

std::unique_ptr<KitScene> KitScene::create() {
    auto layer = std::make_unique<KitScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

std::unique_ptr<eng::Scene> KitScene::scene(KitScene** layer) {
    auto made = create();
    // The pointer must be taken before the move, because made is empty afterwards. It does not own
    // the layer, and it is null when create() failed.
    if (layer) *layer = made.get();
    return wrap(std::move(made));
}

bool KitScene::init() {
    auto item = LumoRes::createButton("ButtonClose.png", [this](eng::Node*) {
        if (frozen || LumoGUI::STATE != 0) return;
        ++sceneTaps;
    }, 0, 0);
    if (!item) return false;
    item->setPosition(100, 100);
    auto own = eng::Menu::create();
    // button and menu are plain pointers to nodes that have been handed over, so they are valid
    // only as long as the scene keeps those nodes.
    button = own->addItem(std::move(item));
    menu = addChild(std::move(own), 2);
    listenTouchesAndKeys([this](const eng::Touch&) { return !frozen; }, [this](eng::KeyCode k) { onKey(k); });
    return true;
}

bool KitScene::open(int dialog) {
    if (!dialogName(dialog)) return false;
    return openDialog(dialog, menu, [this, dialog] { show(dialog); });
}

void KitScene::close() {
    // STATE 0 has no name, so Back or a close handler with no dialog open does nothing.
    if (const char* name = dialogName(LumoGUI::STATE)) closeDialog(name, menu);
}

void KitScene::onKey(eng::KeyCode key) {
    if (key != eng::KeyCode::Back || frozen) return;
    close();
}

void KitScene::afterClosing() { leaveTo(scene(nullptr), 0.25f); }

void KitScene::show(int dialog) {
    auto record = [this](const char* role) { return [this, role](eng::Node*) { fired.push_back(role); }; };
    // The role is recorded before closing, so it shows up in fired even if the close has no
    // effect.
    auto closer = [this](const char* role) {
        return [this, role](eng::Node*) {
            fired.push_back(role);
            close();
        };
    };
    switch (dialog) {
        case kSettings:
            // The main menu's handlers: music off stops it, music on starts the theme.
            LumoGUI::showSettings(this, 100, closer("close"), [this](eng::Node*) {
                fired.push_back("music");
                LumoAudio::setMusicEnabled(!LumoAudio::isMusicEnabled());
                // Called after either flip: with music just switched off the theme does not start,
                // so no test of the switch is needed here.
                LumoAudio::playMainTheme();
            }, [this](eng::Node*) {
                fired.push_back("effects");
                LumoAudio::setEffectsEnabled(!LumoAudio::isEffectsEnabled());
            });
            break;
        case kInfo:
            LumoGUI::showInfo(this, 100, closer("close"), record("logo"), record("rate"), record("more"),
                              record("mail"));
            break;
        case kExit: LumoGUI::showExit(this, 100, closer("close"), record("exit"), record("review")); break;
        case kSelects:
            LumoGUI::showSelects(this, 100, closer("new"), record("load"), record("join"), record("create"));
            break;
        case kPause:
            LumoGUI::showPause(this, 100, record("save"), record("home"), record("replay"), closer("resume"),
                               record("rolls"), pauseRestricted);
            break;
        case kReplay: LumoGUI::showReplay(this, 100, record("yes"), closer("no")); break;
        case kResult: LumoGUI::showResult(this, 100, closer("done"), resultWinner, resultOnline); break;
        case kRolls: LumoGUI::showRolls(this, 100, closer("back"), rollsView); break;
        default: break;
    }
}

}  // namespace kit_test
