#pragma once
// TTF fonts with SDL_ttf: measurement for layout, and rendered text kept as textures.
// Text is rendered once in white per (font, pixel size, text) and tinted when drawn, so a label
// that changes colour or fades is not rendered again; the least recently drawn texts are dropped
// when the cache is full.
//
// Every letter is drawn from the first font that has it: the font the text names, then a chain
// of fallback fonts (other scripts, CJK, emoji). A fallback font is opened only when a letter
// first needs it, so Latin text never opens the large ones. Each line is split into runs of one
// font, script and direction, shaped by SDL_ttf's HarfBuzz and laid out left to right in bidi
// order, so Arabic, Hebrew, Devanagari and Thai come out joined and in their own order.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "engine/Font.h"
#include "engine/TextScript.h"

namespace eng::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // white text on transparent; null for empty text
    SDL_Texture* colour = nullptr;   // same size: glyphs with colours of their own (emoji), or null
    int width = 0, height = 0;       // pixels
};

/// One font of the fallback chain.
struct FallbackFont {
    std::string file;  // asset name ("fonts/...") or an absolute path
    std::vector<std::pair<char32_t, char32_t>> ranges;  // code points it is tried for; empty: any
    bool emoji = false;  // tried first for pictographs; its glyphs keep their colours (not tinted)
    bool embolden = false;  // a regular face drawn bold, to sit among the game's bold faces
};

/// The fallback fonts shipped in the asset folder, in the order they are tried.
std::vector<FallbackFont> defaultFallbackFonts();

class SdlFonts final : public FontBackend {
public:
    /// Text textures are made for `renderer` (null: measurement only). TTF must be initialised.
    explicit SdlFonts(SDL_Renderer* renderer, size_t maxTexts = 512);
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    Size measure(const std::string& fontFile, float fontSize, const std::string& text) override;
    /// The text rendered at `pixelSize`; lines break at '\n' and are centred. A font that cannot
    /// be opened gives a texture from the fallback font, or {} when there is none either.
    TextTexture text(const std::string& fontFile, int pixelSize, const std::string& text);

    /// Font used for files that cannot be opened (a full path; "" for none).
    void setFallbackFont(const std::string& fullPath) { fallback_ = fullPath; }
    /// Replaces the chain of fonts tried for letters the text's own font lacks.
    void setFallbackChain(std::vector<FallbackFont> chain);
    /// Letters of `text` that neither `fontFile` nor any font of the chain has: they would be
    /// drawn as the font's missing-glyph box.
    size_t missingGlyphs(const std::string& fontFile, const std::string& text);
    /// Whether fallback font `index` of the chain has been opened.
    bool isFallbackOpen(size_t index) const;

    size_t cachedTexts() const { return lru_.size(); }
    /// How many times text() had to render (the rest came from the cache).
    size_t renderCount() const { return renders_; }

private:
    // A font ready at one size; `scale` maps its pixels to that size (fonts with fixed bitmap
    // sizes, such as colour emoji, are drawn scaled).
    struct Face {
        TTF_Font* font = nullptr;
        float scale = 1;
        bool colour = false;
    };
    struct Run {
        std::string text;  // logical order
        Face face;
        uint8_t level = 0;
        Script script = Script::Common;
        float width = 0, ascent = 0;
    };
    struct Line {
        std::vector<Run> runs;  // left to right
        float width = 0, ascent = 0, height = 0;
        size_t missing = 0;
    };
    struct Chained {
        FallbackFont def;
        TTF_Font* font = nullptr;
        int points = 0;     // size it is set to
        bool fixed = false;  // bitmap sizes only: stays at the size it opened with
        bool tried = false;  // opened, or failed to open (logged once)
    };

    TTF_Font* font(const std::string& fontFile, int pointSize);
    TTF_Font* open(const std::string& path, int pointSize);
    Face chainFace(size_t index, int pointSize);
    bool covers(const Chained& c, char32_t cp) const;
    Line layoutLine(const std::string& fontFile, int pointSize, const std::string& line);
    Face pickFace(const std::string& fontFile, int pointSize, const std::u32string& cps, size_t begin, size_t end,
                  size_t& missing);
    void makeRuns(Line& line, const std::u32string& cps, const std::vector<Face>& faces);
    TextTexture render(const std::string& fontFile, int pointSize, const std::string& text);

    struct CachedText {
        std::string key;
        TextTexture tex;
    };
    SDL_Renderer* renderer_;
    size_t maxTexts_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by (file, points); null = cannot open
    std::set<std::string> reported_;
    std::vector<Chained> chain_;
    std::list<CachedText> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<CachedText>::iterator> byKey_;
    std::string fallback_;
    size_t renders_ = 0;
};

/// The first of a few common system TTF files that exists, or "".
std::string findSystemFont();

}  // namespace eng::sdl
