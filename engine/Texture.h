#pragma once
// Textures by file name. The core only needs ids and pixel sizes; a backend decides how pixels
// are stored. The headless backend reads sizes from the PNG header, so node sizes are right in tests.
#include <optional>
#include <string>
#include "engine/DrawList.h"

namespace eng {

struct TextureInfo {
    TextureId id = 0;
    int width = 0, height = 0;
};

class TextureBackend {
public:
    virtual ~TextureBackend() = default;
    /// Loads the file at a full path; nullopt when it is missing or unreadable.
    virtual std::optional<TextureInfo> load(const std::string& fullPath) = 0;
    virtual void unload(TextureId id) = 0;
    /// Frees the pixels but keeps the id usable: a backend that can load them again on the next
    /// draw does so. Backends that cannot ignore it.
    virtual void release(TextureId id) { (void)id; }
};

/// Cache by resource name; a missing file is logged once per name.
class TextureCache {
public:
    static TextureCache& shared();
    void setBackend(TextureBackend* backend);  // not owned; null falls back to PNG-header sizes
    std::optional<TextureInfo> get(const std::string& name);
    void remove(const std::string& name);
    /// Frees the pixels of a cached texture whose pictures are not needed for now; its id and
    /// size stay valid (see TextureBackend::release).
    void release(const std::string& name);
    void clear();
};

}  // namespace eng
