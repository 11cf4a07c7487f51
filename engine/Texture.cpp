/*
 * Keeps loaded textures by resource name in one state shared by the whole program, and sends the
 * actual work to the active backend. get remembers successes but not failures, so a missing file
 * is tried again on each call. remove and clear unload through the backend that is active at that
 * moment.
 */
#include "engine/Texture.h"

#include <map>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PngHeader.h"

namespace eng {
namespace {

struct CacheState {
    TextureBackend* backend = nullptr;
    PngHeaderTextures headerOnly;
    std::map<std::string, TextureInfo> loaded;
    std::set<std::string> reportedMissing;

    // Chosen on each call, so a null backend falls back to headerOnly at once.
    TextureBackend& active() { return backend ? *backend : headerOnly; }
};

CacheState& state() {
    static CacheState s;
    return s;
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

void TextureCache::setBackend(TextureBackend* backend) {
    // Ids from the old backend mean nothing to the new one; the old backend still owns its pixels.
    CacheState& s = state();
    s.loaded.clear();
    s.reportedMissing.clear();
    s.backend = backend;
}

std::optional<TextureInfo> TextureCache::get(const std::string& name) {
    CacheState& s = state();
    if (name.empty()) return std::nullopt;
    if (auto it = s.loaded.find(name); it != s.loaded.end()) return it->second;
    auto info = s.active().load(fullPath(name));
    if (!info) {
        if (s.reportedMissing.insert(name).second) log("texture: cannot load '%s'", name.c_str());
        return std::nullopt;
    }
    // Forgets the earlier failure, so if the name is removed and fails again, it is logged again.
    s.reportedMissing.erase(name);
    s.loaded[name] = *info;
    return info;
}

void TextureCache::remove(const std::string& name) {
    CacheState& s = state();
    auto it = s.loaded.find(name);
    if (it == s.loaded.end()) return;
    s.active().unload(it->second.id);
    s.loaded.erase(it);
}

void TextureCache::release(const std::string& name) {
    CacheState& s = state();
    auto it = s.loaded.find(name);
    // The entry stays in the map, so get keeps returning the same id without a new load.
    if (it != s.loaded.end()) s.active().release(it->second.id);
}

void TextureCache::clear() {
    CacheState& s = state();
    for (auto& [name, info] : s.loaded) s.active().unload(info.id);
    s.loaded.clear();
    s.reportedMissing.clear();
}

}  // namespace eng
