/*
 * Writes five animations as keyframe tables, each key holding a time in seconds and a value. A
 * rotation or offset of 0 and a scale of 1 mean the setup pose. Movement keys address bones, while
 * picture and colour keys address slots, so the names must match the rig built earlier. Left and
 * right limbs mostly get the same keys with opposite signs, and the shadow shrinks whenever the
 * figure leaves the floor.
 */
#include "tools/skeletons/Moves.h"

namespace skel {
namespace {

// Each animation starts and ends on the setup pose of what it keys, so a loop has no seam and
// a one-shot hands back cleanly to the idle loop under it.

void idle(SkeletonWriter& w, const Character& c) {
    // Key times are fractions of the period, so the loop stretches with the character. Only the
    // blink has a fixed length of 0.12 seconds: a period of 2.0 closes the eyes from 1.4 to 1.52.
    const double p = c.idlePeriod, h = p / 2;
    AnimationWriter a = w.animation("Idle", p);
    // The body widens as it sinks, which keeps its area nearly constant: 1.035 times 0.965 is
    // about 0.999.
    a.scale("body", {{0, 1, 1}, {h, 1.035, 0.965}, {p, 1, 1}})
        .translate("face", {{0, 0, 0}, {h, 0, -2.5}, {p, 0, 0}})
        .rotate("armL", {{0, 0}, {h, 7}, {p, 0}})
        .rotate("armR", {{0, 0}, {h, -7}, {p, 0}})
        .rotate("featL", {{0, 0}, {h, -5}, {p, 0}})
        .rotate("featR", {{0, 0}, {h, 5}, {p, 0}})
        .rotate("featC", {{0, 0}, {p * 0.25, 6}, {p * 0.75, -6}, {p, 0}})
        .attach("eyes", {{0, "eyes_open"}, {p * 0.7, "eyes_blink"}, {p * 0.7 + 0.12, "eyes_open"}})
        .attach("mouth", {{0, "mouth_smile"}});
    // Adds a hop to the same animation. With a period of 1.6 the figure peaks at 0.4, lands at 0.8
    // and rests until the loop restarts.
    if (c.bouncy) {
        a.translate("hop", {{0, 0, 0}, {p * 0.25, 0, 12}, {p * 0.5, 0, 0}, {p, 0, 0}})
            .scale("ground", {{0, 1, 1}, {p * 0.25, 0.8, 0.8}, {p * 0.5, 1, 1}, {p, 1, 1}});
    }
}

// A crouch until 0.15, a jump that peaks at 0.4, a landing at 0.62 and a smaller hop that ends at
// 0.92. The body, hop and ground tables share these moments, so a change of timing in one has to
// be carried into the others. Face and sparkles are reset at 1.0, just before the end.
void senang(SkeletonWriter& w) {
    // A null attachment empties the slot. Each sparkle is held at scale 0.2 until the moment it
    // appears, so it grows from small, and it has shrunk to 0.1 when it is removed.
    w.animation("Senang", 1.1)
        .translate("hop", {{0, 0, 0}, {0.15, 0, 0}, {0.4, 0, 38}, {0.62, 0, 0}, {0.78, 0, 12},
                           {0.92, 0, 0}, {1.1, 0, 0}})
        .scale("body", {{0, 1, 1}, {0.15, 1.14, 0.86}, {0.28, 0.92, 1.1}, {0.5, 1, 1},
                        {0.62, 1.12, 0.88}, {0.72, 0.96, 1.05}, {0.92, 1.06, 0.95}, {1.1, 1, 1}})
        .scale("ground", {{0, 1, 1}, {0.4, 0.7, 0.7}, {0.62, 1, 1}, {0.78, 0.88, 0.88}, {0.92, 1, 1}})
        .rotate("armL", {{0, 0}, {0.2, -110}, {0.4, -128}, {0.5, -105}, {0.6, -128}, {0.8, -110},
                         {1.1, 0}})
        .rotate("armR", {{0, 0}, {0.2, 110}, {0.4, 128}, {0.5, 105}, {0.6, 128}, {0.8, 110}, {1.1, 0}})
        .rotate("featL", {{0, 0}, {0.15, 15}, {0.4, -18}, {0.62, 10}, {0.9, 0}})
        .rotate("featR", {{0, 0}, {0.15, -15}, {0.4, 18}, {0.62, -10}, {0.9, 0}})
        .rotate("featC", {{0, 0}, {0.2, -15}, {0.45, 15}, {0.7, -8}, {1.0, 0}})
        .attach("eyes", {{0, "eyes_happy"}, {1.0, "eyes_open"}})
        .attach("mouth", {{0, "mouth_grin"}, {1.0, "mouth_smile"}})
        .attach("sparkL", {{0, nullptr}, {0.25, "sparkle"}, {1.0, nullptr}})
        .attach("sparkR", {{0, nullptr}, {0.35, "sparkle"}, {1.0, nullptr}})
        .scale("sparkL", {{0, 0.2, 0.2}, {0.25, 0.2, 0.2}, {0.45, 1.2, 1.2}, {0.75, 0.9, 0.9},
                          {1.0, 0.1, 0.1}})
        .scale("sparkR", {{0, 0.2, 0.2}, {0.35, 0.2, 0.2}, {0.55, 1.1, 1.1}, {0.8, 0.8, 0.8},
                          {1.0, 0.1, 0.1}})
        .rotate("sparkL", {{0, 0}, {1.0, -180}})
        .rotate("sparkR", {{0, 0}, {1.0, 180}});
}

// Unlike the others, this one begins and ends in its own slumped pose instead of the setup pose.
// The keys at 0 and 2.4 are equal, so it repeats without a jump.
void sedih(SkeletonWriter& w, const Character& c) {
    const char* dim = "c4c8dcff";  // a grey-blue cast: the whole figure loses its glow
    // The tear falls twice, from 0 to 1.1 and from 1.2 to 2.3, dropping 34 units each time. It has
    // faded out by the end of a fall, and the stepped keys hold it there, unseen, until it jumps
    // back to the eye; a smooth curve would slide it upwards instead. The cheeks are faded out
    // throughout.
    AnimationWriter a = w.animation("Sedih", 2.4);
    a.scale("body", {{0, 1.05, 0.9}, {1.2, 1.07, 0.87}, {2.4, 1.05, 0.9}})
        .rotate("body", {{0, -2}, {1.2, 2}, {2.4, -2}})
        .translate("face", {{0, 0, -9}, {1.2, 0, -11}, {2.4, 0, -9}})
        .rotate("armL", {{0, 22}, {1.2, 26}, {2.4, 22}})
        .rotate("armR", {{0, -22}, {1.2, -26}, {2.4, -22}})
        .rotate("featL", {{0, 32}, {1.2, 36}, {2.4, 32}})
        .rotate("featR", {{0, -32}, {1.2, -36}, {2.4, -32}})
        .rotate("featC", {{0, -28}, {1.2, -33}, {2.4, -28}})
        .attach("eyes", {{0, "eyes_sad"}})
        .attach("mouth", {{0, "mouth_sad"}})
        .colour("cheeks", {{0, "ffffff00"}})
        .attach("tear", {{0, "tear"}})
        .translate("tear", {{0, 0, 0, "linear"}, {1.1, -3, -34, "stepped"}, {1.2, 0, 0, "linear"},
                            {2.3, -3, -34, "stepped"}, {2.4, 0, 0}})
        .colour("tear", {{0, "ffffff00"}, {0.2, "ffffffff"}, {0.9, "ffffffff"}, {1.1, "ffffff00", "stepped"},
                         {1.2, "ffffff00"}, {1.4, "ffffffff"}, {2.1, "ffffffff"}, {2.3, "ffffff00", "stepped"},
                         {2.4, "ffffff00"}});
    // One key at time 0 holds the tint for the whole animation. The mouth and the shadow keep
    // their normal colour.
    for (const char* slot : {"body", "armL", "armR", "footL", "footR", "eyes"}) a.colour(slot, {{0, dim}});
    // Colour belongs to slots, and a character has either the paired feature slots or the single
    // one, as decided in rigSlots. The rotations above need no such test because all three feature
    // bones exist.
    if (featureParts(c.look.feature).size() == 2) {
        a.colour("featL", {{0, dim}}).colour("featR", {{0, dim}});
    } else {
        a.colour("featC", {{0, dim}});
    }
}

// A sharp squash at 0.08, a hop that peaks at 0.3 and lands at 0.5, then a wobble of 9, -9, 7 and
// -5 that settles at 1.0. The surprised face gives way to the playful one on landing, and only the
// left sparkle is used.
void klik(SkeletonWriter& w) {
    w.animation("Klik", 1.2)
        .scale("body", {{0, 1, 1}, {0.08, 1.18, 0.82}, {0.22, 0.9, 1.14}, {0.4, 1, 1}, {1.2, 1, 1}})
        .translate("hop", {{0, 0, 0}, {0.08, 0, 0}, {0.3, 0, 22}, {0.5, 0, 0}, {1.2, 0, 0}})
        .scale("ground", {{0, 1, 1}, {0.3, 0.8, 0.8}, {0.5, 1, 1}})
        .rotate("body", {{0, 0}, {0.5, 0}, {0.6, 9}, {0.7, -9}, {0.8, 7}, {0.9, -5}, {1.0, 0}})
        .rotate("armL", {{0, 0}, {0.1, -60}, {0.3, -80}, {0.5, -20}, {0.7, -35}, {0.9, -20}, {1.2, 0}})
        .rotate("armR", {{0, 0}, {0.1, 60}, {0.3, 80}, {0.5, 20}, {0.7, 35}, {0.9, 20}, {1.2, 0}})
        .rotate("featL", {{0, 0}, {0.12, -20}, {0.3, 14}, {0.5, -6}, {0.8, 0}})
        .rotate("featR", {{0, 0}, {0.12, 20}, {0.3, -14}, {0.5, 6}, {0.8, 0}})
        .rotate("featC", {{0, 0}, {0.12, 20}, {0.3, -14}, {0.5, 8}, {0.8, 0}})
        .attach("eyes", {{0, "eyes_wide"}, {0.5, "eyes_happy"}, {1.1, "eyes_open"}})
        .attach("mouth", {{0, "mouth_o"}, {0.5, "mouth_tongue"}, {1.1, "mouth_smile"}})
        .attach("sparkL", {{0, nullptr}, {0.1, "sparkle"}, {0.45, nullptr}})
        .scale("sparkL", {{0, 0.2, 0.2}, {0.1, 0.3, 0.3}, {0.25, 1, 1}, {0.45, 0.2, 0.2}});
}

// The figure glances left, then right, while the right arm waves between 110 and 145, and closes
// with a blink and a small hop.
void autoFidget(SkeletonWriter& w) {
    // The eyes look ahead from 0.7 to 0.8 while the face slides from -5 to 5, so the change of
    // side has a middle step. The features stay still until 1.5 and then twitch along with the
    // hop.
    w.animation("Auto", 2.0)
        .attach("eyes", {{0, "eyes_open"}, {0.2, "eyes_left"}, {0.7, "eyes_open"}, {0.8, "eyes_right"},
                         {1.3, "eyes_open"}, {1.5, "eyes_blink"}, {1.62, "eyes_open"}})
        .attach("mouth", {{0, "mouth_smile"}, {0.3, "mouth_grin"}, {1.4, "mouth_smile"}})
        .translate("face", {{0, 0, 0}, {0.2, -5, 0}, {0.7, -5, 0}, {0.8, 5, 0}, {1.3, 5, 0}, {1.5, 0, 0}})
        .rotate("body", {{0, 0}, {0.3, 4}, {0.7, 4}, {0.9, -4}, {1.3, -4}, {1.6, 0}})
        .rotate("armR", {{0, 0}, {0.3, 120}, {0.5, 145}, {0.7, 110}, {0.9, 145}, {1.1, 110}, {1.3, 145},
                         {1.6, 0}})
        .rotate("featL", {{0, 0}, {1.5, 0}, {1.6, -15}, {1.75, 10}, {1.9, 0}})
        .rotate("featR", {{0, 0}, {1.5, 0}, {1.6, 15}, {1.75, -10}, {1.9, 0}})
        .rotate("featC", {{0, 0}, {1.5, 0}, {1.6, -15}, {1.75, 10}, {1.9, 0}})
        .translate("hop", {{0, 0, 0}, {1.6, 0, 0}, {1.75, 0, 10}, {1.9, 0, 0}, {2.0, 0, 0}});
}

}  // namespace

// Only two moves depend on the character: idle on its period and bounce, sedih on its kind of
// feature. The other three are the same for every figure.
void writeMoves(SkeletonWriter& w, const Character& character) {
    idle(w, character);
    senang(w);
    sedih(w, character);
    klik(w);
    autoFidget(w);
}

}  // namespace skel
