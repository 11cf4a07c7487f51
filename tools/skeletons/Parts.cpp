/*
 * Draws the pictures that make up one character with cairo, in that character's own colours, and
 * tells how large each one is. characterParts pairs a part name with its size from partSize and a
 * paint closure; nothing is drawn until the receiver of the list runs that closure. The painters
 * work from the top left corner with y pointing down, and many of their coordinates are fixed
 * numbers chosen for the sizes in fixedSizes, so changing a size there means checking its painter
 * as well. The text before the underscore in a name picks the size, which keeps the variants of
 * one face part equally large.
 */
#include "tools/skeletons/Parts.h"

#include <cmath>
#include <map>

namespace skel {
namespace {

const Colour kInk = rgb(45, 30, 50);
const Colour kMouth = rgb(125, 25, 45);
const Colour kTongue = rgb(255, 120, 140);
const Colour kWhite = rgb(255, 255, 255);

// Derived from the fill colour, so a new body colour brings its matching outline along.
Colour lineOf(Colour c) { return art::shade(c, -0.55); }

// ---- body, shadow, limbs ----

void bodyPath(cairo_t* cr, const Look& look, double pad) {
    const double w = look.bodyWidth, h = look.bodyHeight;
    const double cx = pad + w / 2, top = pad, bottom = pad + h, left = pad, right = pad + w;
    const double mid = top + h * 0.56;  // widest a little low, so the figure sits heavy
    // Lengths of the vertical handles at the two sides. For the default 150 x 130 body with pad 5,
    // mid is 77.8 and the handles reach 40.8 above it and 35.5 below.
    const double upper = (mid - top) * 0.56, lower = (bottom - mid) * 0.62;
    // Only the top handle shrinks with the waist: on a 150 wide body it is 42 at waist 0 and 21 at
    // 0.5, while the bottom one stays 46.5. At waist 1 it is gone and the top comes to a point.
    const double topHandle = w / 2 * 0.56 * (1 - look.waist), bottomHandle = w / 2 * 0.62;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top);
    // Four curves, clockwise from the top. Handles are horizontal at top and bottom and vertical
    // at the sides, so neighbouring curves meet without a corner; moving one handle off its axis
    // would put a kink there.
    cairo_curve_to(cr, cx + topHandle, top, right, mid - upper, right, mid);
    cairo_curve_to(cr, right, mid + lower, cx + bottomHandle, bottom, cx, bottom);
    cairo_curve_to(cr, cx - bottomHandle, bottom, left, mid + lower, left, mid);
    cairo_curve_to(cr, left, mid - upper, cx - topHandle, top, cx, top);
    cairo_close_path(cr);
}

void paintBody(cairo_t* cr, const Look& look) {
    // This pad is half of the 10 that partSize adds to the body's width and height; change both
    // together. It leaves room for the 2.5 units of outline that fall outside the shape.
    const double pad = 5, w = look.bodyWidth, h = look.bodyHeight;
    const double cx = pad + w / 2, cy = pad + h / 2;
    bodyPath(cr, look, pad);
    cairo_save(cr);
    // The clip keeps the belly patch and the highlight inside the body; the preserving form leaves
    // the path in place for the fill that follows.
    cairo_clip_preserve(cr);
    shadedFill(cr, look.body, cx, cy, std::max(w, h), 0);
    art::ellipse(cx, pad + h * 0.78, w * 0.3, h * 0.2)(cr);
    art::setColour(cr, art::shade(look.body, 0.45));
    cairo_fill(cr);
    softSpot(cr, cx - w * 0.22, pad + h * 0.2, w * 0.16, h * 0.1, rgb(255, 255, 255, 0.75));
    cairo_restore(cr);
    // The fills have used up the path, and restoring does not bring a path back, so it is built
    // again. Stroking after the restore matters: under the clip the outer half of the outline
    // would be cut away.
    bodyPath(cr, look, pad);
    strokeLine(cr, lineOf(look.body), 5);
}

void paintShadow(cairo_t* cr, double w, double h) {
    softSpot(cr, w / 2, h / 2, w / 2, h / 2, rgb(25, 12, 38, 0.42));
}

void paintFoot(cairo_t* cr, const Look& look, double w, double h) {
    // The 3 units of margin hold the outer half of the 4 wide outline.
    art::ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3)(cr);
    shadedFill(cr, art::shade(look.body, -0.12), w / 2, h / 2, w, 4);
}

void paintArm(cairo_t* cr, const Look& look, double w, double h) {
    // Radius of the round ends: an arm 30 wide gives 12, with the end centres at y 15 and 39 for a
    // height of 54.
    const double r = (w - 6) / 2;
    cairo_new_path(cr);
    // With y pointing down, the arc from pi to 0 runs over the top, since cairo adds a full turn
    // to an end angle smaller than the start. The second arc runs round the bottom, and cairo
    // joins the two with the straight sides.
    cairo_arc(cr, w / 2, 3 + r, r, M_PI, 0);
    cairo_arc(cr, w / 2, h - 3 - r, r, 0, M_PI);
    cairo_close_path(cr);
    shadedFill(cr, art::shade(look.body, -0.04), w / 2, h / 2, h, 4);
}

void paintCheeks(cairo_t* cr, double w, double h) {
    for (double x : {16.0, w - 16}) softSpot(cr, x, h / 2, 14, 8, rgb(255, 107, 140, 0.7));
}

// ---- eyes: two eyes centred at x 28 and 68, y 32 of a 96 x 56 picture ----

constexpr double kEyeY = 32;
const double kEyeX[2] = {28, 68};

void eyeWhite(cairo_t* cr, const Look& look, double ex, double rx, double ry) {
    art::ellipse(ex, kEyeY, rx, ry)(cr);
    flatFill(cr, kWhite, lineOf(look.body), 3);
}

void pupil(cairo_t* cr, double x, double y, double r) {
    art::ellipse(x, y, r, r * 1.1)(cr);
    art::setColour(cr, kInk);
    cairo_fill(cr);
    art::ellipse(x - r * 0.35, y - r * 0.4, r * 0.36, r * 0.36)(cr);
    art::ellipse(x + r * 0.3, y + r * 0.35, r * 0.18, r * 0.18)(cr);
    art::setColour(cr, kWhite);
    cairo_fill(cr);
}

void paintEyesOpen(cairo_t* cr, const Look& look, double dx, double dy) {
    for (int i = 0; i < 2; ++i) {
        eyeWhite(cr, look, kEyeX[i], 15, 18);
        // Both pupils sit 2 units towards the nose, at x 30 and 66. The glance dx is added to both
        // alike, so looking right by 5 puts them at 35 and 71.
        const double inward = i == 0 ? 2 : -2;
        pupil(cr, kEyeX[i] + inward + dx, kEyeY + 2 + dy, 9.5);
    }
}

void paintEyesWide(cairo_t* cr, const Look& look) {
    for (double ex : kEyeX) {
        eyeWhite(cr, look, ex, 18, 21);
        pupil(cr, ex, kEyeY, 7);
    }
}

// The sign of lift decides the expression. At 7 the ends lie at y 31.9 and the middle sags to
// about 38.7, a closed lid; at -14 the ends lie at 38.2 and the middle rises to about 24.6, a
// happy arch.
void paintEyesArcs(cairo_t* cr, double lift, double width) {
    for (double ex : kEyeX) {
        cairo_new_path(cr);
        cairo_move_to(cr, ex - 13, kEyeY + 2 - lift * 0.3);
        cairo_curve_to(cr, ex - 6, kEyeY + 2 + lift, ex + 6, kEyeY + 2 + lift, ex + 13,
                       kEyeY + 2 - lift * 0.3);
        strokeLine(cr, kInk, width);
    }
}

void paintEyesSad(cairo_t* cr, const Look& look) {
    for (int i = 0; i < 2; ++i) {
        const double ex = kEyeX[i], side = i == 0 ? 1 : -1;  // +1: the inner corner is to the right
        eyeWhite(cr, look, ex, 14, 16);
        pupil(cr, ex + side * 1.5, kEyeY + 6, 8);
        // The lid hangs from the inner corner down to the outer one.
        cairo_save(cr);
        // Same ellipse as the eye white, so the lid polygon, which is wider than the eye, colours
        // only the eye itself. It is painted after the pupil because it has to cover the pupil's
        // top.
        art::ellipse(ex, kEyeY, 14, 16)(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, ex - 20, kEyeY - 30);
        cairo_line_to(cr, ex + 20, kEyeY - 30);
        // For the left eye side is 1, so the lid's edge is at y 23 on the right, inner end and at
        // 37 on the left, outer end. The right eye has side -1, which swaps the two.
        cairo_line_to(cr, ex + 20, kEyeY - 2 - side * 7);
        cairo_line_to(cr, ex - 20, kEyeY - 2 + side * 7);
        cairo_close_path(cr);
        art::setColour(cr, art::shade(look.body, -0.1));
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        // Drawn after the restore, so the clip does not trim the lid line where it runs one unit
        // past the white on each side.
        cairo_move_to(cr, ex - 15, kEyeY - 2 + side * 7.5);
        cairo_line_to(cr, ex + 15, kEyeY - 2 - side * 7.5);
        strokeLine(cr, lineOf(look.body), 3);
        // Brows lifted at the inner end.
        cairo_new_path(cr);
        cairo_move_to(cr, ex - side * 13, kEyeY - 20);
        cairo_line_to(cr, ex + side * 11, kEyeY - 28);
        strokeLine(cr, kInk, 4);
    }
}

// ---- mouths on a 46 x 30 picture ----

void paintMouthArc(cairo_t* cr, double endY, double midY) {
    // The curve's middle lies a quarter of the way from midY back to endY: the smile (10, 26) dips
    // to y 22, the sad mouth (22, 8) rises to 11.5. A midY larger than endY therefore smiles.
    cairo_new_path(cr);
    cairo_move_to(cr, 10, endY);
    cairo_curve_to(cr, 16, midY, 30, midY, 36, endY);
    strokeLine(cr, kInk, 4.5);
}

// An open mouth: dark inside, the tongue at its bottom, maybe a row of top teeth; outlined.
void paintOpenMouth(cairo_t* cr, const art::Shape& shape, double tongueY, double tongueRx, bool teeth) {
    cairo_new_path(cr);
    shape(cr);
    cairo_save(cr);
    // Tongue and teeth are simple shapes larger than what should show; this clip trims them to the
    // mouth's outline.
    cairo_clip_preserve(cr);
    art::setColour(cr, kMouth);
    cairo_fill(cr);
    art::ellipse(23, tongueY, tongueRx, tongueRx * 0.68)(cr);
    art::setColour(cr, kTongue);
    cairo_fill(cr);
    if (teeth) {
        cairo_rectangle(cr, 9, 5, 28, 5);
        art::setColour(cr, kWhite);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // The shape is run a second time because the fills consumed its path. The outline comes last
    // and unclipped, so it covers the edges of tongue and teeth at its full width.
    shape(cr);
    strokeLine(cr, kInk, 3);
}

void paintMouthGrin(cairo_t* cr) {
    const art::Shape d = [](cairo_t* c) {
        cairo_move_to(c, 6, 6);
        cairo_line_to(c, 40, 6);
        cairo_curve_to(c, 40, 20, 32, 27, 23, 27);
        cairo_curve_to(c, 14, 27, 6, 20, 6, 6);
        cairo_close_path(c);
    };
    // The tongue is centred on the mouth's lowest point, y 27, so only its upper part shows. The
    // teeth begin at y 5, one unit above the mouth, and the clip leaves 4 of their 5 units.
    paintOpenMouth(cr, d, 27, 11, true);
}

void paintMouthO(cairo_t* cr) { paintOpenMouth(cr, art::ellipse(23, 15, 8, 10), 24, 7, false); }

void paintMouthTongue(cairo_t* cr) {
    // The tongue goes first so that the mouth line crosses over it.
    art::ellipse(28, 17, 6, 7.5)(cr);
    flatFill(cr, kTongue, kInk, 2.5);
    paintMouthArc(cr, 10, 19);
}

// ---- small effects ----

void paintTear(cairo_t* cr, double w, double h) {
    // Radius and centre of the round bottom: a 16 x 24 picture gives r 6.5 and cy 16, so the drop
    // ends at y 22.5 and its outline still fits.
    const double cx = w / 2, r = w / 2 - 1.5, cy = h - r - 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 1.5);
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 1.2, cx + r, cy - r * 0.6, cx + r, cy);
    cairo_arc(cr, cx, cy, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, cy - r * 0.6, cx - r * 0.4, cy - r * 1.2, cx, 1.5);
    cairo_close_path(cr);
    flatFill(cr, rgb(130, 205, 255), rgb(40, 110, 200), 2);
    softSpot(cr, cx - r * 0.35, cy - r * 0.2, r * 0.35, r * 0.5, rgb(255, 255, 255, 0.9));
}

void paintSparkle(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    art::star(w / 2, h / 2, w / 2 - 2, w * 0.15, 4)(cr);
    flatFill(cr, rgb(255, 238, 100), rgb(235, 150, 20), 2.5);
}

// ---- features ----

void hornPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 5, 44);
    cairo_curve_to(cr, 3, 28, 1, 13, 7, 3);
    cairo_curve_to(cr, 14, 12, 23, 26, 30, 42);
    cairo_curve_to(cr, 22, 47, 12, 47, 5, 44);
    cairo_close_path(cr);
}

void paintHorn(cairo_t* cr, const Look& look, bool mirrored, double w) {
    cairo_save(cr);
    // Flips the drawing about the picture's middle: x becomes w - x, so the tip moves from 7 to 27
    // in a 34 wide picture. The fill's centre and the ridges flip too, and the restore below ends
    // the flip.
    if (mirrored) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    hornPath(cr);
    shadedFill(cr, look.accent, 16, 26, 44, 3.5);
    for (double y : {22.0, 32.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 4.5, y + 2);
        cairo_curve_to(cr, 10, y - 1, 17, y - 1, 24, y + 3);
        strokeLine(cr, art::shade(look.accent, -0.35), 2);
    }
    cairo_restore(cr);
}

void paintEar(cairo_t* cr, const Look& look, double w, double h) {
    art::ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3)(cr);
    shadedFill(cr, look.body, w / 2, h / 2, h, 4);
    art::ellipse(w / 2, h / 2 + 3, w / 2 - 10, h / 2 - 12)(cr);
    art::setColour(cr, look.accent);
    cairo_fill(cr);
}

void paintAntenna(cairo_t* cr, const Look& look, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, h - 1);
    cairo_curve_to(cr, w / 2 - 4, h - 20, w / 2 + 4, 36, w / 2, 22);
    // The stem is stroked twice along the same curve, 6 wide and then 3 wide, which leaves a 1.5
    // unit border on either side. Keep both curves equal.
    strokeLine(cr, lineOf(look.body), 6);
    cairo_move_to(cr, w / 2, h - 1);
    cairo_curve_to(cr, w / 2 - 4, h - 20, w / 2 + 4, 36, w / 2, 22);
    strokeLine(cr, art::shade(look.body, -0.15), 3);
    // Painted after the stem to hide its end: the bulb reaches down to y 25, the stem stops at 22.
    art::ellipse(w / 2, 14, 11, 11)(cr);
    shadedFill(cr, look.accent, w / 2, 14, 22, 3.5);
    softSpot(cr, w / 2 - 4, 10, 4, 3, rgb(255, 255, 255, 0.9));
}

void leafPath(cairo_t* cr, double bx, double by, double tx, double ty, double width) {
    const double dx = tx - bx, dy = ty - by, len = std::hypot(dx, dy);
    // A vector at right angles to the leaf, width units long; adding it bends one side outwards,
    // subtracting it the other. From (33, 47) to (33, 3) with width 11 it is (11, 0), and the leaf
    // is about 13 units across halfway up, since a curve stays inside its handles. Base and tip
    // must differ, because their distance is the divisor.
    const double nx = -dy / len * width, ny = dx / len * width;
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx + dx * 0.3 + nx, by + dy * 0.3 + ny, bx + dx * 0.7 + nx * 0.6,
                   by + dy * 0.7 + ny * 0.6, tx, ty);
    cairo_curve_to(cr, bx + dx * 0.7 - nx * 0.6, by + dy * 0.7 - ny * 0.6, bx + dx * 0.3 - nx,
                   by + dy * 0.3 - ny, bx, by);
    cairo_close_path(cr);
}

void paintTuft(cairo_t* cr, const Look& look, double w, double h) {
    const double bx = w / 2, by = h - 3;
    // The middle leaf comes last so that it overlaps the two side leaves at the shared base.
    const double tips[3][2] = {{7, 14}, {w - 7, 14}, {w / 2, 3}};
    for (const auto& tip : tips) {
        leafPath(cr, bx, by, tip[0], tip[1], 11);
        shadedFill(cr, look.accent, (bx + tip[0]) / 2, (by + tip[1]) / 2, 40, 3);
        cairo_move_to(cr, bx, by - 2);
        cairo_line_to(cr, bx + (tip[0] - bx) * 0.7, by + (tip[1] - by) * 0.7);
        strokeLine(cr, art::shade(look.accent, -0.3), 1.8);
    }
}

void paintSign(cairo_t* cr, const Look& look, double w, double h) {
    const Colour wood = rgb(190, 120, 60);
    // The post is drawn before the board, which reaches down to y 66 and so hides the post's top
    // 10 units.
    cairo_rectangle(cr, w / 2 - 5, 56, 10, h - 58);
    flatFill(cr, wood, art::shade(wood, -0.5), 3);
    // A board with a big play button: the mascot offers a video.
    cairo_new_path(cr);
    art::roundRect(4, 4, w - 8, 62, 12)(cr);
    flatFill(cr, rgb(255, 252, 240), rgb(90, 50, 110), 4);
    cairo_new_path(cr);
    art::roundRect(w / 2 - 27, 13, 54, 44, 11)(cr);
    shadedFill(cr, look.accent, w / 2, 35, 54, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 8, 24);
    cairo_line_to(cr, w / 2 + 12, 35);
    cairo_line_to(cr, w / 2 - 8, 46);
    cairo_close_path(cr);
    art::setColour(cr, kWhite);
    cairo_fill(cr);
    for (double x : {16.0, w - 16}) {
        cairo_new_path(cr);
        art::star(x, 22, 7, 3, 5)(cr);
        flatFill(cr, rgb(255, 220, 60), rgb(220, 140, 20), 1.5);
    }
}

// Keyed by the kind of part, without a variant suffix. The table is built on the first call and
// shared afterwards. The body is absent because its size depends on the look.
const std::map<std::string, PartSize>& fixedSizes() {
    static const std::map<std::string, PartSize> sizes = {
        {"shadow", {150, 28}},  {"foot", {46, 26}},     {"arm", {30, 54}},
        {"cheeks", {112, 22}},  {"eyes", {96, 56}},     {"mouth", {46, 30}},
        {"tear", {16, 24}},     {"sparkle", {32, 32}},  {"hornL", {34, 48}},
        {"hornR", {34, 48}},    {"earL", {34, 62}},     {"earR", {34, 62}},
        {"antenna", {30, 64}},  {"tuft", {66, 50}},     {"sign", {116, 96}},
    };
    return sizes;
}

}  // namespace

PartSize partSize(const Look& look, const std::string& part) {
    if (part == "body") return {look.bodyWidth + 10, look.bodyHeight + 10};
    // Face variants share the size of their kind ("eyes_sad" is an "eyes").
    const std::string kind = part.substr(0, part.find('_'));
    // A name without an underscore is looked up whole, as find then returns npos. An unknown name
    // yields a 0 x 0 size rather than an error, so a new part needs its entry in fixedSizes.
    auto it = fixedSizes().find(kind);
    return it == fixedSizes().end() ? PartSize{0, 0} : it->second;
}

// These names have to match the ones characterParts adds for the same feature and the keys in
// fixedSizes.
std::vector<std::string> featureParts(Feature feature) {
    switch (feature) {
        case Feature::Horns: return {"hornL", "hornR"};
        case Feature::Ears: return {"earL", "earR"};
        case Feature::Antenna: return {"antenna"};
        case Feature::Tuft: return {"tuft"};
        case Feature::Sign: return {"sign"};
    }
    return {};
}

// Most of the closures hold a reference to look, so the look must outlive the returned parts;
// passing a temporary and keeping the list would leave them dangling.
std::vector<Part> characterParts(const Look& look) {
    std::vector<Part> parts;
    auto add = [&](const std::string& name, std::function<void(cairo_t*, double, double)> paint) {
        const PartSize s = partSize(look, name);
        // Painter and size are captured by copy because both are gone by the time the picture is
        // painted. The size handed to the painter is the one stored in the part, so the two cannot
        // disagree.
        parts.push_back({name, s.width, s.height, [paint, s](cairo_t* cr) { paint(cr, s.width, s.height); }});
    };
    add("shadow", paintShadow);
    add("foot", [&look](cairo_t* cr, double w, double h) { paintFoot(cr, look, w, h); });
    add("arm", [&look](cairo_t* cr, double w, double h) { paintArm(cr, look, w, h); });
    add("body", [&look](cairo_t* cr, double, double) { paintBody(cr, look); });
    add("cheeks", paintCheeks);
    add("eyes_open", [&look](cairo_t* cr, double, double) { paintEyesOpen(cr, look, 0, 0); });
    add("eyes_left", [&look](cairo_t* cr, double, double) { paintEyesOpen(cr, look, -5, 0); });
    add("eyes_right", [&look](cairo_t* cr, double, double) { paintEyesOpen(cr, look, 5, 0); });
    add("eyes_wide", [&look](cairo_t* cr, double, double) { paintEyesWide(cr, look); });
    add("eyes_blink", [](cairo_t* cr, double, double) { paintEyesArcs(cr, 7, 4); });
    add("eyes_happy", [](cairo_t* cr, double, double) { paintEyesArcs(cr, -14, 5); });
    add("eyes_sad", [&look](cairo_t* cr, double, double) { paintEyesSad(cr, look); });
    add("mouth_smile", [](cairo_t* cr, double, double) { paintMouthArc(cr, 10, 26); });
    add("mouth_sad", [](cairo_t* cr, double, double) { paintMouthArc(cr, 22, 8); });
    add("mouth_grin", [](cairo_t* cr, double, double) { paintMouthGrin(cr); });
    add("mouth_o", [](cairo_t* cr, double, double) { paintMouthO(cr); });
    add("mouth_tongue", [](cairo_t* cr, double, double) { paintMouthTongue(cr); });
    add("tear", paintTear);
    add("sparkle", paintSparkle);
    // Only the character's own feature is added, so the list differs in length: two feature parts
    // for horns and ears, one for the others.
    switch (look.feature) {
        case Feature::Horns:
            add("hornL", [&look](cairo_t* cr, double w, double) { paintHorn(cr, look, false, w); });
            add("hornR", [&look](cairo_t* cr, double w, double) { paintHorn(cr, look, true, w); });
            break;
        case Feature::Ears:
            add("earL", [&look](cairo_t* cr, double w, double h) { paintEar(cr, look, w, h); });
            add("earR", [&look](cairo_t* cr, double w, double h) { paintEar(cr, look, w, h); });
            break;
        case Feature::Antenna:
            add("antenna", [&look](cairo_t* cr, double w, double h) { paintAntenna(cr, look, w, h); });
            break;
        case Feature::Tuft:
            add("tuft", [&look](cairo_t* cr, double w, double h) { paintTuft(cr, look, w, h); });
            break;
        case Feature::Sign:
            add("sign", [&look](cairo_t* cr, double w, double h) { paintSign(cr, look, w, h); });
            break;
    }
    return parts;
}

}  // namespace skel
