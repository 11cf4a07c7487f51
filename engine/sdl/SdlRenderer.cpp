#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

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

bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// Bottom-left, bottom-right, top-right, top-left on screen rows and columns, the picture
// unturned (u along x, v along y) and one colour: a plain rectangle copy.
bool isUprightRect(const DrawVertex* v) {
    return same(v[0].y, v[1].y) && same(v[2].y, v[3].y) && same(v[0].x, v[3].x) && same(v[1].x, v[2].x) &&
           same(v[0].u, v[3].u) && same(v[1].u, v[2].u) && same(v[0].v, v[1].v) && same(v[2].v, v[3].v);
}
bool isOneColour(const DrawVertex* v) {
    return v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
}
// Colours that change only from the bottom edge to the top one (a vertical gradient).
bool isRowGradient(const DrawVertex* v) { return v[0].color == v[1].color && v[2].color == v[3].color; }

Color4B mix(Color4B a, Color4B b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, SdlFonts& fonts)
    : renderer_(renderer), textures_(textures), fonts_(fonts) {
    SDL_RendererInfo info{};
    rectCopies_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
}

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
    if (!missing && rectCopies_ && isUprightRect(cmd.v) &&
        ((isOneColour(cmd.v) && copyRect(cmd.v, tex)) || (!tex && isRowGradient(cmd.v) && fillRows(cmd.v)))) {
        ++stats_.quads;
        return;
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
        DrawVertex box[4];
        for (int i = 0; i < 4; ++i) box[i] = DrawVertex{cmd.v[i].x, cmd.v[i].y, 0, 0, {color.r, color.g, color.b, uint8_t(color.a / 3)}};
        drawAlone(box, nullptr);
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
    const float xs[4] = {tl.x + dx, tl.x + dx + ax, tl.x + ax, tl.x};
    const float ys[4] = {tl.y + dy, tl.y + dy + ay, tl.y + ay, tl.y};
    // Glyphs with colours of their own (emoji) lie on a second texture that only fades.
    const std::pair<SDL_Texture*, Color4B> layers[2] = {{t.texture, color}, {t.colour, {255, 255, 255, color.a}}};
    for (const auto& [tex, tint] : layers) {
        if (!tex) continue;
        DrawVertex placed[4];
        for (int i = 0; i < 4; ++i) placed[i] = DrawVertex{xs[i], ys[i], kWholeU[i], kWholeV[i], tint};
        if (!(rectCopies_ && isUprightRect(placed) && copyRect(placed, tex))) drawAlone(placed, tex);
    }
}

void SdlRenderer::drawAlone(const DrawVertex* v, SDL_Texture* tex) {
    flush();
    for (int i = 0; i < 4; ++i) vertices_.push_back(vertex(v[i].x, v[i].y, v[i].u, v[i].v, v[i].color));
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    batchTexture_ = tex;
    flush();
}

bool SdlRenderer::copyRect(const DrawVertex* v, SDL_Texture* tex) {
    const Color4B c = v[0].color;
    // Which corners are left and top on screen decides the flips.
    const bool mirrorX = v[1].x < v[0].x, mirrorY = v[0].y < v[3].y;
    const DrawVertex& left = mirrorX ? v[1] : v[0];
    const DrawVertex& right = mirrorX ? v[0] : v[1];
    const DrawVertex& top = mirrorY ? v[0] : v[3];
    const DrawVertex& bottom = mirrorY ? v[3] : v[0];
    // The software renderer cuts a fractional rectangle down to whole pixels; rounded edges
    // cover the pixels whose centres lie inside, as a GPU's triangles do.
    const float x0 = std::round(left.x), y0 = std::round(top.y);
    const SDL_FRect dst{x0, y0, std::round(right.x) - x0, std::round(bottom.y) - y0};
    if (dst.w <= 0 || dst.h <= 0) return true;
    flush();
    if (!tex) {
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++stats_.rectCopies;
        return true;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    const float u0 = std::min(left.u, right.u), u1 = std::max(left.u, right.u);
    const float v0 = std::min(top.v, bottom.v), v1 = std::max(top.v, bottom.v);
    const int sx = int(std::lround(u0 * float(tw))), sy = int(std::lround(v0 * float(th)));
    const SDL_Rect src{sx, sy, int(std::lround(u1 * float(tw))) - sx, int(std::lround(v1 * float(th))) - sy};
    if (src.w <= 0 || src.h <= 0) return true;
    const int flip = (left.u > right.u ? SDL_FLIP_HORIZONTAL : 0) | (top.v > bottom.v ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip) SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopyF(renderer_, tex, &src, &dst);
    // Geometry takes its colour from the vertices; the texture's own modulation goes back to none.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    ++stats_.rectCopies;
    return true;
}

bool SdlRenderer::fillRows(const DrawVertex* v) {
    const float x0 = std::min(v[0].x, v[1].x), x1 = std::max(v[0].x, v[1].x);
    const float yBottom = v[0].y, yTop = v[3].y;  // edges of the bottom and top colours
    const int first = int(std::lround(std::min(yBottom, yTop))), last = int(std::lround(std::max(yBottom, yTop)));
    if (x1 <= x0 || last <= first) return true;
    flush();
    const bool opaque = v[0].color.a == 255 && v[3].color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // One filled row per pixel row, coloured at the row's centre as the triangles would be.
    for (int y = first; y < last; ++y) {
        const float t = (float(y) + 0.5f - yBottom) / (yTop - yBottom);
        const Color4B c = mix(v[0].color, v[3].color, std::clamp(t, 0.0f, 1.0f));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect row{x0, float(y), x1 - x0, 1};
        SDL_RenderFillRectF(renderer_, &row);
    }
    ++stats_.rectCopies;
    return true;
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
    // Untextured geometry blends by the renderer's draw mode, which the clear and the rectangle
    // fills leave at whatever they used; GPU renderers honour it, so a see-through layer would
    // overwrite what lies below it with its transparent colour.
    if (!batchTexture_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng::sdl
