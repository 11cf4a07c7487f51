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
    /// `textureFile` (empty: the name in the pack's metadata, beside the plist). A missing or
    /// malformed pack, or a missing texture, is logged and registers nothing. Loading a pack
    /// that is already loaded does nothing and succeeds.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = {});
    /// Forgets the frames that came from `plist` (frames of that name since replaced by another
    /// pack stay). Unknown packs are ignored.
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
    std::map<std::string, Entry> frames_;
    std::map<std::string, std::vector<std::string>> packs_;  // plist -> the names it registered
};

}  // namespace eng
