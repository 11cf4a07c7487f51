/*
 * Flattens a node tree into a list of draw commands in painting order. renderScene supplies the
 * director's mapping and renderNode starts a Walk, which multiplies transforms on the way down,
 * keeps a stack of clips, and lets each node append its own commands, for instance through
 * appendQuad. A cached layer is bracketed by begin and end commands, and hashCommands fingerprints
 * what lies between them, so equal content gives an equal hash.
 */
#include "engine/Render.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Walk {
    DrawList& out;
    std::vector<Rect> clips;  // window pixels, each already inside the one below it

    void visit(const Node& n, const Transform& parentToWindow) {
        if (!n.isVisible()) return;
        const Transform t = parentToWindow * n.getNodeToParentTransform();
        // Kept as an index because the commands appended by the subtree can reallocate the vector,
        // which would leave a pointer or reference to the BeginLayer command dangling.
        const size_t layerBegin = out.commands.size();
        if (n.isCachedLayer()) {
            DrawCommand& c = out.commands.emplace_back();
            c.kind = DrawCommand::Kind::BeginLayer;
            c.layer = n.cachedLayerId();
        }
        const Rect* clip = n.clipRect();
        if (clip) {
            Rect r = t.applyToRect(*clip);
            if (!clips.empty()) r = intersect(r, clips.back());
            clips.push_back(r);
            DrawCommand& c = out.commands.emplace_back();
            c.kind = DrawCommand::Kind::PushClip;
            c.clip = r;
        }
        const auto& kids = n.getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z-order: the loop stops at the first one that is
        // not negative, and the second loop draws everything from there on.
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visit(*kids[i], t);
        n.draw(out, t);
        for (; i < kids.size(); ++i) visit(*kids[i], t);
        if (clip) {
            clips.pop_back();
            out.commands.emplace_back().kind = DrawCommand::Kind::PopClip;
        }
        if (n.isCachedLayer()) {
            // Starts after BeginLayer, whose hash is still to be filled in, and is used up before
            // EndLayer is appended, since that may move the storage. Nested layers already have
            // their hashes, as their visits have returned.
            const DrawCommand* first = out.commands.data() + layerBegin + 1;
            out.commands[layerBegin].layerHash = hashCommands(first, out.commands.data() + out.commands.size());
            out.commands.emplace_back().kind = DrawCommand::Kind::EndLayer;
        }
    }
};

// 64-bit FNV-1a, eight bytes a step: a few hundred bytes a command, a few dozen commands.
struct Hasher {
    uint64_t h = 14695981039346656037ull;
    void word(uint64_t w) { h = (h ^ w) * 1099511628211ull; }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            word(w);
        }
        // Zero to seven bytes are left here. Their count is mixed into the top byte, so a tail of
        // "a" differs from "a" followed by a zero byte. Even an empty string adds a step, which
        // keeps font "ab" with text "c" apart from "a" with "bc".
        uint64_t tail = 0;
        std::memcpy(&tail, b, n);
        word(tail ^ (uint64_t(n) << 56));
    }
    template <class T>
    void value(const T& v) { bytes(&v, sizeof v); }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
};

}  // namespace

uint64_t hashCommands(const DrawCommand* first, const DrawCommand* last) {
    Hasher h;
    for (const DrawCommand* c = first; c != last; ++c) {
        // The kind takes the low eight bits and the texture id the bits above, so the same quad
        // with another texture hashes differently.
        h.word(uint64_t(c->kind) | uint64_t(c->texture) << 8);
        switch (c->kind) {
            case DrawCommand::Kind::Quad: h.value(c->v); break;
            case DrawCommand::Kind::Text:
                h.value(c->v);
                h.text(c->font);
                h.text(c->text);
                h.value(c->fontSize);
                h.value(c->scaleX);
                h.value(c->scaleY);
                h.value(c->rotation);
                break;
            case DrawCommand::Kind::PushClip: h.value(c->clip); break;
            case DrawCommand::Kind::BeginLayer: h.word(c->layerHash); break;
            case DrawCommand::Kind::PopClip:
            case DrawCommand::Kind::EndLayer: break;
        }
    }
    return h.h;
}

void renderNode(const Node& node, DrawList& out, const Transform& parentToWindow) {
    Walk w{out, {}};
    w.visit(node, parentToWindow);
}

void renderScene(const Scene& scene, DrawList& out) {
    renderNode(scene, out, Director::get().designToWindow());
}

void appendQuad(DrawList& out, const Transform& toWindow, const Rect& local, TextureId texture,
                const QuadUV& uv, const Color4B colors[4]) {
    DrawCommand& c = out.commands.emplace_back();
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture;
    // Counter-clockwise from the bottom left with y up; the texture coordinates and colours below
    // must keep this order.
    const Vec2 corners[4] = {{local.minX(), local.minY()}, {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()}, {local.minX(), local.maxY()}};
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float vs[4] = {uv.v1, uv.v1, uv.v0, uv.v0};  // v grows downwards in the picture
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toWindow.apply(corners[i]);
        c.v[i] = {p.x, p.y, us[i], vs[i], colors[i]};
    }
}

void appendQuad(DrawList& out, const Transform& toWindow, const Rect& local, TextureId texture,
                const QuadUV& uv, Color4B color) {
    const Color4B colors[4] = {color, color, color, color};
    appendQuad(out, toWindow, local, texture, uv, colors);
}

}  // namespace eng
