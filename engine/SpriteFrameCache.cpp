/*
 * Turns texture pack descriptions into named frames and keeps two maps in step: frames by name,
 * and for each plist the names and textures it brought in. Loading reads and parses the plist,
 * resolves its pages through TextureCache, then registers frames under their names and aliases.
 * Each entry remembers its plist, and unloading uses that to take out just the frames the pack
 * still owns. Lookups hand out copies, so a frame already fetched outlives its pack's removal.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/TexturePack.h"

namespace eng {
namespace {

// Keeps the slash when cutting: "ui/a.plist" with "b.png" gives "ui/b.png", while a plain
// "a.plist" gives "b.png".
std::string siblingPath(const std::string& file, const std::string& name) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (isPackLoaded(plist)) return true;
    auto text = readFile(fullPath(plist));
    if (!text) {
        log("frames: cannot read %s", plist.c_str());
        return false;
    }
    auto pack = parseTexturePack(*text, plist);
    if (!pack) return false;
    std::string texName = textureFile;
    if (texName.empty() && !pack->textureFileName.empty()) texName = siblingPath(plist, pack->textureFileName);
    if (texName.empty()) {
        log("frames: %s names no texture", plist.c_str());
        return false;
    }
    // The first page is the given texture (or the metadata's); the others lie beside the plist.
    // Getting a texture only measures it: its pixels come when a frame of it is first drawn.
    std::vector<std::string> pageNames{texName};
    // Starts at 1 because texName already stands for page 0, so the indices keep matching pf.page.
    for (size_t i = 1; i < pack->pages.size(); ++i) pageNames.push_back(siblingPath(plist, pack->pages[i]));
    std::vector<TextureInfo> pages;
    for (const std::string& name : pageNames) {
        auto tex = TextureCache::shared().get(name);
        if (!tex) {
            log("frames: texture %s of %s is missing", name.c_str(), plist.c_str());
            return false;
        }
        pages.push_back(*tex);
    }
    // Registration starts only once every page is resolved, so the failure returns above leave
    // both maps untouched.
    Pack& registered = packs_[plist];
    registered.textures = pageNames;
    auto add = [&](const std::string& name, SpriteFrame frame) {
        frame.name = name;
        // A name already present is overwritten and changes owner; the earlier pack still lists
        // it.
        frames_[name] = Entry{std::move(frame), plist};
        registered.names.push_back(name);
    };
    for (PackedFrame& pf : pack->frames) {
        const TextureInfo& tex = pages[size_t(pf.page)];
        // The texture's real size wins over the metadata, so uvs match what is drawn.
        const Size texSize(float(tex.width), float(tex.height));
        if (!frameFitsTexture(pf.frame, texSize)) {
            log("frames: skipping frame '%s' outside its texture in %s", pf.name.c_str(), plist.c_str());
            continue;
        }
        pf.frame.textureName = pageNames[size_t(pf.page)];
        pf.frame.texture = tex.id;
        pf.frame.textureSize = texSize;
        // Aliases copy the frame, so they must come before the move below empties its strings.
        for (const std::string& alias : pf.aliases) add(alias, pf.frame);
        add(pf.name, std::move(pf.frame));
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = packs_.find(plist);
    if (it == packs_.end()) return;
    for (const std::string& name : it->second.names) {
        auto f = frames_.find(name);
        // The name may have been erased singly or taken over by another pack since loading.
        if (f != frames_.end() && f->second.pack == plist) frames_.erase(f);
    }
    // Its pictures are not needed any more; a sprite still showing one loads it again.
    for (const std::string& texture : it->second.textures) TextureCache::shared().release(texture);
    packs_.erase(it);
}

std::optional<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) return std::nullopt;
    return it->second.frame;
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, const SpriteFrame& frame) {
    // Replacing a pack's frame also drops its owner, so unloading that pack leaves this one in
    // place.
    frames_[name] = Entry{frame, {}};
    frames_[name].frame.name = name;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::clear() {
    frames_.clear();
    // Without this, loading a pack again would return early and register nothing.
    packs_.clear();
}

}  // namespace eng
