/*
 * Builds the game's dialogs, each a named dim layer added to the screen's layer. A show function
 * places the pictures and labels in their starting state, collects the buttons in a Buttons
 * helper, hands them to a keyboard-reachable menu and then starts the entrance actions, whose
 * delays stagger the parts. Pictures that fail to load come back as null and are skipped, so a
 * dialog still opens without them. Buttons just run the caller's callbacks; nothing here closes a
 * dialog on a press, so the caller does that with closeDialog and the dialog's name.
 */
#include "game/kit/LumoGUI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "game/kit/FocusRing.h"
#include "game/kit/LumoAudio.h"
#include "game/kit/LumoRes.h"
#include "game/kit/SeatLayout.h"
#include "game/kit/TextFit.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"

namespace {

using eng::EaseType;
using eng::FiniteActionPtr;
using eng::MenuCallback;
using eng::Node;
using eng::Vec2;
namespace act = eng::act;

const char* kSettingsFont = "fonts/SNAPHAND-V1-FREE.ttf";
const char* kResultFont = "fonts/House Holiday TTF Sans.ttf";
// The seats' characters, seat 0 to 3: their skeletons and icons are named after them.
const char* const kCharacters[4] = {"Rodo", "Rira", "Vuva", "Ruzi"};
const eng::Color4B kInk = {126, 53, 35, 255};

// Turns a design position into a scene position by adding the screen's offset. With relativeSize
// (128, 0), for example, (512, 345) becomes (640, 345). Positions inside a parent such as a seat
// row must not go through this, or the offset would count twice.
Vec2 shifted(float x, float y) { return Vec2(x, y) + GlobalVar::relativeSize; }

// A delay of zero or less returns the action unwrapped, so it starts at once.
FiniteActionPtr after(float delay, FiniteActionPtr a) {
    if (delay <= 0) return a;
    return act::sequence(act::delay(delay), std::move(a));
}

/// Scale to the target with a back-out ease.
FiniteActionPtr pop(float target = 1, float duration = 0.25f) {
    // Back-out runs a little past the target and then settles on it, which gives the pop its
    // bounce.
    return act::ease(EaseType::BackOut, act::scaleTo(duration, target));
}

/// Fade in while popping to scale 1.
FiniteActionPtr appear(float duration = 0.25f) { return act::spawn(act::fadeIn(duration), pop(1, duration)); }

/// Wait, show, move down with a sine-in ease, then one jump in place.
FiniteActionPtr titleDrop(float wait, float distance, float moveTime, float height) {
    // The title must be placed `distance` above where it should rest, and hidden, since the show
    // step reveals it after the wait. In the settings it is placed at y 630 and drops 150, so it
    // rests at 480. The closing jump has no offset and lands where it started.
    return act::sequence(act::delay(wait), act::show(), act::ease(EaseType::SineIn, act::moveBy(moveTime, {0, -distance})),
                         act::jumpBy(0.25f, {0, 0}, height, 1));
}

/// The dim layer every dialog lives on. Its own opacity must not dim the panel on it.
eng::LayerColor* addDialogLayer(Node* layer, int z, const char* name, uint8_t alpha, bool fadeIn) {
    auto dim = eng::LayerColor::create({0, 0, 0, alpha}, GlobalVar::winSize.width, GlobalVar::winSize.height);
    dim->setCascadeOpacityEnabled(false);
    dim->setCascadeColorEnabled(false);
    // A dialog stands in the middle of the window, whatever its scene stands on.
    dim->setChildLayoutFollow(GlobalVar::kMiddle);
    // closeDialog finds the dialog by this name, so it has to be unique among the layer's
    // children.
    dim->setName(name);
    eng::LayerColor* raw = layer->addChild(std::move(dim), z);
    // The fade ends at opacity 155 whatever `alpha` was. Callers that fade in pass alpha 0, so the
    // dimming grows from nothing; the others keep the alpha they pass from the first frame.
    if (fadeIn) raw->runAction(act::fadeTo(0.25f, 155));
    return raw;
}

eng::Sprite* addSprite(Node* parent, const std::string& name, Vec2 pos, int z = 0) {
    auto sprite = LumoRes::createSprite(name);
    if (!sprite) return nullptr;  // the frame cache has logged the missing picture
    sprite->setPosition(pos);
    return parent->addChild(std::move(sprite), z);
}

// Accepts null so that the show functions can list their entrance actions without checking whether
// every picture was loaded.
void start(Node* node, FiniteActionPtr a) {
    if (node) node->runAction(std::move(a));
}

/// Collects the dialog's buttons; all start at scale 0 and go into "pMenu", which the keyboard
/// reaches through a focus group of the dialog (`preferred` focused first).
struct Buttons {
    std::vector<std::unique_ptr<eng::MenuItem>> items;

    // Passes null through, so a button whose picture is missing is left out of the menu and the
    // later start call on it does nothing.
    eng::MenuItem* add(std::unique_ptr<eng::MenuItem> item, Vec2 pos) {
        if (!item) return nullptr;
        item->setPosition(pos);
        // Scale 0 hides the button and also keeps it out of the keyboard's reach, because
        // buttonTarget refuses a control shrunk to nothing. A button that never gets an entrance
        // action would stay unusable.
        item->setScale(0);
        items.push_back(std::move(item));
        // This pointer stays good after addMenuTo moves the vector away: the move passes on
        // ownership, and the items themselves stay where they are in memory.
        return items.back().get();
    }
    eng::MenuItem* add(const std::string& name, MenuCallback cb, Vec2 pos) {
        return add(LumoRes::createButton(name, std::move(cb), 0, 0), pos);
    }
    // Call this once, after the last add, since it gives the collected items away. The menu sits
    // at the dialog's origin, so button positions are plain dialog coordinates. A modal menu keeps
    // the keys from the groups behind it.
    void addMenuTo(Node* dialog, int z, const eng::MenuItem* preferred, bool modal = true) {
        auto menu = focus::ButtonMenu::create(std::move(items), preferred, modal);
        menu->setName("pMenu");
        menu->setPosition(0, 0);
        dialog->addChild(std::move(menu), z);
    }
};

std::unique_ptr<eng::MenuItem> settingsToggle(const char* name, bool enabled, MenuCallback cb) {
    std::vector<std::unique_ptr<eng::MenuItem>> states;
    if (auto on = LumoRes::createButton("DialogSettings/ToogleOn.png", 0, 0)) states.push_back(std::move(on));
    if (auto off = LumoRes::createButton("DialogSettings/ToogleOff.png", 0, 0)) states.push_back(std::move(off));
    // Both pictures are required. With one missing, index 0 or 1 would no longer stand for on and
    // off, so the whole toggle is left out.
    if (states.size() != 2) return nullptr;
    auto toggle = eng::MenuItemToggle::create(std::move(states), std::move(cb));
    toggle->setName(name);
    toggle->setSelectedIndex(enabled ? 0 : 1);
    return toggle;
}

eng::Label* addSettingsLabel(Node* dialog, const char* text, float size, Vec2 pos) {
    auto label = eng::Label::createWithTTF(text, kSettingsFont, size);
    label->setTextColor({126, 53, 35, 255});
    label->setPosition(pos);
    label->setScale(1.3f);
    // Starts invisible and oversized; the entrance action has to fade it in and bring it to scale
    // 1, or the label never shows.
    label->setOpacity(0);
    return dialog->addChild(std::move(label));
}

// Online names come from their own array, with "You" for the local player; offline, a loaded game
// and a new game keep theirs in different arrays. The result is a reference, so "You" is static: a
// plain local would be gone on return. `winner` must already be a valid seat.
const std::string& winnerName(int winner, bool online) {
    static const std::string you = "You";
    if (online) return winner == CustomVar::w_idxPlayer ? you : CustomVar::w_playerName[winner];
    return CustomVar::isLoadGame ? CustomVar::sv_playerName[winner] : CustomVar::playerName[winner];
}

// Runs ten endless emitters on the dialog, with first delays from 0.3 to 0.93 s. Each repeats
// after its delay plus 0.65 s, so the periods run from 0.95 to 1.58 s and the emitters drift out
// of step instead of flashing together. The captured pointer is held by the dialog's own actions.
void addStarEmitters(eng::LayerColor* dialog) {
    float d = 0.3f;
    for (int i = 0; i < 10; ++i, d += 0.07f) {
        auto spawnStar = [dialog] {
            auto star = eng::Sprite::create("particles/PartikelWinner.png");
            if (!star) return;  // the texture cache has logged the missing picture
            // x is drawn before y, so a seeded run places the stars the same way every time.
            const float x = static_cast<float>(eng::randomInt(362, 662)) + GlobalVar::relativeSize.x;
            const float y = static_cast<float>(eng::randomInt(255, 555)) + GlobalVar::relativeSize.y;
            star->setPosition(x, y);
            star->setScale(0.5f);
            eng::Sprite* raw = dialog->addChild(std::move(star));
            // A star lives 0.65 s: 0.15 s to reach its random size and 0.5 s to shrink away.
            // Without the removal, spent stars would pile up under the dialog for as long as it is
            // open.
            raw->runAction(act::sequence(act::scaleTo(0.15f, eng::randomFloat(0.5f, 1.0f)), act::scaleTo(0.5f, 0),
                                         act::removeSelf()));
        };
        dialog->runAction(act::repeatForever(act::sequence(act::delay(d), act::call(spawnStar), act::delay(0.65f))));
    }
}

// The chart of the rolls, in the coordinates of one seat's row plate (720 x 96).
namespace chart {
// A plate is 96 high, so this leaves a gap of 8 between rows.
constexpr float kPitch = 104;                   // between rows
constexpr float kBarX = 238, kBarPitch = 36;    // centre of face 1's bar, and the step to the next
// With its dark rim a bar is 30 wide, which leaves 6 between neighbours at a pitch of 36. Widening
// the bars means widening the pitch as well.
constexpr float kBarWidth = 26, kBarBase = 26, kBarTallest = 44;
constexpr float kDieX = 470, kDiePitch = 31, kDieScale = 0.3f;
}  // namespace chart

eng::Label* addText(Node* parent, const std::string& text, float size, Vec2 pos, eng::Color4B colour = kInk) {
    auto label = eng::Label::createWithTTF(text, kResultFont, size);
    label->setTextColor(colour);
    label->setPosition(pos);
    return parent->addChild(std::move(label));
}

void addBox(Node* parent, eng::Color4B colour, float x, float y, float w, float h, const std::string& name = {}) {
    auto box = eng::LayerColor::create(colour, w, h);
    box->setPosition(x, y);
    box->setName(name);
    parent->addChild(std::move(box));
}

// One seat's row: the icon, the name over the number of rolls, a bar per face with its count
// above and the face below (all seats drawn to one scale, `tallest` being the highest count), and
// the latest rolls as die faces, newest on the right.
void fillSeatRow(Node* row, int seat, const std::string& name, const rules::SeatRolls& rolls, int tallest) {
    if (eng::Sprite* icon = addSprite(row, std::string("ScenePlay/IconPlayer") + kCharacters[seat] + ".png", {48, 48}))
        icon->setScale(0.8f);
    // Both lines start beside the icon; the name shrinks, and past a floor is cut short, to fit.
    eng::Label* nameLabel = addText(row, name, 28, {90, 64});
    // Anchored at the middle of its left edge, so the name keeps its start at x 90 however far it
    // is shrunk.
    nameLabel->setAnchorPoint({0, 0.5f});
    textfit::boxIn(nameLabel, 120);
    nameLabel->setAlignment(eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    const std::string count = std::to_string(rolls.total) + (rolls.total == 1 ? " roll" : " rolls");
    eng::Label* total = addText(row, count, 22, {90, 30});
    total->setAnchorPoint({0, 0.5f});
    total->setName("total");

    const eng::Color3B tint = seats::kDieTints[seat];
    // The base line is 5 * 36 + 2 * 26 = 232 wide and runs from x 212 to 444. The six rimmed bars
    // span 223 to 433, so it sticks out 11 on either side. It is 3 high and ends at y 26, where
    // the bars stand.
    const float baseWidth = 5 * chart::kBarPitch + 2 * chart::kBarWidth;
    addBox(row, kInk, chart::kBarX - chart::kBarWidth, chart::kBarBase - 3, baseWidth, 3);
    for (int f = 0; f < 6; ++f) {
        const float x = chart::kBarX + f * chart::kBarPitch;
        const int n = rolls.faces[f];
        // Scaled against the highest count of the shown seats: with a tallest of 8, a count of 4
        // gives a bar 22 high. The test avoids dividing by zero before anyone has rolled.
        const float h = tallest > 0 ? chart::kBarTallest * static_cast<float>(n) / static_cast<float>(tallest) : 0;
        if (n > 0) {
            // A dark rim keeps the bar apart from the plate in greyscale too.
            addBox(row, kInk, x - chart::kBarWidth / 2 - 2, chart::kBarBase, chart::kBarWidth + 4, h + 2);
            addBox(row, {tint.r, tint.g, tint.b, 255}, x - chart::kBarWidth / 2, chart::kBarBase, chart::kBarWidth, h,
                   "bar" + std::to_string(f + 1));
        }
        // The count rides 11 above its bar. A face that never came up has no bar, so its 0 sits
        // just over the base line, at y 37.
        addText(row, std::to_string(n), 18, {x, chart::kBarBase + h + 11})->setName("count" + std::to_string(f + 1));
        addText(row, std::to_string(f + 1), 20, {x, 12});
    }

    if (rolls.lastCount == 0) {
        // The text is centred 3.5 steps past the first die's place, at x 578.5, which is the
        // middle of a run of eight dice.
        addText(row, "no rolls yet", 22, {chart::kDieX + 3.5f * chart::kDiePitch, 48});
        return;
    }
    // Index 0 is drawn furthest left, so `last` has to be ordered from oldest to newest.
    for (int i = 0; i < rolls.lastCount; ++i) {
        eng::Sprite* die = addSprite(row, "ScenePlay/Dice" + std::to_string(rolls.last[i]) + ".png",
                                     {chart::kDieX + i * chart::kDiePitch, 48});
        if (!die) continue;
        die->setScale(chart::kDieScale);
        die->setName("last");
    }
}

}  // namespace

// The toggles show the stored switches as they stand when the dialog opens. Nothing here writes
// those settings; the `music` and `effects` callbacks have to do that.
void LumoGUI::showSettings(Node* layer, int z, MenuCallback close, MenuCallback music, MenuCallback effects) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "settings", 0, true);

    eng::Sprite* panel = addSprite(dialog, "PanelDialogKecil.png", shifted(512, 345));
    if (panel) panel->setScale(0);
    eng::Label* musicLabel = addSettingsLabel(dialog, "Music", 40, shifted(403, 383));
    eng::Label* sfxLabel = addSettingsLabel(dialog, "Sound Effect", 35, shifted(403, 296));
    eng::Sprite* title = addSprite(dialog, "DialogSettings/TextSettings.png", shifted(512, 630));
    if (title) title->setVisible(false);

    Buttons b;
    auto* musicToggle = b.add(settingsToggle("buttonMusic", LumoAudio::isMusicEnabled(), std::move(music)), shifted(598, 383));
    auto* sfxToggle = b.add(settingsToggle("buttonSfx", LumoAudio::isEffectsEnabled(), std::move(effects)), shifted(598, 295));
    auto* closeButton = b.add("ButtonClose.png", std::move(close), shifted(718, 475));
    b.addMenuTo(dialog, 0, musicToggle);

    start(panel, act::ease(EaseType::SineOut, act::scaleTo(0.25f, 0.8f)));
    // Each label shares its delay with the toggle beside it, 0.15 s for music and 0.25 s for
    // effects, so a row comes in together.
    start(musicLabel, after(0.15f, act::spawn(act::fadeIn(0.35f), pop(1, 0.35f))));
    start(sfxLabel, after(0.25f, act::spawn(act::fadeIn(0.45f), pop(1, 0.45f))));
    start(title, titleDrop(0.15f, 150, 0.35f, 10));
    start(closeButton, pop());
    start(musicToggle, after(0.15f, pop()));
    start(sfxToggle, after(0.25f, pop()));
}

void LumoGUI::showInfo(Node* layer, int z, MenuCallback close, MenuCallback logo, MenuCallback rate, MenuCallback more,
                       MenuCallback mail) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "info", 120, false);

    eng::Sprite* panel = addSprite(dialog, "PanelDialogKecil.png", shifted(512, 347));
    if (panel) panel->setOpacity(0);
    // Index i means the same row in all these arrays, from top to bottom. Each row's text follows
    // its plate by 0.15 to 0.18 s, so the plate is already coming in when the words appear on it.
    const float rowY[3] = {426, 346, 264};
    const float rowDelay[3] = {0.1f, 0.15f, 0.2f};
    eng::Sprite* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = addSprite(dialog, "DialogInfo/PanelInfo.png", shifted(609, rowY[i]));
        if (rows[i]) {
            rows[i]->setScale(1.3f);
            rows[i]->setOpacity(0);
        }
    }
    eng::Sprite* website = addSprite(dialog, "DialogInfo/TextWebsite.png", shifted(358, 232));
    eng::Sprite* credit = addSprite(dialog, "DialogInfo/TextCreadit.png", shifted(358, 455));
    if (website) website->setScale(0);
    if (credit) credit->setScale(0);
    const char* texts[3] = {"DialogInfo/TextRate.png", "DialogInfo/TextMore.png", "DialogInfo/TextMail.png"};
    const float textY[3] = {424, 344, 263};
    const float textDelay[3] = {0.25f, 0.33f, 0.35f};
    eng::Sprite* rowTexts[3];
    for (int i = 0; i < 3; ++i) {
        rowTexts[i] = addSprite(dialog, texts[i], shifted(635, textY[i]));
        if (rowTexts[i]) {
            rowTexts[i]->setScale(1.3f);
            rowTexts[i]->setOpacity(0);
        }
    }
    eng::Sprite* title = addSprite(dialog, "DialogInfo/TitleInfo.png", shifted(512, 623));
    if (title) title->setVisible(false);

    Buttons b;
    auto* closeButton = b.add("ButtonClose.png", std::move(close), shifted(762, 498));
    auto* rateButton = b.add("ButtonRate.png", std::move(rate), shifted(492, 426));
    auto* moreButton = b.add("DialogInfo/ButtonMore.png", std::move(more), shifted(492, 346));
    auto* mailButton = b.add("DialogInfo/ButtonMail.png", std::move(mail), shifted(492, 264));
    auto* logoButton = b.add("DialogInfo/LogoTarvo.png", std::move(logo), shifted(358, 341));
    // Replaces the scale of 0 set by add: the logo starts oversized and transparent, and shrinks
    // into place while it fades in.
    if (logoButton) {
        logoButton->setScale(1.3f);
        logoButton->setOpacity(0);
    }
    b.addMenuTo(dialog, 0, closeButton);

    start(panel, act::fadeIn(0.25f));
    for (int i = 0; i < 3; ++i) {
        start(rows[i], after(rowDelay[i], appear()));
        start(rowTexts[i], after(textDelay[i], appear()));
    }
    start(website, pop());
    start(credit, after(0.15f, pop()));
    start(title, titleDrop(0.25f, 100, 0.25f, 10));
    start(closeButton, pop());
    start(closeButton, after(0.1f, pop()));
    // This button rests at 0.9, unlike its neighbours, which settle at full size.
    start(rateButton, after(0.15f, pop(0.9f)));
    start(moreButton, after(0.25f, pop()));
    start(mailButton, after(0.3f, pop()));
    start(logoButton, after(0.2f, act::spawn(pop(), act::fadeIn(0.25f))));
}

void LumoGUI::showExit(Node* layer, int z, MenuCallback close, MenuCallback exit, MenuCallback review) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "exit", 120, false);

    eng::Sprite* panel = addSprite(dialog, "PanelDialogKecil.png", shifted(512, 350));
    // Already opaque: its fade-in only confirms full opacity, as the dialog has always shown it.
    if (panel) panel->setScale(0.8f);
    eng::Sprite* text = addSprite(dialog, "DialogExit/TextExit.png", shifted(512, 353));
    if (text) text->setScale(0);
    eng::Sprite* title = addSprite(dialog, "TitleGame.png", shifted(512, 625));
    if (title) {
        // titleDrop moves the title without touching its scale, so the half size set here is also
        // the final one.
        title->setScale(0.5f);
        title->setVisible(false);
    }

    Buttons b;
    // The exit button belongs to the window's top left corner, not to the panel. It is therefore
    // placed with pinned and told to follow that corner, where the other parts take the middle's
    // offset.
    auto* exitButton = b.add("DialogExit/ButtonExit.png", std::move(exit), GlobalVar::pinned({111, 720}, GlobalVar::kTopLeft));
    if (exitButton) exitButton->setLayoutFollow(GlobalVar::kTopLeft);
    auto* reviewButton = b.add("DialogExit/ButtonReview.png", std::move(review), shifted(512, 230));
    auto* closeButton = b.add("ButtonClose.png", std::move(close), shifted(732, 472));
    b.addMenuTo(dialog, 0, closeButton);

    start(panel, act::fadeIn(0.25f));
    start(text, after(0.15f, pop()));
    start(title, titleDrop(0.25f, 100, 0.25f, 20));
    start(exitButton, after(0.25f, pop()));
    start(reviewButton, after(0.15f, pop()));
    start(closeButton, pop());
}

// The layer has alpha 0 and no fade, so the screen behind is not dimmed while the two panels stand
// over it.
void LumoGUI::showSelects(Node* layer, int z, MenuCallback newGame, MenuCallback loadGame, MenuCallback joinRoom,
                          MenuCallback createRoom) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "selects", 0, false);

    eng::Sprite* panels[2] = {addSprite(dialog, "PanelDialogKecil.png", shifted(275, 399)),
                              addSprite(dialog, "PanelDialogKecil.png", shifted(745, 395))};
    for (eng::Sprite* p : panels) {
        if (!p) continue;
        p->setScaleX(0.75f);
        p->setOpacity(0);
    }
    eng::Sprite* title = addSprite(dialog, "DialogPlaySelects/TitlePlaySelect.png", shifted(511, 787));
    if (title) title->setVisible(false);
    eng::Sprite* headings[2] = {addSprite(dialog, "DialogPlaySelects/TitlePlayOffline.png", shifted(274, 568)),
                                addSprite(dialog, "TitlePlayWifi.png", shifted(746, 568))};
    for (eng::Sprite* h : headings) {
        if (!h) continue;
        // Anchored at the bottom centre and flattened to no height, the heading unrolls upwards
        // from its lower edge. With a centred anchor it would grow both ways.
        GlobalVar::setAnchor(h, 0.5f, 0);
        h->setScale(1, 0);
    }

    Buttons b;
    auto* newButton = b.add("DialogPlaySelects/ButtonNewGame.png", std::move(newGame), shifted(277, 428));
    auto* loadButton = b.add(LumoRes::createButton("DialogPlaySelects/ButtonLoadGame.png",
                                                   "DialogPlaySelects/ButtonLoadGame0.png", std::move(loadGame), 0, 0),
                             shifted(274, 317));
    auto* joinButton = b.add("DialogPlaySelects/ButtonJoinRoom.png", std::move(joinRoom), shifted(748, 429));
    auto* createButton = b.add("DialogPlaySelects/ButtonCreateRoom.png", std::move(createRoom), shifted(750, 318));
    // The screen behind keeps its own buttons (Back, the log-in panel) while this is up.
    b.addMenuTo(dialog, 0, newButton, false);

    for (eng::Sprite* p : panels) start(p, act::fadeIn(0.25f));
    start(title, titleDrop(0.25f, 100, 0.25f, 20));
    // The headings and buttons of the right column start 0.1 s after their counterparts on the
    // left, so the offline side leads.
    start(headings[0], after(0.15f, act::ease(EaseType::ElasticOut, act::scaleTo(0.75f, 1), 0.3f)));
    start(headings[1], after(0.25f, act::ease(EaseType::ElasticOut, act::scaleTo(0.75f, 1), 0.3f)));
    start(newButton, after(0.25f, pop()));
    start(loadButton, after(0.35f, pop()));
    start(joinButton, after(0.35f, pop()));
    start(createButton, after(0.45f, pop()));
}

void LumoGUI::showPause(Node* layer, int z, MenuCallback save, MenuCallback home, MenuCallback replay,
                        MenuCallback resume, MenuCallback rolls, bool restricted) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "pause", 0, true);

    eng::Sprite* panel = addSprite(dialog, "PanelDialogKecil.png", shifted(512, 378));
    if (panel) panel->setScale(0);
    // The full row has four buttons 128 apart, at x 320, 448, 576 and 704. When restricted, Save
    // and Replay drop out, and Home and Resume move to 418 and 606, which keeps the pair centred
    // on 512.
    const float homeX = restricted ? 418 : 448, resumeX = restricted ? 606 : 704;
    eng::Sprite* saveText = addSprite(dialog, "DialogPause/TextSave.png", shifted(320, 291));
    eng::Sprite* homeText = addSprite(dialog, "DialogPause/TextHome.png", shifted(homeX, 291));
    eng::Sprite* replayText = addSprite(dialog, "DialogPause/TextReplay.png", shifted(576, 291));
    eng::Sprite* resumeText = addSprite(dialog, "DialogPause/TextResume.png", shifted(resumeX, restricted ? 291 : 289));
    if (saveText) saveText->setOpacity(0);
    for (eng::Sprite* t : {homeText, replayText, resumeText}) {
        if (!t) continue;
        t->setScale(1.3f);
        t->setOpacity(0);
    }
    eng::Sprite* title = addSprite(dialog, "DialogPause/TitlePause.png", shifted(513, 596));
    if (title) title->setVisible(false);

    Buttons b;
    auto* saveButton = b.add("DialogPause/ButtonSave.png", std::move(save), shifted(320, 372));
    auto* homeButton = b.add("DialogPause/ButtonHome.png", std::move(home), shifted(homeX, 372));
    auto* replayButton = b.add("DialogPause/ButtonReplay.png", std::move(replay), shifted(576, 374));
    auto* resumeButton = b.add("DialogPause/ButtonResume.png", std::move(resume), shifted(resumeX, 374));
    auto* rollsButton = b.add("DialogPause/ButtonRolls.png", std::move(rolls), shifted(512, 196));
    if (restricted) {
        for (Node* n : {static_cast<Node*>(saveText), static_cast<Node*>(replayText)})
            if (n) n->setVisible(false);
        // The two buttons stay in the menu, hidden and disabled. The entrance actions below still
        // run on them and on their texts, but those change scale and opacity, not visibility, so
        // nothing reappears.
        for (eng::MenuItem* item : {saveButton, replayButton}) {
            if (!item) continue;
            item->setVisible(false);
            item->setEnabled(false);
        }
    }
    // `z` orders the dialog within its layer; z + 1 orders the menu among the dialog's own
    // children. The panel and texts stand at 0, so the buttons are drawn over them for any z from
    // 0 up.
    b.addMenuTo(dialog, z + 1, resumeButton);

    // The full panel is stretched to 1 by 0.8 to hold four buttons in a row; the restricted one
    // stays at an even 0.8 for two.
    start(panel, act::ease(EaseType::SineOut, restricted ? act::scaleTo(0.25f, 0.8f) : act::scaleTo(0.25f, 1, 0.8f)));
    start(saveText, after(0.24f, appear()));
    start(homeText, after(0.26f, appear()));
    start(replayText, after(0.28f, appear()));
    start(resumeText, after(0.31f, appear()));
    start(title, titleDrop(0.15f, 100, 0.5f, 10));
    start(saveButton, after(0.2f, pop()));
    start(homeButton, after(0.25f, pop()));
    start(replayButton, after(0.27f, pop()));
    start(resumeButton, after(0.3f, pop()));
    start(rollsButton, after(0.33f, pop()));
}

void LumoGUI::showReplay(Node* layer, int z, MenuCallback yes, MenuCallback no) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "replay", 0, true);

    eng::Sprite* panel = addSprite(dialog, "PanelDialogKecil.png", shifted(512, 378));
    if (panel) panel->setScale(0);
    eng::Sprite* text = addSprite(dialog, "DialogReplay/TextReplay.png", shifted(512, 382));
    if (text) {
        text->setScale(0);
        text->setOpacity(0);
    }
    eng::Sprite* title = addSprite(dialog, "DialogReplay/TitleReplay.png", shifted(514, 614));
    if (title) title->setVisible(false);

    Buttons b;
    auto* yesButton = b.add("DialogReplay/ButtonYes.png", std::move(yes), shifted(428, 266));
    auto* noButton = b.add("DialogReplay/ButtonNo.png", std::move(no), shifted(593, 266));
    // No is the preferred button and also pops in 0.1 s before Yes, so the keyboard starts on the
    // refusal.
    b.addMenuTo(dialog, z + 1, noButton);

    start(panel, act::ease(EaseType::SineOut, act::scaleTo(0.25f, 0.8f)));
    start(text, after(0.3f, appear()));
    start(title, titleDrop(0.15f, 100, 0.5f, 10));
    start(noButton, after(0.25f, pop()));
    start(yesButton, after(0.35f, pop()));
}

// `winner` indexes the characters and the player names, so a value outside 0 to 3 shows no dialog
// at all, and `done` will then never be called.
void LumoGUI::showResult(Node* layer, int z, MenuCallback done, int winner, bool online) {
    if (!layer || winner < 0 || winner > 3) return;
    auto* dialog = addDialogLayer(layer, z, "result", 0, true);
    addStarEmitters(dialog);

    eng::Sprite* glow = addSprite(dialog, "DialogResult/Glow.png", shifted(512, 403), 0);
    eng::Sprite* panel = addSprite(dialog, "PanelRoom.png", shifted(512, 206), 1);
    // The skeleton files are named after the seat's character: winner 2 loads "spine/Vuva.json"
    // and "spine/Vuva.atlas".
    const std::string base = std::string("spine/") + kCharacters[winner];
    auto character = eng::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
    character->setPosition(shifted(512, 405));
    character->setAnimation(0, "Klik", true);
    eng::SkeletonNode* figure = dialog->addChild(std::move(character), 1);
    eng::Sprite* title = addSprite(dialog, "DialogResult/TitleWinner.png", shifted(513, 599), 1);
    for (Node* n : {static_cast<Node*>(glow), static_cast<Node*>(panel), static_cast<Node*>(figure),
                    static_cast<Node*>(title)}) {
        if (!n) continue;
        n->setScale(1.3f);
        n->setOpacity(0);
    }
    // The name hangs on the panel, so without that picture it stays null and its entrance is
    // skipped. It gets its own opacity of 0 and its own fade, timed with the panel's.
    Node* name = nullptr;
    if (panel) {
        auto label = eng::Label::createWithTTF(winnerName(winner, online), kResultFont, 50, {300, 50});
        label->setOpacity(0);
        name = GlobalVar::addChildFromParent(std::move(label), panel);
    }

    Buttons b;
    auto* doneButton = b.add("DialogResult/ButtonDone.png", std::move(done), shifted(512, 96));
    b.addMenuTo(dialog, z + 1, doneButton);

    if (glow) {
        // The endless turn, 40 degrees a second, is a separate action beside the short fade. Put
        // into one sequence before it, the fade would never get its turn.
        glow->runAction(act::repeatForever(act::rotateBy(0.5f, 20)));
        glow->runAction(act::spawn(act::fadeIn(0.25f), act::scaleTo(0.25f, 1)));
    }
    start(panel, after(0.25f, appear()));
    start(figure, after(0.15f, appear()));
    start(title, after(0.35f, appear()));
    start(name, after(0.25f, appear()));
    start(doneButton, after(0.25f, pop()));
}

// Shrinks the dialog's children and fades the dim layer over the same 0.25 s, then removes the
// layer. The children need their own action because the layer's opacity does not cascade to them;
// with the fade alone they would stay at full strength and then vanish at once. An unknown name
// does nothing.
void LumoGUI::closeDialog(Node* layer, const char* name) {
    if (!layer || !name) return;
    Node* dialog = layer->getChildByName(name);
    if (!dialog) return;
    std::vector<Node*> parts;
    for (const auto& child : dialog->getChildren()) parts.push_back(child.get());
    for (Node* part : parts) part->runAction(act::ease(EaseType::SineIn, act::scaleTo(0.25f, 0)));
    // Until the fade ends the dialog is still a child of the layer under its name, so
    // getChildByName goes on finding it for that quarter second.
    dialog->runAction(act::sequence(act::fadeOut(0.25f), act::removeSelf()));
}

void LumoGUI::showRolls(Node* layer, int z, MenuCallback back, const RollsView& view) {
    if (!layer) return;
    auto* dialog = addDialogLayer(layer, z, "rolls", 0, true);

    // Seats that are not shown count towards neither the board's height nor the bars' common
    // scale.
    int rows = 0, tallest = 0;
    for (int s = 0; s < 4; ++s) {
        if (!view.shown[s]) continue;
        ++rows;
        for (int n : view.chart[s].faces) tallest = std::max(tallest, n);
    }
    // The board is as tall as its rows, the headings and its rim need, centred a little above the
    // middle: the title stands on its top edge and the back button under it.
    // An even height keeps every edge on a whole pixel.
    const float height = static_cast<float>(rows) * chart::kPitch + 84;
    // Four rows give a height of 500, so the top is at 680 and the bottom at 180; two rows give
    // 292, 576 and 284. Everything below is measured from these two edges, so the layout follows
    // the number of seats.
    const float top = 430 + height / 2, bottom = 430 - height / 2;
    eng::Sprite* panel = addSprite(dialog, "PanelDialogBesar.png", shifted(512, 430));
    // The board picture is stretched to the height worked out above, so the scale depends on the
    // picture's own height. It is kept for the entrance action, because the panel itself starts at
    // scale 0.
    const float panelScaleY = panel ? height / panel->getContentSize().height : 1;
    if (panel) panel->setScale(0);
    const eng::Color4B heading = {90, 40, 20, 255};
    eng::Label* headings[2] = {addText(dialog, "times each face came up", 20, shifted(480, top - 44), heading),
                               addText(dialog, "latest rolls, newest last", 20, shifted(730, top - 44), heading)};
    for (eng::Label* h : headings) h->setOpacity(0);
    std::vector<eng::Sprite*> plates;
    for (int s = 0; s < 4; ++s) {
        if (!view.shown[s]) continue;
        // Counts the plates placed so far, not the seat number, so a hidden seat leaves no gap.
        // With four rows the centres are at 574, 470, 366 and 262.
        const float y = top - 106 - static_cast<float>(plates.size()) * chart::kPitch;
        eng::Sprite* row = addSprite(dialog, "DialogRolls/PanelSeat.png", shifted(512, y));
        if (!row) continue;
        fillSeatRow(row, s, view.names[s], view.chart[s], tallest);
        row->setName("seat" + std::to_string(s));
        // Bars, labels and dice are children of the row, so scaling the row hides them now and
        // brings them in with it later, without actions of their own.
        row->setScale(0);
        plates.push_back(row);
    }
    eng::Sprite* title = addSprite(dialog, "DialogRolls/TitleRolls.png", shifted(512, top + 120));
    if (title) title->setVisible(false);

    Buttons b;
    auto* backButton = b.add("ButtonBack.png", std::move(back), shifted(512, bottom - 58));
    b.addMenuTo(dialog, z + 1, backButton);

    start(panel, act::ease(EaseType::SineOut, act::scaleTo(0.25f, 0.98f, panelScaleY)));
    for (eng::Label* h : headings) start(h, after(0.3f, act::fadeIn(0.2f)));
    float delay = 0.1f;
    for (eng::Sprite* row : plates) {
        start(row, after(delay, pop()));
        // Rows follow one another from the top: four of them start at 0.1, 0.15, 0.2 and 0.25 s.
        delay += 0.05f;
    }
    // Placed 120 above the board and dropped by 100, the title comes to rest 20 above its top
    // edge.
    start(title, titleDrop(0.15f, 100, 0.3f, 10));
    start(backButton, after(0.25f, pop()));
}
