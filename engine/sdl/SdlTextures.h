#pragma once
// Textures on an SDL_Renderer: files loaded with SDL_image, plus textures made in code (text).
// Ids are never reused, so a stale id finds nothing rather than another picture.
//
// A PNG file is only measured when it is loaded (its header gives the size); its pixels are
// decoded the first time it is drawn, straight into the texture, and dropped again once it has
// not been drawn for a while. The id stays valid all along: the next draw decodes it again.
// So only the pictures the running scene shows are resident.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include "engine/Texture.h"

namespace eng::sdl {

class SdlTextures final : public TextureBackend {
public:
    /// A file texture left undrawn this many frames in a row drops its pixels (two seconds at 60 Hz).
    static constexpr uint64_t kIdleFrames = 120;

    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures() override;
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    /// Registers a PNG by its header (decoded on first use), or loads another SDL_image format
    /// at once; nullopt, logged, when the file is missing or unreadable. A picture larger than
    /// the renderer takes is logged and scaled down to fit; its info keeps the file's size, so
    /// frames cut from it by pixel rectangles still find their parts. On the software renderer
    /// textures are streaming ones, so drawing can read their pixels.
    std::optional<TextureInfo> load(const std::string& fullPath) override;
    /// The largest texture the renderer takes (0: no limit); read from the renderer at start.
    void setMaxTextureSize(int width, int height);
    void unload(TextureId id) override;
    /// Drops the pixels of a file texture; the id stays and the next use decodes it again.
    void release(TextureId id) override;

    /// Takes ownership of a texture made elsewhere and gives it an id (never released).
    TextureId adopt(SDL_Texture* texture);
    /// The texture of an id, decoding a file texture whose pixels are not resident; null when
    /// the id is unknown or its file no longer decodes. Counts as a use in this frame.
    SDL_Texture* find(TextureId id);
    /// Ends a frame: file textures not used for the last kIdleFrames frames drop their pixels.
    void endFrame();
    /// Another screen is about to be drawn by `list`: file textures it does not draw drop their
    /// pixels now, before its own are decoded, so two screens' pictures are never resident at once.
    void releaseAllBut(const DrawList& list);
    /// A magenta and black checkerboard drawn where a texture is missing.
    SDL_Texture* placeholder();
    size_t size() const { return textures_.size(); }
    /// Whether the id's pixels are in memory now.
    bool isResident(TextureId id) const;
    /// The texture of an id while its pixels are in memory, else null; decodes nothing and
    /// counts as no use.
    SDL_Texture* resident(TextureId id) const;
    /// Bytes of pixels in memory over all textures of files (4 a pixel).
    size_t residentFileBytes() const;
    /// Grows whenever a texture goes away, so pictures kept from older frames know to look again.
    uint64_t generation() const { return generation_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null while the pixels are not resident
        std::string path;                // the file it decodes from; empty for adopted textures
        int width = 0, height = 0;       // the file's size
        uint64_t lastUse = 0;            // frame number of the last find()
        bool broken = false;             // its file failed to decode; not tried again
    };
    bool decode(Entry& e);
    void drop(Entry& e);

    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, Entry> textures_;
    SDL_Texture* placeholder_ = nullptr;
    int maxWidth_ = 0, maxHeight_ = 0;
    bool readable_ = false;  // software renderer: pictures as streaming textures, read when drawn
    TextureId nextId_ = 1;
    uint64_t frame_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace eng::sdl
