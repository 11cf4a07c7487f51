#pragma once
// The drifting sky of the outdoor screens: two big cloud strips that follow each other without a
// gap, three small clouds already on their way, and a new small cloud every 10 s.
namespace eng { class Node; }

struct CloudScenery {
    float bigY = 286;                    // y of both big cloud strips
    float smallMinY = 420, smallMaxY = 700;  // spawned small clouds
    float firstY[3] = {420, 700, 520};   // the three small clouds at x 150, 532 and 800
    int bigZ = 0, smallZ = 0, spawnZ = -1;
};

/// Adds the clouds to the layer and starts their motion (design-area positions, shifted).
void addCloudScenery(eng::Node* layer, const CloudScenery& def);
