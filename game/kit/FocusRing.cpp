#include "game/kit/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Menu.h"
#include "engine/TextField.h"

namespace focus {
namespace {

// Above the dialogs (100), below the loading cover (999), which blocks everything anyway.
constexpr int kRingZ = 998;
constexpr int kGroupZ = -1000000;
constexpr float kPadding = 7;      // design units between a control's box and the ring
constexpr float kSlideTime = 0.15f;
constexpr float kPulsePeriod = 1.2f;

eng::Vec2 centre(const eng::Rect& r) { return {r.midX(), r.midY()}; }

eng::Rect lerp(const eng::Rect& a, const eng::Rect& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.minX(), b.minX()), mix(a.minY(), b.minY()), mix(a.size.width, b.size.width),
            mix(a.size.height, b.size.height)};
}

void collectGroups(const eng::Node* n, std::vector<const Group*>& out) {
    if (!n->isRunning() || !n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return;
    if (auto* g = dynamic_cast<const Group*>(n)) out.push_back(g);
    for (const auto& child : n->getChildren()) collectGroups(child.get(), out);
}

// Rows from the top, each left to right; two controls share a row when their centres are
// closer in height than half the lower one.
void sortForReading(std::vector<Target>& targets) {
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.box.midY() > b.box.midY(); });
    std::vector<int> row(targets.size(), 0);
    for (size_t i = 1; i < targets.size(); ++i) {
        const Target& above = targets[i - 1];
        const Target& t = targets[i];
        const float reach = 0.5f * std::min(above.box.size.height, t.box.size.height);
        row[i] = row[i - 1] + (above.box.midY() - t.box.midY() > reach ? 1 : 0);
    }
    std::vector<size_t> order(targets.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return targets[a].box.midX() < targets[b].box.midX();
    });
    std::vector<Target> sorted;
    sorted.reserve(targets.size());
    for (size_t i : order) sorted.push_back(std::move(targets[i]));
    targets = std::move(sorted);
}

std::optional<size_t> indexOf(const std::vector<Target>& targets, const eng::Node* node) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].node == node) return i;
    return std::nullopt;
}

size_t preferredIndex(const std::vector<Target>& targets) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].preferred) return i;
    return 0;
}

// The nearest target in direction `dir` (a unit axis) from `from`, among those less than about
// 63 degrees off it, counting sideways distance three times, so that a control straight ahead wins over
// a closer one off to the side.
std::optional<size_t> nearestToward(const std::vector<Target>& targets, size_t from, eng::Vec2 dir) {
    const eng::Vec2 c = centre(targets[from].box);
    std::optional<size_t> best;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i == from) continue;
        const eng::Vec2 v = centre(targets[i].box) - c;
        const float along = v.x * dir.x + v.y * dir.y;
        const float side = std::fabs(v.x * dir.y - v.y * dir.x);
        if (along < 1 || 2 * along < side) continue;
        const float score = along + 3 * side;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

eng::TextField* typingField() {
    return dynamic_cast<eng::TextField*>(eng::Director::get().getInput().keyboardDelegate());
}

// ---- drawing ----

// The rounded outline (a pill: the corners are half the shorter side) of `box` grown by
// `grow`, as points going round; corners get the same number of points, so two outlines of one
// box pair up point by point.
std::vector<eng::Vec2> outline(const eng::Rect& box, float grow) {
    constexpr int kCornerSteps = 10;
    const float r = 0.5f * std::min(box.size.width, box.size.height);
    const eng::Vec2 corners[4] = {{box.maxX() - r, box.maxY() - r},
                                  {box.minX() + r, box.maxY() - r},
                                  {box.minX() + r, box.minY() + r},
                                  {box.maxX() - r, box.minY() + r}};
    std::vector<eng::Vec2> points;
    points.reserve(4 * (kCornerSteps + 1));
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCornerSteps; ++i) {
            const float a = (float(c) + float(i) / kCornerSteps) * 0.5f * std::numbers::pi_v<float>;
            points.push_back(corners[c] + eng::Vec2(std::cos(a), std::sin(a)) * (r + grow));
        }
    }
    return points;
}

// A band between two outlines, coloured `inner` on its inside edge and `outer` on its outside.
void band(eng::DrawList& out, const eng::Transform& toWindow, const eng::Rect& box, float from, float to,
          eng::Color4B inner, eng::Color4B outer) {
    const std::vector<eng::Vec2> in = outline(box, from), ex = outline(box, to);
    for (size_t i = 0; i < in.size(); ++i) {
        const size_t j = (i + 1) % in.size();
        eng::DrawCommand cmd;
        const eng::Vec2 corners[4] = {in[i], in[j], ex[j], ex[i]};
        const eng::Color4B colours[4] = {inner, inner, outer, outer};
        for (int k = 0; k < 4; ++k) {
            const eng::Vec2 p = toWindow.apply(corners[k]);
            cmd.v[k] = eng::DrawVertex{p.x, p.y, 0, 0, colours[k]};
        }
        out.commands.push_back(cmd);
    }
}

}  // namespace

// ---- groups and targets ----

SourceGroup* SourceGroup::addTo(eng::Node* owner, Source source, bool modal) {
    if (!owner) return nullptr;
    auto group = std::make_unique<SourceGroup>(std::move(source));
    group->setModal(modal);
    return owner->addChild(std::move(group), kGroupZ);
}

std::unique_ptr<ButtonMenu> ButtonMenu::create(std::vector<std::unique_ptr<eng::MenuItem>> items,
                                               const eng::MenuItem* preferred, bool modal) {
    auto menu = std::make_unique<ButtonMenu>();
    for (auto& item : items)
        if (item) menu->addItem(std::move(item));
    menu->preferred_ = preferred;
    menu->setModal(modal);
    return menu;
}

std::vector<Target> ButtonMenu::focusTargets() const {
    std::vector<Target> out;
    addButtons(out, this, preferred_);
    return out;
}

bool isShown(const eng::Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
    return true;
}

std::optional<Target> buttonTarget(eng::MenuItem* item, bool preferred) {
    if (!item || !item->isEnabled() || !isShown(item)) return std::nullopt;
    if (auto* menu = dynamic_cast<const eng::Menu*>(item->getParent()); menu && !menu->isEnabled()) return std::nullopt;
    return Target{item, item->getWorldBoundingBox(), [item] { item->activate(); }, preferred, nullptr};
}

void addButtons(std::vector<Target>& out, const eng::Menu* menu, const eng::MenuItem* preferred) {
    if (!menu) return;
    for (const auto& child : menu->getChildren())
        if (auto* item = dynamic_cast<eng::MenuItem*>(child.get())) add(out, buttonTarget(item, item == preferred));
}

std::optional<Target> nodeTarget(eng::Node* node, std::function<void()> press, bool preferred) {
    if (!isShown(node)) return std::nullopt;
    return Target{node, node->getWorldBoundingBox(), std::move(press), preferred, nullptr};
}

std::optional<Target> fieldTarget(eng::TextField* field, bool preferred) {
    return nodeTarget(field, [field] { field->attachWithIME(); }, preferred);
}

void add(std::vector<Target>& out, std::optional<Target> t) {
    if (t) out.push_back(std::move(*t));
}

// ---- the ring ----

Ring* Ring::addTo(eng::Node* layer) {
    if (!layer) return nullptr;
    return layer->addChild(std::make_unique<Ring>(), kRingZ);
}

Ring::Ring() {
    auto keys = eng::KeyListener::create();
    keys->onKeyPressed = [this](eng::KeyCode k) { handleKey(k); };
    addKeyListener(std::move(keys));
}

eng::Rect Ring::shownBox() const {
    // Sine-out slide from the last place to the focused control.
    const float s = std::clamp(slide_, 0.0f, 1.0f);
    return lerp(from_, box_, std::sin(s * 0.5f * std::numbers::pi_v<float>));
}

std::vector<const Group*> Ring::shownGroups() const {
    const eng::Node* root = this;
    while (root->getParent()) root = root->getParent();
    std::vector<const Group*> groups;
    collectGroups(root, groups);
    return groups;
}

std::vector<Target> Ring::targets() const { return targetsOf(shownGroups()); }

std::vector<Target> Ring::targetsOf(const std::vector<const Group*>& groups) {
    std::vector<Target> out;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        std::vector<Target> more = (*it)->focusTargets();
        std::move(more.begin(), more.end(), std::back_inserter(out));
        if ((*it)->isModal()) break;
    }
    sortForReading(out);
    return out;
}

std::vector<Target> Ring::sync() {
    const std::vector<const Group*> groups = shownGroups();
    std::vector<Target> t = targetsOf(groups);
    const Group* front = groups.empty() ? nullptr : groups.back();
    // Only groups still up keep a focus to go back to (a closed dialog's place may be reused).
    std::erase_if(remembered_, [&groups](const auto& kv) { return std::find(groups.begin(), groups.end(), kv.first) == groups.end(); });
    if (front != group_) {
        // A dialog came up or went away: keep where the focus was, and go back to where it was
        // on the group now in front, if that is still there.
        if (group_) remembered_[group_] = focused_;
        group_ = front;
        focused_ = restore_ = nullptr;
        if (auto was = remembered_.find(front); was != remembered_.end()) {
            restore_ = was->second;
            remembered_.erase(was);
        }
    }
    // The control that had the focus before the dialog may be back only once the dialog is gone.
    if (restore_ && indexOf(t, restore_)) {
        focused_ = restore_;
        restore_ = nullptr;
        placed_ = false;
    }
    std::optional<size_t> at = indexOf(t, focused_);
    // Controls pop in one after another: a focus put on the first to show moves on to the
    // preferred one when that shows, unless a key has moved it since.
    if (at && placed_ && !restore_ && !t[*at].preferred && t[preferredIndex(t)].preferred) at.reset();
    if (!at && !t.empty()) {
        at = preferredIndex(t);
        placed_ = true;
        focused_ = t[*at].node;
        slide_ = 1;  // a focus that moves by itself jumps there
        if (t[*at].reveal) t[*at].reveal();
    }
    if (!at) {
        focused_ = nullptr;
        return t;
    }
    box_ = t[*at].box;
    return t;
}

void Ring::moveTo(const std::vector<Target>& t, size_t index) {
    if (index >= t.size() || t[index].node == focused_) return;
    from_ = shownBox();
    focused_ = t[index].node;
    restore_ = nullptr;
    placed_ = false;
    box_ = t[index].box;
    slide_ = 0;
    if (t[index].reveal) t[index].reveal();
}

bool Ring::handleKey(eng::KeyCode key) {
    using eng::KeyCode;
    const bool move = key == KeyCode::Tab || key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up ||
                      key == KeyCode::Down;
    if (!move && key != KeyCode::Enter) return false;
    if (eng::TextField* field = typingField()) {
        if (key != KeyCode::Tab) return true;  // the field's own keys
        field->detachWithIME();
    }
    const bool wasShowing = isShowing();
    std::vector<Target> t = sync();
    if (t.empty()) return true;
    const size_t at = *indexOf(t, focused_);
    if (key == KeyCode::Enter) {
        // Copied: pressing may change what the screen offers.
        const std::function<void()> press = t[at].press;
        if (press) press();
        return true;
    }
    if (!wasShowing) return true;  // the first key shows where the focus is
    const size_t next = (at + 1) % t.size(), previous = (at + t.size() - 1) % t.size();
    std::optional<size_t> to;
    switch (key) {
        case KeyCode::Left: to = nearestToward(t, at, {-1, 0}).value_or(previous); break;
        case KeyCode::Right: to = nearestToward(t, at, {1, 0}).value_or(next); break;
        case KeyCode::Up: to = nearestToward(t, at, {0, 1}).value_or(previous); break;
        case KeyCode::Down: to = nearestToward(t, at, {0, -1}).value_or(next); break;
        default: to = next; break;
    }
    moveTo(t, *to);
    return true;
}

eng::Node* Ring::focused() const { return focused_; }

bool Ring::isShowing() const {
    eng::Director* d = eng::Director::instance();
    return d && d->getInput().isKeyboardInUse() && focused_ != nullptr;
}

void Ring::update(float dt) {
    clock_ = std::fmod(clock_ + dt, kPulsePeriod);
    slide_ = std::min(1.0f, slide_ + dt / kSlideTime);
    sync();
}

void Ring::draw(eng::DrawList& out, const eng::Transform& toWindow) const {
    if (!isShowing()) return;
    const eng::Rect world = shownBox();
    // Boxes are in scene space; the ring's own space follows its layer (which may be lifted).
    const eng::Transform toLocal = getWorldToNodeTransform();
    const eng::Rect local = toLocal.applyToRect(world);
    // A control at the window's edge keeps its ring whole: the ring closes in on it there.
    const eng::Size win = eng::Director::get().getWinSize();
    const eng::Rect screen = toLocal.applyToRect({0, 0, win.width, win.height});
    constexpr float kOuter = 8;  // the ring's solid part outside its box
    const float x0 = std::max(local.minX() - kPadding, screen.minX() + kOuter);
    const float y0 = std::max(local.minY() - kPadding, screen.minY() + kOuter);
    const float x1 = std::min(local.maxX() + kPadding, screen.maxX() - kOuter);
    const float y1 = std::min(local.maxY() + kPadding, screen.maxY() - kOuter);
    if (x1 <= x0 || y1 <= y0) return;
    const eng::Rect box{x0, y0, x1 - x0, y1 - y0};
    const float pulse = 0.5f + 0.5f * std::sin(clock_ / kPulsePeriod * 2 * std::numbers::pi_v<float>);
    // A bright band between two dark lines shows on light and dark backgrounds alike, in
    // greyscale too; a soft glow outside breathes so that the eye finds it.
    const eng::Color4B dark{60, 30, 0, 235}, bright{255, 188, 20, 255}, light{255, 236, 120, 255};
    const eng::Color4B glow{255, 240, 170, uint8_t(90 + 100 * pulse)}, clear{255, 240, 170, 0};
    band(out, toWindow, box, 7, 17 + 5 * pulse, glow, clear);
    band(out, toWindow, box, 5, 7, dark, dark);
    band(out, toWindow, box, -1, 5, light, bright);
    band(out, toWindow, box, -3, -1, dark, dark);
}

}  // namespace focus
