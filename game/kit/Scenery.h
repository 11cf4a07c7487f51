#pragma once
// The scenery of the outdoor screens: pictures placed in the design area, and the drifting sky of
// two big cloud strips that follow each other without a gap, three small clouds already on their
// way, and a new small cloud every 10 s.
#include <cstddef>

namespace eng {
class Node;
class Sprite;
struct Vec2;
}  // namespace eng

struct CloudScenery {
    float bigY = 286;                    // y of both big cloud strips
    float smallMinY = 420, smallMaxY = 700;  // spawned small clouds
    float firstY[3] = {420, 700, 520};   // the three small clouds at x 150, 532 and 800
    int bigZ = 0, smallZ = 0, spawnZ = -1;
};

/// Adds the clouds to the layer and starts their motion (design-area positions, on the ground:
/// shifted across, from the window's bottom edge up; GlobalVar::kGround).
void addCloudScenery(eng::Node* layer, const CloudScenery& def);

/// The meadow of the seat screens (player selection, waiting room): the sky gradient, the clouds
/// at y 316 and the ground and trees in front of the hills. The layer's children then stand on
/// the ground (GlobalVar::kGround) unless they say otherwise.
void addMeadowScenery(eng::Node* layer);

/// A full-window node at `z` whose subtree is drawn as one cached picture (eng::Node::
/// setCachedLayer): for pictures of the scene that stand still. Its children follow the window
/// as the parent's would.
eng::Node* addStillLayer(eng::Node* parent, int z);

/// A picture of a texture pack at a position, or null when it is missing.
eng::Sprite* addPicture(eng::Node* parent, const char* name, eng::Vec2 pos, int z = 0);

struct ScenePiece {
    const char* name;
    float x, y;  // design area, on the ground (GlobalVar::kGround)
    int z;
};

/// Adds the pieces in order, on the ground.
void addPictures(eng::Node* parent, const ScenePiece* pieces, size_t count);
template <size_t N>
void addPictures(eng::Node* parent, const ScenePiece (&pieces)[N]) {
    addPictures(parent, pieces, N);
}
