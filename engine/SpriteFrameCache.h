#pragma once
// Sprite frames by name, registered a texture pack at a time.
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "engine/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    /// Registers every frame of the pack description `plist` (a resource name) over the texture
    /// `textureFile` (empty: the name in the pack's metadata, beside the plist) and, for a pack
    /// of several pages, the further textures its metadata names beside the plist. A missing or
    /// malformed pack, or a missing texture, is logged and registers nothing. Loading a pack
    /// that is already loaded does nothing and succeeds.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = {});
    /// Forgets the frames that came from `plist` (frames of that name since replaced by another
    /// pack stay) and releases the pixels of its textures. Unknown packs are ignored.
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isPackLoaded(const std::string& plist) const { return packs_.count(plist) != 0; }

    /// A copy of the frame; nullopt when no loaded pack has that name.
    std::optional<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    /// Registers one frame by hand (owned by no pack).
    void addSpriteFrame(const std::string& name, const SpriteFrame& frame);
    void removeSpriteFrameByName(const std::string& name);
    void clear();

private:
    struct Entry {
        SpriteFrame frame;
        std::string pack;  // the plist it came from; empty when added by hand
    };
    struct Pack {
        std::vector<std::string> names;     // the frame names it registered
        std::vector<std::string> textures;  // its pages
    };
    std::map<std::string, Entry> frames_;
    std::map<std::string, Pack> packs_;  // by plist
};

}  // namespace eng
