#include "engine/sdl/SdlRenderer.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlTextures.h"

namespace eng::sdl {
namespace {

SDL_Vertex vertex(float x, float y, float u, float v, Color4B c) {
    return SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{u, v}};
}

// Texture coordinates of a whole picture at the corners bottom-left, bottom-right, top-right, top-left.
constexpr float kWholeU[4] = {0, 1, 1, 0};
constexpr float kWholeV[4] = {1, 1, 0, 0};

float length(const DrawVertex& a, const DrawVertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, SdlFonts& fonts)
    : renderer_(renderer), textures_(textures), fonts_(fonts) {}

void SdlRenderer::draw(const DrawList& list) {
    stats_ = {};
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color4B c = list.clearColor;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Quad: quad(cmd); break;
            case DrawCommand::Kind::Text: text(cmd); break;
            case DrawCommand::Kind::PushClip: pushClip(cmd.clip); break;
            case DrawCommand::Kind::PopClip: popClip(); break;
        }
    }
    flush();
    if (!clips_.empty()) {
        log("render: %zu clip rectangles left open at the end of the frame", clips_.size());
        clips_.clear();
        applyClip();
    }
}

void SdlRenderer::quad(const DrawCommand& cmd) {
    SDL_Texture* tex = nullptr;
    bool missing = false;
    if (cmd.texture != 0) {
        tex = textures_.find(cmd.texture);
        if (!tex) {
            if (reportedMissing_.insert(cmd.texture).second)
                log("render: texture id %u is not loaded; drawing a placeholder", unsigned(cmd.texture));
            tex = textures_.placeholder();
            missing = true;
        }
    }
    if (tex != batchTexture_) flush();
    batchTexture_ = tex;
    const int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        const DrawVertex& v = cmd.v[i];
        if (missing)
            vertices_.push_back(vertex(v.x, v.y, kWholeU[i], kWholeV[i], {255, 255, 255, v.color.a}));
        else
            vertices_.push_back(vertex(v.x, v.y, v.u, v.v, v.color));
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++stats_.quads;
}

void SdlRenderer::text(const DrawCommand& cmd) {
    flush();
    ++stats_.texts;
    // Rendered at the size it covers on screen, so scaled labels stay sharp.
    const float pixelSize = cmd.fontSize * std::fabs(cmd.scaleY);
    if (pixelSize < 0.5f || cmd.text.empty()) return;
    TextTexture t = fonts_.text(cmd.font, int(std::lround(pixelSize)), cmd.text);
    const Color4B color = cmd.v[0].color;
    if (!t.texture) {
        // No font at all: a translucent box where the text would be, so the gap is visible.
        const Color4B faint{color.r, color.g, color.b, uint8_t(color.a / 3)};
        for (int i = 0; i < 4; ++i) vertices_.push_back(vertex(cmd.v[i].x, cmd.v[i].y, 0, 0, faint));
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
        batchTexture_ = nullptr;
        flush();
        return;
    }
    // The box spans the measured text; the rendered lines fill it from the top-left corner at
    // their own size, so a box wider or taller than the text does not stretch the letters.
    const DrawVertex& bl = cmd.v[0];
    const DrawVertex& br = cmd.v[1];
    const DrawVertex& tl = cmd.v[3];
    const float boxW = length(bl, br), boxH = length(bl, tl);
    const float wantW = float(t.width) * std::fabs(cmd.scaleX) / std::fabs(cmd.scaleY);
    const float wantH = float(t.height);
    // Within a few pixels of the box the text is fitted to it exactly (rounding of sizes).
    const float fx = boxW > 0 && std::fabs(wantW - boxW) > 3 ? wantW / boxW : 1.0f;
    const float fy = boxH > 0 && std::fabs(wantH - boxH) > 3 ? wantH / boxH : 1.0f;
    const float ax = (br.x - bl.x) * fx, ay = (br.y - bl.y) * fx;  // along the baseline
    const float dx = (bl.x - tl.x) * fy, dy = (bl.y - tl.y) * fy;  // top to bottom
    const float ox = tl.x, oy = tl.y;
    vertices_.push_back(vertex(ox + dx, oy + dy, 0, 1, color));
    vertices_.push_back(vertex(ox + dx + ax, oy + dy + ay, 1, 1, color));
    vertices_.push_back(vertex(ox + ax, oy + ay, 1, 0, color));
    vertices_.push_back(vertex(ox, oy, 0, 0, color));
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    batchTexture_ = t.texture;
    flush();
}

void SdlRenderer::pushClip(const Rect& r) {
    flush();
    const int x0 = int(std::floor(r.minX())), y0 = int(std::floor(r.minY()));
    const int x1 = int(std::ceil(r.maxX())), y1 = int(std::ceil(r.maxY()));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // The list says clips arrive intersected already; intersecting again keeps a stray one nested.
    if (!clips_.empty()) {
        SDL_Rect inter{0, 0, 0, 0};
        if (!SDL_IntersectRect(&rect, &clips_.back(), &inter)) inter = {clips_.back().x, clips_.back().y, 0, 0};
        rect = inter;
    }
    clips_.push_back(rect);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    if (clips_.empty()) {
        log("render: clip popped with none open");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng::sdl
