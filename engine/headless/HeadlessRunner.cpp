/*
 * Drives the director one fixed step at a time and turns the running scene and its draw commands
 * into text. Input calls go straight to the director between frames; time passes only in
 * stepFrames, which moves the audio clock, ticks the director and then delivers finished sounds.
 * Node lookups share one recursive walk, collect, and give null or an empty list when no scene is
 * running. The director and both caches are shared by the whole process, so creating a second
 * runner resets what the first one is using.
 */
#include "engine/headless/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Particles.h"
#include "engine/ProgressBar.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextField.h"
#include "engine/Texture.h"

namespace eng {
namespace {

// typeid on a reference to a polymorphic object gives the real class, so a game's own subclasses
// show under their own names. The demangler allocates its result with malloc, hence the free, and
// on failure the raw name is used. "eng::Sprite" prints as "Sprite"; other namespaces stay.
std::string typeName(const Node& n) {
    const char* raw = typeid(n).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : raw;
    std::free(readable);
    if (out.rfind("eng::", 0) == 0) out.erase(0, 5);
    return out;
}

// Both values are always passed; a format with a single %g ignores the second, which printf
// permits.
std::string format(const char* fmt, double a, double b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// What is particular to the engine's own node types.
std::string details(const Node& n) {
    std::string out;
    // The first matching type in this chain wins, so a class derived from another one listed here
    // has to be tested before its base.
    if (auto* s = dynamic_cast<const Sprite*>(&n)) {
        out += " frame=\"" + (s->getSpriteFrame() ? s->getSpriteFrame()->name : std::string()) + "\"";
    } else if (auto* l = dynamic_cast<const Label*>(&n)) {
        out += " text=\"" + l->getString() + "\"";
    } else if (auto* f = dynamic_cast<const TextField*>(&n)) {
        out += " text=\"" + f->getString() + "\" placeholder=\"" + f->getPlaceHolder() + "\"";
        if (f->isAttached()) out += " attached";
    } else if (auto* p = dynamic_cast<const ProgressBar*>(&n)) {
        out += format(" percent=%g", p->getPercentage(), 0);
    } else if (auto* ps = dynamic_cast<const ParticleSystem*>(&n)) {
        out += " particles=" + std::to_string(ps->getParticleCount());
    }
    // These tests stand outside the chain, so one node can show both an index and "disabled" on
    // top of what was added above.
    if (auto* t = dynamic_cast<const MenuItemToggle*>(&n)) out += " index=" + std::to_string(t->getSelectedIndex());
    if (auto* m = dynamic_cast<const MenuItem*>(&n); m && !m->isEnabled()) out += " disabled";
    if (auto* m = dynamic_cast<const Menu*>(&n); m && !m->isEnabled()) out += " disabled";
    return out;
}

// Position and size are always printed, the rest only when it differs from the value tested here
// (tag -1, z 0, scale 1, opacity 255), which keeps lines short. A node comes before its children,
// and a grandchild of the root, at depth 2, is indented four spaces.
void describe(const Node& n, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += typeName(n);
    if (!n.getName().empty()) out += " name=\"" + n.getName() + "\"";
    if (n.getTag() != -1) out += " tag=" + std::to_string(n.getTag());
    if (n.getLocalZOrder() != 0) out += " z=" + std::to_string(n.getLocalZOrder());
    out += format(" pos=(%g,%g)", n.getPositionX(), n.getPositionY());
    out += format(" size=(%gx%g)", n.getContentSize().width, n.getContentSize().height);
    if (n.getScaleX() != 1 || n.getScaleY() != 1) out += format(" scale=(%g,%g)", n.getScaleX(), n.getScaleY());
    if (n.getRotation() != 0) out += format(" rot=%g", n.getRotation(), 0);
    if (n.getOpacity() != 255) out += " opacity=" + std::to_string(n.getOpacity());
    if (!n.isVisible()) out += " hidden";
    out += details(n);
    out += '\n';
    for (const auto& c : n.getChildren()) describe(*c, depth + 1, out);
}

// Visits a node before its children. With firstOnly the walk stops by seeing that `out` is no
// longer empty, so callers must pass in an empty vector; otherwise it would end after the first
// child without a match.
void collect(Node& n, const std::function<bool(const Node&)>& pred, std::vector<Node*>& out, bool firstOnly) {
    if (pred(n)) {
        out.push_back(&n);
        if (firstOnly) return;
    }
    for (const auto& c : n.getChildren()) {
        collect(*c, pred, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

}  // namespace

// A step that is zero, negative or NaN falls back to 1/60, so advance never divides by zero.
HeadlessRunner::HeadlessRunner(const HeadlessOptions& options) : step_(options.frameStep > 0 ? options.frameStep : 1.0 / 60) {
    Director::reset();
    SpriteFrameCache::shared().clear();
    TextureCache::shared().clear();
    if (options.installBackends) {
        setAudioBackend(&audio_);
        TextureCache::shared().setBackend(&textures_);
        installed_ = true;
    }
    setWindowSize(options.windowWidth, options.windowHeight);
}

// The backends are members of this object, so they are unhooked here, before the members are
// destroyed; otherwise the engine would keep pointers to dead objects. Backends that someone else
// set are left alone.
HeadlessRunner::~HeadlessRunner() {
    Director::reset();
    SpriteFrameCache::shared().clear();
    if (installed_) {
        setAudioBackend(nullptr);
        TextureCache::shared().setBackend(nullptr);
    }
}

Director& HeadlessRunner::director() const { return Director::get(); }
Scene* HeadlessRunner::scene() const { return director().getRunningScene(); }

void HeadlessRunner::runScene(std::unique_ptr<Scene> s) {
    if (scene()) director().replaceScene(std::move(s));
    else director().runWithScene(std::move(s));
}

void HeadlessRunner::setWindowSize(int width, int height) { director().setWindowSize(width, height); }

void HeadlessRunner::advance(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return;
    // Rounding matters because the default step is a float: 1 / (1.0f/60) comes to about
    // 59.9999969, which truncation would make 59 frames instead of 60. Less than half a step, such
    // as 0.005 s, runs no frame at all.
    stepFrames(int(std::llround(seconds / step_)));
}

void HeadlessRunner::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Sounds run down on the same clock, and their callbacks land inside the frame.
        if (installed_) audio_.advance(step_);
        // The tick sits between the audio clock and the pump: a sound that ends in this frame is
        // already queued, and game code can still attach its callback during the tick and have it
        // called by the pump below.
        director().tick(float(step_));
        audio().pump();
        // Counted last, so now() read during a tick does not yet include the frame being run.
        ++frames_;
    }
}

void HeadlessRunner::touchDown(Vec2 p, int id) { director().touchBegan(id, p); }
void HeadlessRunner::touchMove(Vec2 p, int id) { director().touchMoved(id, p); }
void HeadlessRunner::touchUp(Vec2 p, int id) { director().touchEnded(id, p); }

void HeadlessRunner::tap(Vec2 p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

// Runs one frame before each move, so `steps` frames in all, and none between the last move and
// the release. From (0,0) to (100,0) in 5 steps the moves land at x = 20, 40, 60, 80 and 100. A
// count of zero or less becomes a single move.
void HeadlessRunner::drag(Vec2 from, Vec2 to, int steps, int id) {
    touchDown(from, id);
    int n = steps > 0 ? steps : 1;
    for (int i = 1; i <= n; ++i) {
        stepFrames(1);
        touchMove(from + (to - from) * (float(i) / float(n)), id);
    }
    touchUp(to, id);
}

void HeadlessRunner::pressKey(KeyCode code) {
    director().keyPressed(code);
    director().keyReleased(code);
}

void HeadlessRunner::pressKeyboardKey(KeyCode code) {
    director().getInput().keyboardKey(code, true);
    director().getInput().keyboardKey(code, false);
}

void HeadlessRunner::typeText(const std::string& utf8) { director().textInput(utf8); }

Node* HeadlessRunner::findByName(const std::string& name) const {
    return findIf([&](const Node& n) { return n.getName() == name; });
}

Node* HeadlessRunner::findByTag(int tag) const {
    return findIf([&](const Node& n) { return n.getTag() == tag; });
}

// The scene owns the node returned, so the pointer must not be kept beyond the node's life.
Node* HeadlessRunner::findIf(const std::function<bool(const Node&)>& pred) const {
    std::vector<Node*> found;
    if (Scene* s = scene()) collect(*s, pred, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> HeadlessRunner::findAll(const std::function<bool(const Node&)>& pred) const {
    std::vector<Node*> found;
    if (Scene* s = scene()) collect(*s, pred, found, false);
    return found;
}

// No frame is run for this, so the virtual clock stands still.
DrawList HeadlessRunner::drawList() const {
    DrawList list;
    director().buildDrawList(list);
    return list;
}

std::string HeadlessRunner::dumpDrawList() const { return describeDrawList(drawList()); }

std::string HeadlessRunner::dumpTree() const {
    Scene* s = scene();
    return s ? describeTree(*s) : std::string();
}

std::string describeTree(const Node& root) {
    std::string out;
    describe(root, 0, out);
    return out;
}

std::string describeDrawList(const DrawList& list) {
    std::string out;
    char buf[256];
    for (const DrawCommand& c : list.commands) {
        // Only vertices 0 and 2 and the colour of vertex 0 are printed, so a change confined to
        // the other vertices does not show in the text.
        const DrawVertex& v0 = c.v[0];
        const DrawVertex& v2 = c.v[2];
        switch (c.kind) {
            case DrawCommand::Kind::Quad:
                std::snprintf(buf, sizeof buf, "Quad tex=%u (%g,%g)-(%g,%g) rgba=%d,%d,%d,%d\n", c.texture,
                              v0.x, v0.y, v2.x, v2.y, v0.color.r, v0.color.g, v0.color.b, v0.color.a);
                out += buf;
                break;
            case DrawCommand::Kind::Text:
                std::snprintf(buf, sizeof buf, " font=%s size=%g (%g,%g)-(%g,%g) rgba=%d,%d,%d,%d\n",
                              c.font.c_str(), c.fontSize, v0.x, v0.y, v2.x, v2.y, v0.color.r, v0.color.g,
                              v0.color.b, v0.color.a);
                // The string is joined outside the fixed buffer, so a long label is not cut short.
                out += "Text \"" + c.text + "\"" + buf;
                break;
            case DrawCommand::Kind::PushClip:
                // A clip prints its origin and its width x height, unlike quads and text, which
                // print two points.
                std::snprintf(buf, sizeof buf, "PushClip (%g,%g %gx%g)\n", c.clip.origin.x, c.clip.origin.y,
                              c.clip.size.width, c.clip.size.height);
                out += buf;
                break;
            case DrawCommand::Kind::PopClip:
                out += "PopClip\n";
                break;
            case DrawCommand::Kind::BeginLayer:
            case DrawCommand::Kind::EndLayer:
                break;  // a cached layer draws what lies between, as any subtree
        }
    }
    return out;
}

}  // namespace eng
