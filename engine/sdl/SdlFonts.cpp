/*
 * Lays out and renders text with SDL_ttf, mixing scripts, directions and fallback fonts within a
 * line. layoutLine splits a line into clusters, pickFace finds a font for each, and makeRuns joins
 * neighbours into runs placed in visual order. measure stops at those sizes, while text goes on to
 * render and keeps the resulting textures in a least-recently-used cache. Both cut overlong text
 * with the same bound, so they agree on what is shown. Font objects are shared and carry
 * direction, script and size as state, so that state has to be set again before a run is measured
 * or drawn.
 */
#include "engine/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace eng::sdl {
namespace {

constexpr int kMaxPoints = 512;
// Line height per point of a typical face: what a bitmap-only font is scaled to.
constexpr float kHeightPerPoint = 1.17f;
// Variation selector 16, which asks for the emoji form of the character before it.
constexpr char32_t kEmojiStyle = 0xFE0F;

// Far beyond any text of the game; a huge one (a name from a damaged store) would take the font
// library seconds and a surface it cannot allocate, or overflow its stack.
constexpr size_t kMaxTextBytes = 1024;

// Never below 1: a size of 0.3 rounds to 0 and becomes 1. measure makes up for the rounding with
// its factor k.
int points(float size) { return std::clamp(int(std::lround(size)), 1, kMaxPoints); }

// The text as it is measured and drawn: over the bound, cut between characters into `cut`.
const std::string& bounded(const std::string& text, std::string& cut) {
    // The result refers either to `text` or to `cut`, so both must outlive it. The usual short
    // text is not copied.
    if (text.size() <= kMaxTextBytes) return text;
    cut = text.substr(0, utf8PrefixWithin(text, kMaxTextBytes));
    return cut;
}

bool provides(TTF_Font* f, char32_t cp) { return f && TTF_GlyphIsProvided32(f, Uint32(cp)) != 0; }

std::string utf8Of(const std::u32string& cps, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) appendUtf8(out, cps[i]);
    return out;
}

// Scripts of every code point, marks and common letters taking the script around them.
std::vector<Script> resolvedScripts(const std::u32string& cps) {
    // Common, Latin, Common, Arabic becomes Common, Latin, Latin, Arabic in the forward pass and
    // Latin, Latin, Latin, Arabic in the backward one. Text with common letters alone stays
    // Common.
    std::vector<Script> s(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        s[i] = scriptOf(cps[i]);
        if (s[i] == Script::Inherited) s[i] = i > 0 ? s[i - 1] : Script::Common;
    }
    Script last = Script::Common;
    for (Script& v : s) {
        if (v == Script::Common) v = last;
        else last = v;
    }
    // Leading common letters take the first script after them.
    Script next = Script::Common;
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == Script::Common) s[i] = next;
        else next = s[i];
    }
    return s;
}

// Odd bidi levels run right to left. The settings stay on the shared font object, so this is
// called before measuring and again before rendering each run; otherwise a run would be shaped
// with the settings of the one before.
void prepare(TTF_Font* f, uint8_t level, Script script) {
    TTF_SetFontDirection(f, level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, scriptTag(script));
}

SDL_Surface* argbSurface(int w, int h) {
    // Sizes are raised to at least 1x1, and the fill makes every pixel transparent.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// The surface at `scale`, halved step by step first so that a large emoji shrinks smoothly.
SDL_Surface* scaled(SDL_Surface* src, float scale) {
    const int w = std::max(1, int(std::lround(float(src->w) * scale)));
    const int h = std::max(1, int(std::lround(float(src->h) * scale)));
    SDL_Surface* cur = src;
    // A 136x136 picture at scale 0.25 is to become 34x34: it is halved once to 68x68, which is no
    // longer more than twice the target, and the last stretch does the rest. If a halving fails,
    // that stretch starts from the size reached so far.
    while (cur->w > 2 * w && cur->h > 2 * h) {
        SDL_Surface* half = argbSurface(cur->w / 2, cur->h / 2);
        if (!half || SDL_SoftStretchLinear(cur, nullptr, half, nullptr) != 0) {
            SDL_FreeSurface(half);
            break;
        }
        // Only intermediate surfaces are freed here; `src` stays the caller's.
        if (cur != src) SDL_FreeSurface(cur);
        cur = half;
    }
    SDL_Surface* out = argbSurface(w, h);
    if (out && SDL_SoftStretchLinear(cur, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (cur != src) SDL_FreeSurface(cur);
    return out;
}

// Puts `src` into `dst` at (x, y): where both have ink the stronger wins, so glyphs that
// overhang a neighbouring run do not cut holes into it.
void blendMax(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    for (int row = 0; row < src->h; ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + row * src->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int col = 0; col < src->w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dst->w) continue;
            // The top byte of an ARGB8888 pixel is its alpha. The whole pixel is taken over rather
            // than mixed, so both surfaces must be in that format.
            if ((in[col] >> 24) > (out[dx] >> 24)) out[dx] = in[col];
        }
    }
}

SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface* s) {
    if (!s) return nullptr;
    // The texture gets its own copy of the pixels; the caller still has to free the surface.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // Empty lines are kept: "a\n" gives "a" and "", and an empty text gives one empty line.
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

std::string findSystemFont() {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    };
    for (const char* c : candidates)
        if (fileExists(c)) return c;
    return {};
}

std::vector<FallbackFont> defaultFallbackFonts() {
    return {
        // Latin with every diacritic, Greek, Cyrillic, Armenian, Georgian, Hebrew, Arabic, symbols.
        {"fonts/fallback/DejaVuSans-Bold.ttf", {}, false},
        {"fonts/fallback/Lohit-Devanagari.ttf", {{0x0900, 0x097F}, {0x1CD0, 0x1CFF}, {0xA8E0, 0xA8FF}}, false, true},
        {"fonts/fallback/Loma-Bold.ttf", {{0x0E00, 0x0E7F}}, false},
        // Chinese, Japanese and Korean in one face of a few megabytes.
        {"fonts/fallback/DroidSansFallback.ttf",
         {{0x1100, 0x11FF}, {0x2E80, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF},
          {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x2FFFF}},
         false, true},
        {"fonts/fallback/NotoColorEmoji.ttf",
         {{0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x2000, 0x2BFF}, {0x3030, 0x303D}, {0x3297, 0x3299}, {0x1F000, 0x1FAFF}},
         true},
    };
}

// maxTexts is at least 1 because text() evicts right after inserting: with 0 it would destroy the
// very textures it is about to return. The fallback chain is only recorded here; its files are
// opened by chainFace when first needed.
SdlFonts::SdlFonts(SDL_Renderer* renderer, size_t maxTexts)
    : renderer_(renderer), maxTexts_(std::max<size_t>(1, maxTexts)), fallback_(findSystemFont()) {
    setFallbackChain(defaultFallbackFonts());
}

SdlFonts::~SdlFonts() {
    for (auto& c : lru_) {
        if (c.tex.texture) SDL_DestroyTexture(c.tex.texture);
        if (c.tex.colour) SDL_DestroyTexture(c.tex.colour);
    }
    // A null entry stands for a font that could not be opened.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    for (Chained& c : chain_)
        if (c.font) TTF_CloseFont(c.font);
}

TTF_Font* SdlFonts::open(const std::string& path, int pointSize) {
    auto key = std::make_pair(path, pointSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pointSize);
    // Failures are stored as null too, so a missing file is not looked for again on every call.
    fonts_[key] = f;
    return f;
}

TTF_Font* SdlFonts::font(const std::string& fontFile, int pointSize) {
    // The result is null when neither the asked-for font nor the system one opens, so callers have
    // to check it. The failure is logged once per font file.
    if (TTF_Font* f = open(fullPath(fontFile), pointSize)) return f;
    if (reported_.insert(fontFile).second)
        log("font: cannot open '%s'%s", fontFile.c_str(), fallback_.empty() ? "" : "; using the fallback font");
    return open(fallback_, pointSize);
}

void SdlFonts::setFallbackChain(std::vector<FallbackFont> chain) {
    // Faces borrow these font pointers, so none obtained earlier may be used after the chain is
    // replaced.
    for (Chained& c : chain_)
        if (c.font) TTF_CloseFont(c.font);
    chain_.clear();
    for (FallbackFont& f : chain) chain_.push_back(Chained{std::move(f)});
}

bool SdlFonts::isFallbackOpen(size_t index) const { return index < chain_.size() && chain_[index].font; }

SdlFonts::Face SdlFonts::chainFace(size_t index, int pointSize) {
    // Each chain entry has a single font object, resized on demand, unlike open(), which keeps one
    // per size. A face is therefore good only until the same entry is asked for at another size.
    Chained& c = chain_[index];
    if (!c.tried) {
        // Set before opening, so a file that fails is tried and logged just once.
        c.tried = true;
        const std::string path = c.def.file.starts_with('/') ? c.def.file : fullPath(c.def.file);
        c.font = TTF_OpenFont(path.c_str(), pointSize);
        if (!c.font) {
            log("font: cannot open the fallback font '%s'", c.def.file.c_str());
            return {};
        }
        c.points = pointSize;
        if (c.def.embolden) TTF_SetFontStyle(c.font, TTF_STYLE_BOLD);
        // A font of bitmaps only keeps its own size whatever it is asked for.
        c.fixed = TTF_FontHeight(c.font) > 2 * pointSize;
    }
    if (!c.font) return {};
    if (!c.fixed && c.points != pointSize && TTF_SetFontSize(c.font, pointSize) == 0) c.points = pointSize;
    Face face{c.font, 1.0f, c.def.emoji};
    // A bitmap font 128 pixels high, asked for 32 points, counts as fixed (128 > 64) and gets the
    // scale 1.17 * 32 / 128, about 0.29.
    if (c.fixed) face.scale = kHeightPerPoint * float(pointSize) / float(std::max(1, TTF_FontHeight(c.font)));
    return face;
}

bool SdlFonts::covers(const Chained& c, char32_t cp) const {
    // No ranges means the font may be tried for anything. Ranges only decide whether a file is
    // worth opening; whether the glyph exists is checked afterwards with provides().
    if (c.def.ranges.empty()) return true;
    for (const auto& [lo, hi] : c.def.ranges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}

SdlFonts::Face SdlFonts::pickFace(const std::string& fontFile, int pointSize, const std::u32string& cps, size_t begin,
                                  size_t end, size_t& missing) {
    const char32_t base = cps[begin];
    // The cluster counts as an emoji when its first code point is a picture or when the emoji
    // style selector occurs anywhere in it.
    bool emojiFirst = isEmojiPicture(base);
    for (size_t i = begin; i < end; ++i) emojiFirst = emojiFirst || cps[i] == kEmojiStyle;
    // The face that has every visible code point of the cluster wins; failing that, the first
    // that has its base letter.
    auto hasAll = [&](TTF_Font* f) {
        for (size_t i = begin; i < end; ++i)
            if (!isDefaultIgnorable(cps[i]) && !provides(f, cps[i])) return false;
        return true;
    };
    const Face primary{font(fontFile, pointSize)};
    Face baseOnly;
    auto consider = [&](const Face& f) {
        if (!f.font) return false;
        if (hasAll(f.font)) return true;
        // Only the first face with the base letter is remembered, so earlier faces in the search
        // order win.
        if (!baseOnly.font && provides(f.font, base)) baseOnly = f;
        return false;
    };
    // Ordinary text starts at pass 1, the asked-for font, and then walks the chain. An emoji
    // cluster starts at pass 0, so a plain glyph in the text font does not win over the colour
    // picture.
    for (int pass = emojiFirst ? 0 : 1; pass < 3; ++pass) {
        if (pass == 1) {
            if (consider(primary)) return primary;
            continue;
        }
        for (size_t c = 0; c < chain_.size(); ++c) {
            // Pass 0 is the emoji fonts alone; pass 2 the whole chain but what pass 0 tried.
            const bool emoji = chain_[c].def.emoji;
            // Ranges are checked for the base code point alone, and before chainFace, so fonts
            // that cannot help are never opened.
            if ((pass == 0 && !emoji) || (pass == 2 && emoji && emojiFirst) || !covers(chain_[c], base)) continue;
            Face f = chainFace(c, pointSize);
            if (consider(f)) return f;
        }
    }
    if (baseOnly.font) return baseOnly;
    // No face has even the base letter. The text font then draws its own substitute, and each
    // visible code point it lacks is counted.
    for (size_t i = begin; i < end; ++i) missing += !isDefaultIgnorable(cps[i]) && !provides(primary.font, cps[i]);
    return primary;
}

void SdlFonts::makeRuns(Line& line, const std::u32string& cps, const std::vector<Face>& faces) {
    const std::vector<uint8_t> levels = bidiLevels(cps);
    const std::vector<Script> scripts = resolvedScripts(cps);
    std::vector<Run> logical;
    std::vector<uint8_t> runLevels;
    // A run is the longest stretch sharing font, level and script, since SDL_ttf shapes a string
    // with one of each. Latin letters followed by Hebrew ones become two runs even in the same
    // font.
    for (size_t i = 0; i < cps.size();) {
        size_t j = i + 1;
        while (j < cps.size() && faces[j].font == faces[i].font && levels[j] == levels[i] && scripts[j] == scripts[i]) ++j;
        Run run;
        run.text = utf8Of(cps, i, j);
        run.face = faces[i];
        run.level = levels[i];
        run.script = scripts[i];
        prepare(run.face.font, run.level, run.script);
        int w = 0, h = 0;
        // Measured after prepare(), because shaping depends on direction and script. Width and
        // ascent are scaled so that bitmap fonts are stored at the size they are drawn.
        TTF_SizeUTF8(run.face.font, run.text.c_str(), &w, &h);
        run.width = float(w) * run.face.scale;
        run.ascent = float(TTF_FontAscent(run.face.font)) * run.face.scale;
        logical.push_back(std::move(run));
        runLevels.push_back(levels[i]);
        i = j;
    }
    // Only whole runs are reordered; the text inside each stays in reading order, and the font's
    // direction setting lays it out.
    for (size_t k : visualRunOrder(runLevels)) line.runs.push_back(std::move(logical[k]));
}

SdlFonts::Line SdlFonts::layoutLine(const std::string& fontFile, int pointSize, const std::string& text) {
    Line line;
    TTF_Font* primary = font(fontFile, pointSize);
    if (!primary) return line;
    const std::u32string cps = decodeUtf8(text);
    // One face per cluster, copied onto each of its code points.
    std::vector<Face> faces(cps.size());
    const std::vector<size_t> starts = clusterStarts(cps);
    // Each entry of `starts` is paired with the next, so the last one serves only as an end.
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        const Face f = pickFace(fontFile, pointSize, cps, starts[c], starts[c + 1], line.missing);
        std::fill(faces.begin() + long(starts[c]), faces.begin() + long(starts[c + 1]), f);
    }
    makeRuns(line, cps, faces);
    // The line keeps the text font's height, and grows when a fallback reaches further.
    float ascent = float(TTF_FontAscent(primary)), descent = float(-TTF_FontDescent(primary));
    for (const Run& r : line.runs) {
        line.width += r.width;
        ascent = std::max(ascent, r.ascent);
        descent = std::max(descent, float(-TTF_FontDescent(r.face.font)) * r.face.scale);
    }
    line.ascent = ascent;
    // With a text font of ascent 30, descent 8 and height 38, a fallback reaching 33.5 up makes
    // the line ceil(41.5) = 42 high.
    line.height = std::max(float(TTF_FontHeight(primary)), std::ceil(ascent + descent));
    return line;
}

Size SdlFonts::measure(const std::string& fontFile, float fontSize, const std::string& whole) {
    std::string cut;
    const std::string& text = bounded(whole, cut);
    const int pt = points(fontSize);
    // Layout is done at whole points and scaled back: size 20.4 is laid out at 20 and multiplied
    // by 1.02.
    const float k = fontSize / float(pt);
    TTF_Font* f = font(fontFile, pt);
    // Without any font the size is estimated: ten characters at size 20 take 110 by 24.
    if (!f) return {0.55f * fontSize * float(utf8Length(text)), 1.2f * fontSize};
    // Empty text has no width but still the height of a line.
    if (text.empty()) return {0, float(TTF_FontHeight(f)) * k};
    const Line line = layoutLine(fontFile, pt, text);
    return {std::ceil(line.width) * k, line.height * k};
}

size_t SdlFonts::missingGlyphs(const std::string& fontFile, const std::string& text) {
    size_t missing = 0;
    // The size of 32 is arbitrary here, as only the count is used.
    for (const std::string& l : splitLines(text)) missing += layoutLine(fontFile, 32, l).missing;
    return missing;
}

TextTexture SdlFonts::render(const std::string& fontFile, int pointSize, const std::string& text) {
    std::vector<Line> lines;
    float width = 0, height = 0;
    for (const std::string& l : splitLines(text)) {
        lines.push_back(layoutLine(fontFile, pointSize, l));
        if (lines.back().height == 0) lines.back().height = float(TTF_FontHeight(font(fontFile, pointSize)));
        width = std::max(width, lines.back().width);
        height += lines.back().height;
    }
    TextTexture made;
    made.width = std::max(1, int(std::ceil(width)));
    made.height = std::max(1, int(std::ceil(height)));
    // Two layers of equal size: `mono` takes white glyphs, and `colour` is made only once a run
    // with an emoji face needs it.
    SDL_Surface* mono = argbSurface(made.width, made.height);
    SDL_Surface* colour = nullptr;
    if (!mono) return {};
    float top = 0;
    for (const Line& line : lines) {
        float x = std::floor((float(made.width) - line.width) / 2);  // lines are centred
        for (const Run& run : line.runs) {
            prepare(run.face.font, run.level, run.script);
            SDL_Surface* s = TTF_RenderUTF8_Blended(run.face.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            // blendMax reads pixels as 32-bit ARGB, so other formats are converted first.
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = converted;
            }
            if (!s) {
                log("font: cannot render text in '%s': %s", fontFile.c_str(), TTF_GetError());
                // A run that fails still takes up its width, so those after it stay in place.
                x += run.width;
                continue;
            }
            if (run.face.scale != 1.0f) {
                SDL_Surface* sized = scaled(s, run.face.scale);
                SDL_FreeSurface(s);
                s = sized;
            }
            if (s) {
                // A reference to the pointer, so that a layer created on the next line is stored
                // in `colour` itself.
                SDL_Surface*& layer = run.face.colour ? colour : mono;
                if (!layer) layer = argbSurface(made.width, made.height);
                // Runs share a baseline: in a line of ascent 40, a run of ascent 30 starts 10
                // pixels lower.
                if (layer) blendMax(s, layer, int(std::lround(x)), int(std::lround(top + line.ascent - run.ascent)));
                SDL_FreeSurface(s);
            }
            x += run.width;
        }
        top += line.height;
    }
    made.texture = textureOf(renderer_, mono);
    made.colour = textureOf(renderer_, colour);
    SDL_FreeSurface(mono);
    SDL_FreeSurface(colour);
    return made;
}

TextTexture SdlFonts::text(const std::string& fontFile, int pixelSize, const std::string& whole) {
    if (whole.empty() || !renderer_) return {};
    std::string cut;
    const std::string& text = bounded(whole, cut);
    const int pt = std::clamp(pixelSize, 1, kMaxPoints);
    std::string key = fontFile;
    // The zero bytes keep the parts apart: without them, file "f" at 12 with text "3" and at 1
    // with text "23" would both give "f123".
    key += '\0';
    key += std::to_string(pt);
    key += '\0';
    key += text;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        // splice moves the node to the front without invalidating the iterators held in byKey_.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->tex;
    }
    if (!font(fontFile, pt)) return {};
    ++renders_;
    if (text.size() < whole.size()) log("font: a text of %zu bytes cut to %zu", whole.size(), text.size());
    TextTexture made = render(fontFile, pt, text);
    // A failed render is cached as well, so it is not repeated while the entry lasts.
    lru_.push_front({key, made});
    byKey_[key] = lru_.begin();
    // Eviction destroys textures that were handed out earlier, so callers should ask again rather
    // than keep the handles.
    while (lru_.size() > maxTexts_) {
        CachedText& old = lru_.back();
        if (old.tex.texture) SDL_DestroyTexture(old.tex.texture);
        if (old.tex.colour) SDL_DestroyTexture(old.tex.colour);
        // `old` refers into the list node, so its key has to be used before pop_back destroys it.
        byKey_.erase(old.key);
        lru_.pop_back();
    }
    return made;
}

}  // namespace eng::sdl
