// Draws the shipped skeletons, posed by the engine's own evaluation, side by side into one PNG:
// a row per character, two moments of every animation, each with its bounding box outlined.
// Usage: tabula_skeleton_sheet <asset folder> <output.png> [animation, drawn larger]
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"

namespace {

// Cell size in pixels and skeleton-to-pixel scale; one animation alone is drawn twice as large.
int kCell = 190;
double kScale = 0.8;
constexpr int kLabel = 22;

struct Moment {
    const char* animation;
    double fraction;  // of the animation's duration
};
const Moment kMoments[] = {{"Idle", 0.5},  {"Idle", 0.75},  {"Senang", 0.15}, {"Senang", 0.36},
                           {"Sedih", 0.2}, {"Sedih", 0.4},  {"Klik", 0.1},    {"Klik", 0.6},
                           {"Auto", 0.25}, {"Auto", 0.55}};
const char* const kNames[] = {"Rodo", "Rira", "Vuva", "Ruzi", "Ads"};

// Paints one region tinted by the slot colour, through a transform from its y-up rectangle.
void paintQuad(cairo_t* cr, cairo_surface_t* atlas, const eng::SkeletonData& data,
               const eng::PoseQuad& q, const cairo_matrix_t& toCell) {
    const eng::AtlasRegion& r = data.atlas.regions[static_cast<size_t>(q.region)];
    const eng::Transform& t = q.toSkeleton;
    cairo_save(cr);
    cairo_set_matrix(cr, &toCell);
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &m);
    cairo_translate(cr, q.local.minX(), q.local.maxY());
    cairo_scale(cr, q.local.size.width / r.width, -q.local.size.height / r.height);
    cairo_rectangle(cr, 0, 0, r.width, r.height);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_set_source_surface(cr, atlas, -r.x, -r.y);
    cairo_paint(cr);
    if (q.color.r < 1 || q.color.g < 1 || q.color.b < 1) {
        // Multiply by the slot colour where the region has pixels; the mask keeps the alpha.
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(cr, q.color.r, q.color.g, q.color.b);
        cairo_mask_surface(cr, atlas, -r.x, -r.y);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, q.color.a);
    cairo_restore(cr);
}

void drawCell(cairo_t* cr, cairo_surface_t* atlas, const eng::SkeletonData& data, const Moment& m,
              double cellX, double cellY) {
    eng::SkeletonPose pose = eng::setupPose(data);
    const int index = data.findAnimation(m.animation);
    if (index < 0) return;
    const eng::AnimationData& anim = data.animations[static_cast<size_t>(index)];
    eng::applyAnimation(data, anim, static_cast<float>(anim.duration * m.fraction), pose);
    // Skeleton space (y up, origin mid-cell) to the cell's pixels.
    cairo_matrix_t toCell;
    cairo_matrix_init(&toCell, kScale, 0, 0, -kScale, cellX + kCell / 2.0, cellY + kLabel + kCell / 2.0);
    for (const eng::PoseQuad& q : eng::poseQuads(data, pose)) paintQuad(cr, atlas, data, q, toCell);
    const eng::Rect box = eng::poseBounds(data, pose);
    cairo_save(cr);
    cairo_set_matrix(cr, &toCell);
    cairo_rectangle(cr, box.minX(), box.minY(), box.size.width, box.size.height);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.2, 0.5, 1, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    char label[64];
    std::snprintf(label, sizeof label, "%s %.2fs", m.animation, anim.duration * m.fraction);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_move_to(cr, cellX + 6, cellY + 16);
    cairo_show_text(cr, label);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <asset folder> <output.png> [animation]\n", argv[0]);
        return 2;
    }
    eng::setResourceRoot(argv[1]);
    std::vector<Moment> moments(std::begin(kMoments), std::end(kMoments));
    if (argc == 4) {
        std::erase_if(moments, [&](const Moment& m) { return std::string(m.animation) != argv[3]; });
        kCell *= 2;
        kScale *= 2;
    }
    const int columns = static_cast<int>(moments.size());
    const int rows = static_cast<int>(std::size(kNames));
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.95, 0.88);
    cairo_paint(cr);
    cairo_set_font_size(cr, 13);
    int failures = 0;
    for (int row = 0; row < rows; ++row) {
        const std::string name = std::string("spine/") + kNames[row];
        auto data = eng::loadSkeletonData(name + ".json", name + ".atlas", 1);
        if (!data) {
            ++failures;
            continue;
        }
        cairo_surface_t* atlas =
            cairo_image_surface_create_from_png(eng::fullPath(data->atlas.texture).c_str());
        for (int col = 0; col < columns; ++col)
            drawCell(cr, atlas, *data, moments[static_cast<size_t>(col)], col * kCell, row * (kCell + kLabel));
        cairo_surface_destroy(atlas);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return failures == 0 && written ? 0 : 1;
}
