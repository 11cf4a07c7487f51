#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

// Where an upright quad of a tw x th picture lands and which part of the picture it shows.
struct Placement {
    SDL_FRect dst;
    SDL_Rect src;
    int flip;
};
Placement place(const DrawVertex* v, int tw, int th) {
    // Which corners are left and top on screen decides the flips.
    const bool mirrorX = v[1].x < v[0].x, mirrorY = v[0].y < v[3].y;
    const DrawVertex& left = mirrorX ? v[1] : v[0];
    const DrawVertex& right = mirrorX ? v[0] : v[1];
    const DrawVertex& top = mirrorY ? v[0] : v[3];
    const DrawVertex& bottom = mirrorY ? v[3] : v[0];
    // The software renderer cuts a fractional rectangle down to whole pixels; rounded edges
    // cover the pixels whose centres lie inside, as a GPU's triangles do.
    const float x0 = std::round(left.x), y0 = std::round(top.y);
    Placement p{{x0, y0, std::round(right.x) - x0, std::round(bottom.y) - y0}, {}, 0};
    const float u0 = std::min(left.u, right.u), u1 = std::max(left.u, right.u);
    const float v0 = std::min(top.v, bottom.v), v1 = std::max(top.v, bottom.v);
    const int sx = int(std::lround(u0 * float(tw))), sy = int(std::lround(v0 * float(th)));
    p.src = {sx, sy, int(std::lround(u1 * float(tw))) - sx, int(std::lround(v1 * float(th))) - sy};
    p.flip = (left.u > right.u ? SDL_FLIP_HORIZONTAL : 0) | (top.v > bottom.v ? SDL_FLIP_VERTICAL : 0);
    return p;
}

// The corners of a placement: whole pixels on screen and whole texels in the picture, as the
// renderer's own copy scales them.
std::array<DrawVertex, 4> placedCorners(const Placement& p, int tw, int th, Color4B c) {
    float x0 = p.dst.x, x1 = p.dst.x + p.dst.w, yTop = p.dst.y, yBottom = p.dst.y + p.dst.h;
    float u0 = float(p.src.x) / float(tw), u1 = float(p.src.x + p.src.w) / float(tw);
    float v0 = float(p.src.y) / float(th), v1 = float(p.src.y + p.src.h) / float(th);
    if (p.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (p.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    return {DrawVertex{x0, yBottom, u0, v1, c}, DrawVertex{x1, yBottom, u1, v1, c}, DrawVertex{x1, yTop, u1, v0, c},
            DrawVertex{x0, yTop, u0, v0, c}};
}

// The pixels of a texture the software renderer lets us read: its streaming ones.
PixelSource pixelsOf(SDL_Texture* tex) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!tex || SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return {};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return {};
    // The software renderer's lock hands out the texture's own pixels and its unlock copies nothing.
    SDL_UnlockTexture(tex);
    return {static_cast<const uint32_t*>(pixels), pitch / 4, w, h};
}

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
    frame_ = findFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const std::optional<size_t> cover = opaqueCover(list);
    const size_t first = cover.value_or(0);
    stats_.hidden = int(first);
    settleLayers(list, first);
    const std::optional<std::vector<PixelRect>> parts = damage(list, first, !cover);
    if (!parts) {
        paint(list, first, !cover, std::nullopt);
        stats_.redrawnPixels = frame_ ? int64_t(frame_->w) * frame_->h : 0;
    } else {
        for (const PixelRect& r : *parts) paint(list, first, !cover, r), stats_.redrawnPixels += r.area();
        stats_.damageRects = int(parts->size());
    }
    scaled_.endFrame(textures_.generation());
    std::erase_if(layers_, [](const auto& entry) { return !entry.second.drawn; });
    for (auto& [id, pic] : layers_) pic.drawn = false;
}

void SdlRenderer::drawWhole(const DrawList& list) {
    const RenderStats stats = stats_;
    clips_.clear();
    frame_ = findFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const std::optional<size_t> cover = opaqueCover(list);
    paint(list, cover.value_or(0), !cover, std::nullopt);
    stats_ = stats;
}

std::optional<std::vector<PixelRect>> SdlRenderer::damage(const DrawList& list, size_t first, bool cleared) {
    if (!frame_ || !damageOn_) {
        damage_.redrawWhole();
        lastFrame_ = {};
        return std::nullopt;
    }
    // A new surface (the window resized), or pictures that may have changed under their ids.
    const FrameKey key{frame_, frame_->pixels, frame_->w, frame_->h, frame_->pitch, textures_.generation()};
    if (!(key == lastFrame_)) damage_.redrawWhole();
    lastFrame_ = key;
    const ItemSource source{[this](const DrawCommand& cmd) { return drawnBounds(cmd); },
                            // A layer drawn from its picture or one by one may differ by a level.
                            [this](size_t i) { return uint64_t(fromPicture_[i]); },
                            // An upright copy draws the same while it lands on the same whole
                            // pixels: a cloud drifting a third of a pixel a frame is not redrawn.
                            [this](const DrawCommand& cmd) {
                                const std::optional<DrawCommand> at = snapped(cmd);
                                const DrawCommand& drawn = at ? *at : cmd;
                                return hashCommands(&drawn, &drawn + 1);
                            }};
    collectItems(list, first, frame_->w, frame_->h, source, items_, bounds_);
    if (cleared) {
        const Color4B c = list.clearColor;
        const uint64_t colour = uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24;
        items_.insert(items_.begin(), DrawItem{{0, 0, frame_->w, frame_->h}, colour ^ 0xc1ea5c1ea5ull});
    }
    return damage_.compare(items_, frame_->w, frame_->h);
}

void SdlRenderer::paint(const DrawList& list, size_t first, bool cleared, const std::optional<PixelRect>& part) {
    if (part) {
        part_ = SDL_Rect{part->x, part->y, part->w, part->h};
        applyClip();
    }
    if (cleared) {
        const Color4B c = list.clearColor;
        if (part) {
            // The renderer's clear ignores the clip: the same fill, of the part only (the
            // surface's own clip is whatever the renderer last drew with).
            SDL_RenderFlush(renderer_);
            SDL_Rect kept;
            SDL_GetClipRect(frame_, &kept);
            SDL_SetClipRect(frame_, nullptr);
            SDL_FillRect(frame_, &*part_, SDL_MapRGBA(frame_->format, c.r, c.g, c.b, c.a));
            SDL_SetClipRect(frame_, &kept);
        } else {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(renderer_);
        }
    }
    const std::optional<std::pair<size_t, int>> floor = opaqueFloor(list, first);
    if (floor) pushClip(Rect{0, 0, float(frame_->w), float(floor->second)});
    for (size_t i = first; i < list.commands.size(); ++i) {
        if (floor && i == floor->first) popClip();
        const DrawCommand& cmd = list.commands[i];
        if (part && (cmd.kind == DrawCommand::Kind::Quad || cmd.kind == DrawCommand::Kind::Text) &&
            !overlaps(bounds_[i], *part))
            continue;
        if (cmd.kind == DrawCommand::Kind::BeginLayer) i = layer(list, i);
        else command(cmd);
    }
    flush();
    if (!clips_.empty()) {
        log("render: %zu clip rectangles left open at the end of the frame", clips_.size());
        clips_.clear();
    }
    part_.reset();
    applyClip();
}

void SdlRenderer::command(const DrawCommand& cmd) {
    switch (cmd.kind) {
        case DrawCommand::Kind::Quad: quad(cmd); break;
        case DrawCommand::Kind::Text: text(cmd); break;
        case DrawCommand::Kind::PushClip: pushClip(cmd.clip); break;
        case DrawCommand::Kind::PopClip: popClip(); break;
        case DrawCommand::Kind::BeginLayer:
        case DrawCommand::Kind::EndLayer: break;
    }
}

size_t SdlRenderer::keptLayerBytes() const {
    size_t bytes = 0;
    for (const auto& [id, pic] : layers_)
        bytes += pic.picture.pixels.capacity() * sizeof(uint32_t) + pic.picture.runs.capacity() * sizeof(RunPicture::Run) +
                 pic.picture.rowStart.capacity() * sizeof(uint32_t);
    return bytes;
}

bool SdlRenderer::pictureCurrent(const DrawCommand& open, const LayerPicture& pic) const {
    return frame_ && pic.made && pic.hash == open.layerHash && pic.textures == textures_.generation() &&
           pic.frameW == frame_->w && pic.frameH == frame_->h;
}

std::optional<std::pair<size_t, int>> SdlRenderer::opaqueFloor(const DrawList& list, size_t from) {
    if (!frame_) return std::nullopt;
    std::optional<std::pair<size_t, int>> best;
    int clipDepth = 0, layerDepth = 0;
    for (size_t i = from; i < list.commands.size(); ++i) {
        const DrawCommand& cmd = list.commands[i];
        clipDepth += cmd.kind == DrawCommand::Kind::PushClip ? 1 : cmd.kind == DrawCommand::Kind::PopClip ? -1 : 0;
        if (cmd.kind == DrawCommand::Kind::EndLayer) --layerDepth;
        if (cmd.kind != DrawCommand::Kind::BeginLayer) continue;
        if (layerDepth++ != 0 || clipDepth != 0) continue;
        const auto it = layers_.find(cmd.layer);
        if (it == layers_.end() || !pictureCurrent(cmd, it->second)) continue;
        const int rows = it->second.picture.opaqueFrom;
        if (rows < frame_->h && (!best || rows < best->second)) best = {{i, rows}};
    }
    return best;
}

size_t SdlRenderer::layerEnd(const DrawList& list, size_t begin) {
    size_t end = begin + 1;
    for (int depth = 1; end < list.commands.size(); ++end) {
        const DrawCommand::Kind k = list.commands[end].kind;
        depth += k == DrawCommand::Kind::BeginLayer ? 1 : k == DrawCommand::Kind::EndLayer ? -1 : 0;
        if (depth == 0) break;
    }
    return end;
}

void SdlRenderer::settleLayers(const DrawList& list, size_t first) {
    fromPicture_.assign(list.commands.size(), 0);
    // Pictures are copied straight into the frame.
    if (!frame_) return;
    for (size_t i = first; i < list.commands.size(); ++i) {
        const DrawCommand& open = list.commands[i];
        if (open.kind != DrawCommand::Kind::BeginLayer) continue;
        const size_t end = layerEnd(list, i);
        if (end == list.commands.size()) continue;
        LayerPicture& pic = layers_[open.layer];
        pic.drawn = true;
        if (!pictureCurrent(open, pic)) {
            // A layer that changes from frame to frame (moving in, fading) is drawn as it is: a
            // picture is made once it draws the same twice running. What it holds is looked at
            // for pictures of its own.
            const bool settled = pic.lastHash == open.layerHash;
            pic.lastHash = open.layerHash;
            pic.made = false;
            pic.picture = {};
            if (!settled || !makePicture(list, i, end, pic)) continue;
        }
        std::fill(fromPicture_.begin() + ptrdiff_t(i), fromPicture_.begin() + ptrdiff_t(end) + 1, 1);
        ++stats_.layersKept;
        i = end;
    }
}

size_t SdlRenderer::layer(const DrawList& list, size_t begin) {
    if (!frame_ || makingPicture_ || !fromPicture_[begin]) return begin;
    const auto it = layers_.find(list.commands[begin].layer);
    if (it == layers_.end() || !pictureCurrent(list.commands[begin], it->second)) return begin;
    flushAll();
    drawRuns(frame_, currentClip(), it->second.picture);
    return layerEnd(list, begin);
}

bool SdlRenderer::makePicture(const DrawList& list, size_t begin, size_t end, LayerPicture& pic) {
    const int w = frame_->w, h = frame_->h;
    flushAll();
    // Drawn by the renderer itself into a clear target: what it blends there is premultiplied
    // by coverage, and becomes straight colour again below.
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
        if (target) SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The whole layer is drawn; the frame's clips cut the picture when it is copied.
    SDL_Surface* frame = frame_;
    std::vector<SDL_Rect> clips;
    clips.swap(clips_);
    applyClip();
    frame_ = nullptr;
    makingPicture_ = true;
    for (size_t i = begin + 1; i < end; ++i) command(list.commands[i]);
    flush();
    makingPicture_ = false;
    std::vector<uint32_t> all(size_t(w) * size_t(h));
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, all.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    frame_ = frame;
    clips_.swap(clips);
    applyClip();
    if (!read) return false;
    for (uint32_t& p : all) {
        const uint32_t a = p >> 24;
        if (a == 255 || a == 0) continue;
        auto straight = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
        p = a << 24 | straight(p >> 16 & 0xff) << 16 | straight(p >> 8 & 0xff) << 8 | straight(p & 0xff);
    }
    pic.picture = toRuns(all.data(), w, h);
    pic.hash = list.commands[begin].layerHash;
    pic.textures = textures_.generation();
    pic.frameW = w, pic.frameH = h;
    pic.made = true;
    ++stats_.layersMade;
    return true;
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
        ((isOneColour(cmd.v) && copyRect(cmd.v, cmd.texture, tex)) || (!tex && isRowGradient(cmd.v) && fillRows(cmd.v)))) {
        ++stats_.quads;
        return;
    }
    // Turned pictures (skeleton parts, a swaying title): the renderer's triangle filler works
    // through generic code per pixel, many times slower than this.
    if (!missing && frame_ && tex && isAffineQuad(cmd.v)) {
        if (const PixelSource px = pixelsOf(tex); px.pixels) {
            flushAll();
            drawQuad(frame_, currentClip(), cmd.v, px);
            ++stats_.pixelQuads;
            ++stats_.quads;
            return;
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

std::optional<SdlRenderer::TextPlacement> SdlRenderer::placeText(const DrawCommand& cmd) {
    // Rendered at the size it covers on screen, so scaled labels stay sharp.
    const float pixelSize = cmd.fontSize * std::fabs(cmd.scaleY);
    if (pixelSize < 0.5f || cmd.text.empty()) return std::nullopt;
    TextPlacement out;
    out.t = fonts_.text(cmd.font, int(std::lround(pixelSize)), cmd.text);
    if (!out.t.texture) {
        for (int i = 0; i < 4; ++i) out.xs[i] = cmd.v[i].x, out.ys[i] = cmd.v[i].y;
        return out;
    }
    // The box spans the measured text; the rendered lines fill it from the top-left corner at
    // their own size, so a box wider or taller than the text does not stretch the letters.
    const DrawVertex& bl = cmd.v[0];
    const DrawVertex& br = cmd.v[1];
    const DrawVertex& tl = cmd.v[3];
    const float boxW = length(bl, br), boxH = length(bl, tl);
    const float wantW = float(out.t.width) * std::fabs(cmd.scaleX) / std::fabs(cmd.scaleY);
    const float wantH = float(out.t.height);
    // Within a few pixels of the box the text is fitted to it exactly (rounding of sizes).
    const float fx = boxW > 0 && std::fabs(wantW - boxW) > 3 ? wantW / boxW : 1.0f;
    const float fy = boxH > 0 && std::fabs(wantH - boxH) > 3 ? wantH / boxH : 1.0f;
    const float ax = (br.x - bl.x) * fx, ay = (br.y - bl.y) * fx;  // along the baseline
    const float dx = (bl.x - tl.x) * fy, dy = (bl.y - tl.y) * fy;  // top to bottom
    const float xs[4] = {tl.x + dx, tl.x + dx + ax, tl.x + ax, tl.x};
    const float ys[4] = {tl.y + dy, tl.y + dy + ay, tl.y + ay, tl.y};
    std::copy(xs, xs + 4, out.xs);
    std::copy(ys, ys + 4, out.ys);
    return out;
}

std::optional<DrawCommand> SdlRenderer::snapped(const DrawCommand& cmd) const {
    if (!rectCopies_ || cmd.kind != DrawCommand::Kind::Quad || !isUprightRect(cmd.v) || !isOneColour(cmd.v))
        return std::nullopt;
    // Only a picture at hand: its size places the copy, and asking for it must decode nothing.
    SDL_Texture* tex = cmd.texture != 0 ? textures_.resident(cmd.texture) : nullptr;
    int tw = 1, th = 1;
    if (cmd.texture != 0 && (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0)) return std::nullopt;
    const std::array<DrawVertex, 4> corners = placedCorners(place(cmd.v, tw, th), tw, th, cmd.v[0].color);
    DrawCommand at = cmd;
    std::copy(corners.begin(), corners.end(), at.v);
    return at;
}

Rect SdlRenderer::drawnBounds(const DrawCommand& cmd) {
    if (cmd.kind != DrawCommand::Kind::Text) {
        const std::optional<DrawCommand> at = snapped(cmd);
        return cornersBounds(at ? *at : cmd);
    }
    const std::optional<TextPlacement> at = placeText(cmd);
    if (!at) return {};
    DrawCommand corners;
    for (int i = 0; i < 4; ++i) corners.v[i].x = at->xs[i], corners.v[i].y = at->ys[i];
    return cornersBounds(corners);
}

void SdlRenderer::text(const DrawCommand& cmd) {
    flush();
    ++stats_.texts;
    const std::optional<TextPlacement> at = placeText(cmd);
    if (!at) return;
    const Color4B color = cmd.v[0].color;
    if (!at->t.texture) {
        // No font at all: a translucent box where the text would be, so the gap is visible.
        DrawVertex box[4];
        for (int i = 0; i < 4; ++i) box[i] = DrawVertex{at->xs[i], at->ys[i], 0, 0, {color.r, color.g, color.b, uint8_t(color.a / 3)}};
        drawAlone(box, nullptr);
        return;
    }
    // Glyphs with colours of their own (emoji) lie on a second texture that only fades.
    const std::pair<SDL_Texture*, Color4B> layers[2] = {{at->t.texture, color}, {at->t.colour, {255, 255, 255, color.a}}};
    for (const auto& [tex, tint] : layers) {
        if (!tex) continue;
        DrawVertex placed[4];
        for (int i = 0; i < 4; ++i) placed[i] = DrawVertex{at->xs[i], at->ys[i], kWholeU[i], kWholeV[i], tint};
        if (!(rectCopies_ && isUprightRect(placed) && copyRect(placed, 0, tex))) drawAlone(placed, tex);
    }
}

void SdlRenderer::drawAlone(const DrawVertex* v, SDL_Texture* tex) {
    flush();
    for (int i = 0; i < 4; ++i) vertices_.push_back(vertex(v[i].x, v[i].y, v[i].u, v[i].v, v[i].color));
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    batchTexture_ = tex;
    flush();
}

bool SdlRenderer::copyRect(const DrawVertex* v, TextureId id, SDL_Texture* tex) {
    const Color4B c = v[0].color;
    int tw = 1, th = 1;
    if (tex && SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    const Placement p = place(v, tw, th);
    if (p.dst.w <= 0 || p.dst.h <= 0) return true;
    flush();
    if (!tex) {
        if (frame_) {
            SDL_RenderFlush(renderer_);
            fillRect(frame_, currentClip(), {int(p.dst.x), int(p.dst.y), int(p.dst.w), int(p.dst.h)}, c);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &p.dst);
        }
        ++stats_.rectCopies;
        return true;
    }
    if (p.src.w <= 0 || p.src.h <= 0) return true;
    if (frame_) {
        if (const PixelSource px = pixelsOf(tex); px.pixels) {
            SDL_RenderFlush(renderer_);
            // Scaled or mirrored, each pixel takes the texel under its centre: the renderer's
            // scaled copy picks its texels from where the clip cuts the picture, so a part of
            // the frame drawn again would not match the rest.
            // A picture's part drawn at one size frame after frame is resampled once and kept.
            const SDL_Rect at{int(p.dst.x), int(p.dst.y), int(p.dst.w), int(p.dst.h)};
            if (!p.flip && at.w == p.src.w && at.h == p.src.h)
                copyOver(frame_, currentClip(), at.x, at.y, px, p.src, c);
            else if (const PixelSource kept = id != 0 ? scaled_.get(id, px, p.src, at.w, at.h, p.flip) : PixelSource{}; kept.pixels)
                copyOver(frame_, currentClip(), at.x, at.y, kept, {0, 0, at.w, at.h}, c);
            else
                copyScaled(frame_, currentClip(), at, px, p.src, p.flip, c);
            ++stats_.rectCopies;
            return true;
        }
    }
    // An opaque part is copied, not blended: the same pixels, many times faster.
    const bool opaque = c.a == 255 && id != 0 && opaquePart(id, tex, p.src);
    if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (p.flip) SDL_RenderCopyExF(renderer_, tex, &p.src, &p.dst, 0, nullptr, SDL_RendererFlip(p.flip));
    else SDL_RenderCopyF(renderer_, tex, &p.src, &p.dst);
    // Geometry takes its colour from the vertices; the texture's own modulation goes back to none.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++stats_.rectCopies;
    return true;
}

bool SdlRenderer::opaquePart(TextureId id, SDL_Texture* tex, const SDL_Rect& src) {
    // Small parts are blended: the copy saves little and each part would take a place here.
    if (src.w * src.h < 64 * 64) return false;
    const auto key = std::make_tuple(id, src.x, src.y, src.w, src.h);
    if (auto it = opaqueParts_.find(key); it != opaqueParts_.end()) return it->second;
    const PixelSource px = pixelsOf(tex);
    bool opaque = px.pixels && src.x >= 0 && src.y >= 0 && src.x + src.w <= px.w && src.y + src.h <= px.h;
    for (int y = src.y; opaque && y < src.y + src.h; ++y) {
        const uint32_t* p = px.pixels + ptrdiff_t(y) * px.pitch + src.x;
        opaque = std::all_of(p, p + src.w, [](uint32_t texel) { return texel >> 24 == 255; });
    }
    opaqueParts_.emplace(key, opaque);
    return opaque;
}

std::optional<size_t> SdlRenderer::opaqueCover(const DrawList& list) {
    int w = 0, h = 0;
    if (!rectCopies_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return std::nullopt;
    std::optional<size_t> last;
    int depth = 0;
    std::vector<size_t> layers;  // the BeginLayer of each layer open here
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& cmd = list.commands[i];
        if (cmd.kind == DrawCommand::Kind::PushClip) ++depth;
        if (cmd.kind == DrawCommand::Kind::PopClip) --depth;
        if (cmd.kind == DrawCommand::Kind::BeginLayer) layers.push_back(i);
        if (cmd.kind == DrawCommand::Kind::EndLayer && !layers.empty()) layers.pop_back();
        if (cmd.kind != DrawCommand::Kind::Quad || depth != 0 || !isUprightRect(cmd.v)) continue;
        const Color4B bottom = cmd.v[0].color, top = cmd.v[3].color;
        if (bottom.a != 255 || top.a != 255 || !isRowGradient(cmd.v) || (cmd.texture != 0 && !isOneColour(cmd.v))) continue;
        SDL_Texture* tex = cmd.texture != 0 ? textures_.find(cmd.texture) : nullptr;
        if (cmd.texture != 0 && !tex) continue;
        int tw = 1, th = 1;
        if (tex && SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) continue;
        const Placement p = place(cmd.v, tw, th);
        if (p.dst.x > 0 || p.dst.y > 0 || p.dst.x + p.dst.w < float(w) || p.dst.y + p.dst.h < float(h)) continue;
        // A layer is drawn whole: from its start, when the cover lies in it.
        if (!tex || opaquePart(cmd.texture, tex, p.src)) last = layers.empty() ? i : layers.front();
    }
    return last;
}

SDL_Surface* SdlRenderer::findFrame() const {
    if (!rectCopies_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* s = frameSurface_;
    if (!s) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        s = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    int w = 0, h = 0;
    float sx = 0, sy = 0;
    SDL_Rect view{};
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderGetViewport(renderer_, &view);
    // Straight writes know nothing of scaling or a viewport.
    if (!s || !isPlainXrgb(s) || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != s->w || h != s->h ||
        sx != 1 || sy != 1 || view.x != 0 || view.y != 0 || view.w != w || view.h != h)
        return nullptr;
    return s;
}

SDL_Rect SdlRenderer::currentClip() const {
    if (!clips_.empty()) return clips_.back();
    if (part_) return *part_;
    return {0, 0, frame_ ? frame_->w : 0, frame_ ? frame_->h : 0};
}

void SdlRenderer::flushAll() {
    flush();
    SDL_RenderFlush(renderer_);
}

bool SdlRenderer::fillRows(const DrawVertex* v) {
    const float x0 = std::min(v[0].x, v[1].x), x1 = std::max(v[0].x, v[1].x);
    const float yBottom = v[0].y, yTop = v[3].y;  // edges of the bottom and top colours
    const int first = int(std::lround(std::min(yBottom, yTop))), last = int(std::lround(std::max(yBottom, yTop)));
    if (x1 <= x0 || last <= first) return true;
    flush();
    if (frame_) SDL_RenderFlush(renderer_);
    const bool opaque = v[0].color.a == 255 && v[3].color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect clip = currentClip();
    // One filled row per pixel row, coloured at the row's centre as the triangles would be.
    for (int y = first; y < last; ++y) {
        const float t = (float(y) + 0.5f - yBottom) / (yTop - yBottom);
        const Color4B c = mix(v[0].color, v[3].color, std::clamp(t, 0.0f, 1.0f));
        if (frame_) {
            fillRect(frame_, clip, {int(x0), y, std::max(1, int(x1 - x0)), 1}, c);
            continue;
        }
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
    if (!clips_.empty() || part_) {
        const SDL_Rect outer = clips_.empty() ? *part_ : clips_.back();
        SDL_Rect inter{0, 0, 0, 0};
        if (!SDL_IntersectRect(&rect, &outer, &inter)) inter = {outer.x, outer.y, 0, 0};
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
    const SDL_Rect* clip = !clips_.empty() ? &clips_.back() : part_ ? &*part_ : nullptr;
    SDL_RenderSetClipRect(renderer_, clip);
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
