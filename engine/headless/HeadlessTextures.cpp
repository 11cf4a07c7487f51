/*
 * Loads textures through the PNG header reader and remembers each path by id until unload.
 */
#include "engine/headless/HeadlessTextures.h"

namespace eng {

std::optional<TextureInfo> HeadlessTextures::load(const std::string& fullPath) {
    auto info = PngHeaderTextures::load(fullPath);
    if (info) loaded_[info->id] = fullPath;
    return info;
}

void HeadlessTextures::unload(TextureId id) { loaded_.erase(id); }

const std::string* HeadlessTextures::pathOf(TextureId id) const {
    auto it = loaded_.find(id);
    // Points into the map, so it is valid only until unload.
    return it == loaded_.end() ? nullptr : &it->second;
}

}  // namespace eng
