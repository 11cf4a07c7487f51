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
    std::optional<TextureInfo> load(const std::string& fullPath) override;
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
    TextureId nextId_ = 1;
};

}  // namespace eng::sdl
