#pragma once
// Textures for runs without a window: sizes from PNG headers, and a record of what was loaded.
#include <map>
#include <string>
#include "engine/PngHeader.h"

namespace eng {

class HeadlessTextures : public PngHeaderTextures {
public:
    std::optional<TextureInfo> load(const std::string& fullPath) override;
    void unload(TextureId id) override;
    /// Full path of a texture loaded and not unloaded, or null.
    const std::string* pathOf(TextureId id) const;
    size_t loadedCount() const { return loaded_.size(); }

private:
    std::map<TextureId, std::string> loaded_;
};

}  // namespace eng
