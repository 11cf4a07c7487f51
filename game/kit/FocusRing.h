#pragma once
// Keyboard focus for the kit's screens. A screen and each of its dialogs register the controls the
// keyboard may reach as a group; the ring moves among them with Tab and the arrows, presses the
// focused one with Enter, and draws itself around it while the keyboard is in use.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Menu.h"
#include "engine/Node.h"

namespace eng {
class TextField;
}  // namespace eng

namespace focus {

/// One control the keyboard can reach.
struct Target {
    eng::Node* node = nullptr;        // which control it is, from one moment to the next
    eng::Rect box;                    // where the ring goes, in scene (design) space
    std::function<void()> press;      // what Enter does
    bool preferred = false;           // takes the focus when the group comes up
    std::function<void()> reveal;     // optional: brings the control into view when it is focused
};
using Source = std::function<std::vector<Target>()>;

/// A set of targets, asked afresh on every key and frame so that controls that come, go or hide
/// are always current. A group is a node in the part of the screen it belongs to (a dialog, the
/// screen's layer) and goes away with it; it counts while it and its ancestors are shown. The
/// front-most group is the one keys act on; a group that is not modal adds those behind it.
class Group {
public:
    virtual ~Group() = default;
    virtual std::vector<Target> focusTargets() const = 0;
    bool isModal() const { return modal_; }
    void setModal(bool on) { modal_ = on; }

private:
    bool modal_ = true;
};

/// A group whose targets come from a function.
class SourceGroup : public eng::Node, public Group {
public:
    /// Adds a group under `owner`, behind the owner's other children.
    static SourceGroup* addTo(eng::Node* owner, Source source, bool modal = true);
    explicit SourceGroup(Source source) : source_(std::move(source)) {}
    std::vector<Target> focusTargets() const override { return source_ ? source_() : std::vector<Target>{}; }

private:
    Source source_;
};

/// A menu whose buttons are a group: those a tap could press now, `preferred` first to be focused.
class ButtonMenu : public eng::Menu, public Group {
public:
    static std::unique_ptr<ButtonMenu> create(std::vector<std::unique_ptr<eng::MenuItem>> items,
                                              const eng::MenuItem* preferred, bool modal = true);
    std::vector<Target> focusTargets() const override;

private:
    const eng::MenuItem* preferred_ = nullptr;  // compared only
};

/// Whether a node is drawn: running, it and every ancestor visible and not scaled to nothing.
bool isShown(const eng::Node* node);
/// A button as a tap would press it; none when a tap could not press it now (hidden, disabled,
/// shrunk to nothing, or its menu disabled).
std::optional<Target> buttonTarget(eng::MenuItem* item, bool preferred = false);
/// Every button of `menu` that buttonTarget accepts, in the menu's order; `preferred` is marked.
void addButtons(std::vector<Target>& out, const eng::Menu* menu, const eng::MenuItem* preferred = nullptr);
/// A control that is not a button, ringed around its box; none while it is not shown.
std::optional<Target> nodeTarget(eng::Node* node, std::function<void()> press, bool preferred = false);
/// A text field: Enter opens it for typing.
std::optional<Target> fieldTarget(eng::TextField* field, bool preferred = false);
/// Appends `t` when there is one.
void add(std::vector<Target>& out, std::optional<Target> t);

/// The focus of one screen: a node on the screen's layer, in front of its dialogs, that listens
/// to the keys and draws the ring. Tab moves to the next target in reading order (left to right,
/// top to bottom, round again), an arrow to the nearest target that way (the next or previous one
/// when there is none), Enter presses. While the ring is hidden the first move only shows it.
/// While a text field has the keyboard only Tab acts: it closes the field and moves on.
class Ring : public eng::Node {
public:
    static Ring* addTo(eng::Node* layer);
    Ring();

    /// Acts on a key; true when it was one of the ring's.
    bool handleKey(eng::KeyCode key);
    /// The targets keys act on now, in Tab order.
    std::vector<Target> targets() const;
    /// The focused control, or null.
    eng::Node* focused() const;
    /// Drawn this frame: the keyboard is in use and something has the focus.
    bool isShowing() const;

    void onEnter() override { scheduleUpdate(); }
    void update(float dt) override;
    void draw(eng::DrawList& out, const eng::Transform& toWindow) const override;

private:
    /// Brings the focus in line with the current targets; returns them.
    std::vector<Target> sync();
    void moveTo(const std::vector<Target>& targets, size_t index);
    /// The groups of the ring's scene that are shown, back to front.
    std::vector<const Group*> shownGroups() const;
    /// The targets of the front group and, while they are not modal, of those behind, in Tab order.
    static std::vector<Target> targetsOf(const std::vector<const Group*>& groups);
    /// Where the ring is now, in scene space (partway when it slides).
    eng::Rect shownBox() const;

    eng::Node* focused_ = nullptr;            // compared, never followed: the targets say what is live
    const Group* group_ = nullptr;            // the front group the focus belongs to (compared only)
    std::map<const Group*, eng::Node*> remembered_;  // focus to go back to when a dialog closes
    eng::Node* restore_ = nullptr;            // remembered focus waiting for its control to come back
    bool placed_ = false;                     // the focus was put where it is, not moved there by a key
    eng::Rect box_, from_;                    // where the ring is drawn, and where it slides from
    float slide_ = 1;                         // 0..1 of the slide from `from_` to `box_`
    float clock_ = 0;                         // for the glow's pulse
};

}  // namespace focus
