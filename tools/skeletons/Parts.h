#pragma once
// The pictures a character is made of. Every character has the same face and limb parts in its
// own colours, plus the feature that gives it its silhouette.
#include <string>
#include <vector>
#include "tools/skeletons/AtlasWriter.h"
#include "tools/skeletons/Draw.h"

namespace skel {

enum class Feature { Horns, Ears, Antenna, Tuft, Sign };

struct Look {
    std::string name;
    Colour body;
    Colour accent;     // horns, ear insides, antenna bulb, leaves, sign
    double bodyWidth = 150, bodyHeight = 130;
    double waist = 0;  // 0 round; > 0 narrows the top (a pear shape)
    Feature feature = Feature::Horns;
};

/// Size of a named part (the same numbers the rig places it with).
struct PartSize {
    double width, height;
};
PartSize partSize(const Look& look, const std::string& part);

/// Every part of the character, ready to pack.
std::vector<Part> characterParts(const Look& look);

/// Names of the feature parts, left to right ("hornL", "hornR" or one part).
std::vector<std::string> featureParts(Feature feature);

}  // namespace skel
