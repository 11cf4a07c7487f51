#pragma once
// Textures on an SDL_Renderer: files loaded with SDL_image, plus textures made in code (text).
// Ids are never reused, so a stale id finds nothing rather than another picture.
#include <SDL.h>

#include <unordered_map>
#include "engine/Texture.h"

namespace eng::sdl {

class SdlTextures final : public TextureBackend {
public:
    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures() override;
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    /// Loads a PNG (or any SDL_image format); nullopt, with SDL's reason logged, when it fails.
    /// On the software renderer the texture is a streaming one, so drawing can read its pixels.
    /// A picture larger than the renderer takes is logged and scaled down to fit; its info keeps
    /// the file's size, so frames cut from it by pixel rectangles still find their parts.
    std::optional<TextureInfo> load(const std::string& fullPath) override;
    /// The largest texture the renderer takes (0: no limit); read from the renderer at start.
    void setMaxTextureSize(int width, int height);
    void unload(TextureId id) override;

    /// Takes ownership of a texture made elsewhere and gives it an id.
    TextureId adopt(SDL_Texture* texture);
    /// The texture of an id, or null when the id is unknown.
    SDL_Texture* find(TextureId id) const;
    /// A magenta and black checkerboard drawn where a texture is missing.
    SDL_Texture* placeholder();
    size_t size() const { return textures_.size(); }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    SDL_Texture* placeholder_ = nullptr;
    int maxWidth_ = 0, maxHeight_ = 0;
    bool readable_ = false;  // software renderer: pictures as streaming textures, read when drawn
    TextureId nextId_ = 1;
};

}  // namespace eng::sdl
