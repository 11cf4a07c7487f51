/*
 * Builds the player-name panel and swaps its log-in icon as the sign-in state changes. fill must
 * run first, because the other two functions find the icon by the child name "iconLogin" that it
 * sets. A screen then calls needsLoginWait once and, if that returns true, polls showWhenLoggedIn
 * until it does too.
 */
#include "game/kit/LoginPanel.h"

#include <string>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/kit/LumoRes.h"
#include "game/kit/TextFit.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace loginpanel {
namespace {

void setIcon(eng::Node* panel, const char* picture) {
    if (panel) LumoRes::initSprite(dynamic_cast<eng::Sprite*>(panel->getChildByName("iconLogin")), picture);
}

}  // namespace

eng::Label* fill(eng::Node* panel) {
    if (!panel) return nullptr;
    if (auto icon = LumoRes::createSprite("IconLogIn.png")) {
        icon->setName("iconLogin");
        GlobalVar::addChildFromParent(std::move(icon), panel, -90.0f, 0.0f);
    }
    if (auto box = LumoRes::createSprite("TextBoxLog.png")) GlobalVar::addChildFromParent(std::move(box), panel, 15.0f, 0.0f);
    auto label = eng::Label::createWithTTF(CustomVar::getGPlayUsername(), "fonts/House Holiday TTF Sans.ttf", 30);
    // The raw pointer is taken before the move, since the panel owns the label afterwards and the
    // caller just borrows it.
    eng::Label* raw = label.get();
    GlobalVar::addChildFromParent(std::move(label), panel, 15.0f, 0.0f);
    // Inside the name box, which is 176 of the panel's 270 units wide.
    textfit::boxInPlate(raw, panel, 160.0f / 270.0f);
    return raw;
}

bool needsLoginWait(eng::Node* panel) {
    if (!CustomVar::GPGAvailable) return false;
    // A missing connection is only logged; isLoggedInGPlay alone decides whether to wait.
    if (!GlobalVar::jniIsGPGSignedIn()) eng::log("GPG not connected");
    if (CustomVar::isLoggedInGPlay()) return false;
    setIcon(panel, "IconLogOff.png");
    return true;
}

bool showWhenLoggedIn(eng::Node* panel, eng::Label* name) {
    // Asked before the log-in check, so a poll that returns false has made the request too.
    std::string player = CustomVar::getGPlayUsername();
    if (!CustomVar::isLoggedInGPlay()) return false;
    if (name) name->setString(player);
    setIcon(panel, "IconLogIn.png");
    return true;
}

}  // namespace loginpanel
