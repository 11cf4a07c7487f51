#pragma once
// TTF fonts with SDL_ttf: measurement for layout, and rendered text kept as textures.
// Text is rendered once in white per (font, pixel size, text) and tinted when drawn, so a label
// that changes colour or fades is not rendered again; the least recently drawn texts are dropped
// when the cache is full.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include "engine/Font.h"

namespace eng::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // white text on transparent; null for empty text
    int width = 0, height = 0;       // pixels
};

class SdlFonts final : public FontBackend {
public:
    /// Text textures are made for `renderer` (null: measurement only). TTF must be initialised.
    explicit SdlFonts(SDL_Renderer* renderer, size_t maxTexts = 512);
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    Size measure(const std::string& fontFile, float fontSize, const std::string& text) override;
    /// The text rendered at `pixelSize`; lines break at '\n'. A font that cannot be opened
    /// gives a texture from the fallback font, or {} when there is none either.
    TextTexture text(const std::string& fontFile, int pixelSize, const std::string& text);

    /// Font used for files that cannot be opened (a full path; "" for none).
    void setFallbackFont(const std::string& fullPath) { fallback_ = fullPath; }
    size_t cachedTexts() const { return lru_.size(); }
    /// How many times text() had to render (the rest came from the cache).
    size_t renderCount() const { return renders_; }

private:
    TTF_Font* font(const std::string& fontFile, int pointSize);
    TTF_Font* open(const std::string& path, int pointSize);

    struct CachedText {
        std::string key;
        TextTexture tex;
    };
    SDL_Renderer* renderer_;
    size_t maxTexts_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by (file, points); null = cannot open
    std::set<std::string> reported_;
    std::list<CachedText> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<CachedText>::iterator> byKey_;
    std::string fallback_;
    size_t renders_ = 0;
};

/// The first of a few common system TTF files that exists, or "".
std::string findSystemFont();

}  // namespace eng::sdl
