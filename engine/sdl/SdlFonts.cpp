/*
 * Measures text for layout and turns it into white textures held in a least-recently-used cache.
 * Both paths get their font from font(), which opens a file at a point size through open() and
 * turns to the fallback file when that fails. Opened fonts stay until destruction, whereas text
 * textures are evicted beyond maxTexts_. A returned TextTexture is therefore borrowed: a later
 * text() call may destroy it.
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

// Fonts open at whole point sizes, so the size is rounded and then clamped: 0.3 gives 1 and 9000
// gives 512.
int points(float size) { return std::clamp(int(std::lround(size)), 1, kMaxPoints); }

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

SdlFonts::SdlFonts(SDL_Renderer* renderer, size_t maxTexts)
    : renderer_(renderer), maxTexts_(std::max<size_t>(1, maxTexts)), fallback_(findSystemFont()) {}

SdlFonts::~SdlFonts() {
    for (auto& c : lru_)
        if (c.tex.texture) SDL_DestroyTexture(c.tex.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* SdlFonts::open(const std::string& path, int pointSize) {
    auto key = std::make_pair(path, pointSize);
    // A stored null is a hit too, so a file that failed to open is not tried again at that size.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pointSize);
    // Labels centre their text by default; lines of a several-line text follow suit.
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[key] = f;
    return f;
}

TTF_Font* SdlFonts::font(const std::string& fontFile, int pointSize) {
    if (TTF_Font* f = open(fullPath(fontFile), pointSize)) return f;
    // Logged once per font file, whatever sizes are asked for afterwards.
    if (reported_.insert(fontFile).second)
        log("font: cannot open '%s'%s", fontFile.c_str(), fallback_.empty() ? "" : "; using the fallback font");
    return open(fallback_, pointSize);
}

Size SdlFonts::measure(const std::string& fontFile, float fontSize, const std::string& text) {
    const int pt = points(fontSize);
    // Makes up for the rounded point size: 12.4 opens the font at 12, and the result is scaled by
    // 12.4 / 12, about 1.033.
    const float k = fontSize / float(pt);
    TTF_Font* f = font(fontFile, pt);
    // Without a font the size is estimated from the character count: 10 characters at size 20 give
    // 110 by 24.
    if (!f) return {0.55f * fontSize * float(utf8Length(text)), 1.2f * fontSize};
    // Empty text keeps zero width but still gets the height of a line.
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return {float(w) * k, float(TTF_FontHeight(f)) * k};
}

TextTexture SdlFonts::text(const std::string& fontFile, int pixelSize, const std::string& text) {
    if (text.empty() || !renderer_) return {};
    const int pt = std::clamp(pixelSize, 1, kMaxPoints);
    // The NUL separators keep the parts distinct: file "a1" at size 2 and file "a" at size 12
    // would otherwise both begin with "a12".
    std::string key = fontFile;
    key += '\0';
    key += std::to_string(pt);
    key += '\0';
    key += text;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        // splice relinks the node without copying it, so the iterators stored in byKey_ stay
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->tex;
    }
    TTF_Font* f = font(fontFile, pt);
    if (!f) return {};
    ++renders_;
    TextTexture made;
    // Wrap length 0 breaks lines only at '\n'.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0)) {
        made.texture = SDL_CreateTextureFromSurface(renderer_, s);
        made.width = s->w;
        made.height = s->h;
        SDL_FreeSurface(s);
        if (made.texture) {
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
        }
    } else {
        log("font: cannot render text in '%s': %s", fontFile.c_str(), TTF_GetError());
    }
    // A failed render is stored as well, with a null texture, so it is not retried or logged again
    // until it is evicted.
    lru_.push_front({key, made});
    byKey_[key] = lru_.begin();
    // maxTexts_ is at least 1 and the new entry sits at the front, so eviction from the back
    // cannot destroy the texture about to be returned.
    while (lru_.size() > maxTexts_) {
        CachedText& old = lru_.back();
        if (old.tex.texture) SDL_DestroyTexture(old.tex.texture);
        byKey_.erase(old.key);
        lru_.pop_back();
    }
    return made;
}

}  // namespace eng::sdl
