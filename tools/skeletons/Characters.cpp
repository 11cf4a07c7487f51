/*
 * Builds a complete skeleton from a Look: bones first, then the slots that hang on them, then the
 * pictures each slot can show, and last the animations. These steps are linked only by name
 * strings, so a bone, slot or picture renamed here must also be renamed in the moves that key it.
 * Body width and height drive most bone positions, which lets one rig serve five differently
 * shaped figures.
 */
#include "tools/skeletons/Characters.h"

#include "tools/skeletons/Moves.h"
#include "tools/skeletons/SkeletonWriter.h"

namespace skel {
namespace {

// Every figure fits a 200 x 200 box centred on the origin, so at the pawns' scale of 0.25 it
// stays inside one board square (about 51 units). The feet stand at y -86.
constexpr double kHalf = 100;
constexpr double kFeetY = -86;

void rigBones(SkeletonWriter& w, const Look& look) {
    const double bw = look.bodyWidth, bh = look.bodyHeight;
    w.bone("root", "", 0, 0);
    // Hangs from root rather than hop, so the shadow stays on the floor while the figure jumps. It
    // lies 2 units below the feet, at y -88.
    w.bone("ground", "root", 0, kFeetY - 2);
    w.bone("hop", "root", 0, kFeetY);
    // The body's origin is at foot level, so squashing it keeps the base in place and moves the
    // face, crown and arms along with it.
    w.bone("body", "hop", 0, 0);
    w.bone("face", "body", 0, bh * 0.55);
    w.bone("crown", "body", 0, bh - 6);
    const bool ears = look.feature == Feature::Ears;
    // Ears sit closer together than other features: a body 136 wide puts them 29.92 from the
    // middle, while horns on one 150 wide sit at 40.5.
    const double fx = ears ? bw * 0.22 : bw * 0.27, fy = ears ? -10 : -8;
    // All three feature bones exist whatever the feature, so the animations can rotate each of
    // them for every character.
    w.bone("featL", "crown", -fx, fy, ears ? 12 : 0);
    w.bone("featR", "crown", fx, fy, ears ? -12 : 0);
    w.bone("featC", "crown", 0, look.feature == Feature::Sign ? -4 : fy);
    // The shoulders lie 12 units inside the body's edge, at 63 from the middle for a width of 150.
    w.bone("armL", "body", -(bw / 2 - 12), bh * 0.42, -20);
    w.bone("armR", "body", bw / 2 - 12, bh * 0.42, 20);
    w.bone("footL", "hop", -bw * 0.24, 0);
    w.bone("footR", "hop", bw * 0.24, 0);
    w.bone("tear", "face", -30, -4);
    w.bone("sparkL", "body", -bw / 2 - 6, bh + 2);
    w.bone("sparkR", "body", bw / 2 + 6, bh * 0.8);
}

// Slots back to front; the feature grows from behind the head.
void rigSlots(SkeletonWriter& w, const Look& look) {
    const std::vector<std::string> features = featureParts(look.feature);
    w.slot("shadow", "ground", "shadow");
    // Paired features fill featL and featR, single ones featC. The switch in rigAttachments must
    // make the same choice, or a picture would be given to a slot that does not exist.
    if (features.size() == 2) {
        w.slot("featL", "featL", features[0]);
        w.slot("featR", "featR", features[1]);
    } else {
        w.slot("featC", "featC", features[0]);
    }
    // The arms come before the body and are therefore drawn behind it.
    w.slot("armL", "armL", "arm");
    w.slot("armR", "armR", "arm");
    w.slot("body", "body", "body");
    w.slot("footL", "footL", "foot");
    w.slot("footR", "footR", "foot");
    w.slot("cheeks", "face", "cheeks");
    w.slot("eyes", "face", "eyes_open");
    w.slot("mouth", "face", "mouth_smile");
    // The tear and the sparkles start with no picture and appear only when an animation attaches
    // one.
    w.slot("tear", "tear", "");
    w.slot("sparkL", "sparkL", "");
    w.slot("sparkR", "sparkR", "");
}

void rigAttachments(SkeletonWriter& w, const Look& look) {
    auto place = [&](const std::string& slot, const std::string& name, double x, double y,
                     const std::string& region = "") {
        const PartSize s = partSize(look, region.empty() ? name : region);
        w.attachment(slot, name, x, y, s.width, s.height, 0, region);
    };
    place("shadow", "shadow", 0, 0);
    // The picture is set 22 below the bone, so the arm hangs from the shoulder and swings around
    // it.
    place("armL", "arm", 0, -22);
    place("armR", "arm", 0, -22);
    place("body", "body", 0, look.bodyHeight / 2);
    place("footL", "foot", 0, 2);
    place("footR", "foot", 0, 2);
    place("cheeks", "cheeks", 0, -14);
    // All eye pictures share one position, as do the mouths below, so a swap during an animation
    // does not shift the face.
    for (const char* eyes : {"eyes_open", "eyes_left", "eyes_right", "eyes_wide", "eyes_blink",
                             "eyes_happy", "eyes_sad"})
        place("eyes", eyes, 0, 8);
    for (const char* mouth : {"mouth_smile", "mouth_sad", "mouth_grin", "mouth_o", "mouth_tongue"})
        place("mouth", mouth, 0, -24);
    place("tear", "tear", 0, 0);
    place("sparkL", "sparkle", 0, 0);
    place("sparkR", "sparkle", 0, 0);
    switch (look.feature) {
        case Feature::Horns:
            place("featL", "hornL", -2, 20);
            place("featR", "hornR", 2, 20);
            break;
        case Feature::Ears:
            place("featL", "earL", 0, 26);
            place("featR", "earR", 0, 26);
            break;
        case Feature::Antenna: place("featC", "antenna", 0, 28); break;
        case Feature::Tuft: place("featC", "tuft", 0, 20); break;
        case Feature::Sign: place("featC", "sign", 0, 44); break;
    }
}

}  // namespace

// The values are given by position and follow the field order of Look, then idlePeriod and bouncy.
// The differing periods let idle figures drift out of step with one another.
std::vector<Character> gameCharacters() {
    std::vector<Character> all;
    all.push_back({{"Rodo", rgb(232, 38, 38), rgb(255, 240, 205), 150, 128, 0, Feature::Horns}, 2.0});
    all.push_back({{"Rira", rgb(0, 152, 255), rgb(255, 170, 205), 136, 136, 0.15, Feature::Ears}, 2.2});
    all.push_back({{"Vuva", rgb(255, 222, 0), rgb(255, 110, 60), 158, 118, 0, Feature::Antenna}, 1.8});
    all.push_back({{"Ruzi", rgb(3, 161, 8), rgb(160, 232, 70), 140, 132, 0.35, Feature::Tuft}, 2.4});
    all.push_back({{"Ads", rgb(255, 140, 40), rgb(235, 40, 70), 124, 112, 0, Feature::Sign}, 1.6, true});
    return all;
}

std::string skeletonJson(const Character& character) {
    // The sign reaches above the usual box, so its top is raised to 116 and the height becomes 216
    // instead of 200.
    const double top = character.look.feature == Feature::Sign ? kHalf + 16 : kHalf;
    SkeletonWriter w(-kHalf, -kHalf, 2 * kHalf, kHalf + top);
    rigBones(w, character.look);
    rigSlots(w, character.look);
    rigAttachments(w, character.look);
    writeMoves(w, character);
    return w.text();
}

}  // namespace skel
