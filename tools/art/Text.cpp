/*
 * Keeps one display font for the whole program and draws fitted text with it. Loading fills three
 * shared handles (library, face and cairo face), drawText uses the last of them, and unloading
 * releases them. The font must be loaded before text is drawn and stay loaded while a context may
 * still use it.
 */
#include "tools/art/Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace art {
namespace {

FT_Library gLibrary = nullptr;
FT_Face gFace = nullptr;
cairo_font_face_t* gCairoFace = nullptr;

}  // namespace

bool loadDisplayFont(const std::string& path) {
    if (FT_Init_FreeType(&gLibrary) != 0) {
        std::fprintf(stderr, "art: FreeType did not start\n");
        return false;
    }
    // On failure gLibrary stays set, and unloadDisplayFont releases it.
    if (FT_New_Face(gLibrary, path.c_str(), 0, &gFace) != 0) {
        std::fprintf(stderr, "art: cannot open font %s\n", path.c_str());
        return false;
    }
    gCairoFace = cairo_ft_font_face_create_for_ft_face(gFace, 0);
    return true;
}

// Releases in reverse order of creation, because the cairo face uses gFace without owning it and
// gFace belongs to gLibrary. The null checks let this run after a failed load or a second time.
void unloadDisplayFont() {
    if (gCairoFace) cairo_font_face_destroy(gCairoFace);
    if (gFace) FT_Done_Face(gFace);
    if (gLibrary) FT_Done_FreeType(gLibrary);
    gCairoFace = nullptr;
    gFace = nullptr;
    gLibrary = nullptr;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
              double maxHeight, const TextStyle& style) {
    // Without a loaded font the picture is left as it is, with no message.
    if (!gCairoFace) return;
    cairo_save(cr);
    cairo_set_font_face(cr, gCairoFace);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting the extents scale evenly with the font size, so a scale worked out at the
    // full size also fits at the smaller one.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double room = style.outlineWidth;
    // Text is shrunk, never enlarged: 384 wide in a box of 200 with an outline of 8 gives 192 /
    // 384 = 0.5. The lower bound of 1 avoids dividing by zero for empty text. The box must be
    // larger than outline plus shadow offset.
    double scale = std::min({1.0, (maxWidth - room) / std::max(1.0, ext.width),
                             (maxHeight - room - style.shadowDy) / std::max(1.0, ext.height)});
    cairo_set_font_size(cr, style.size * scale);
    cairo_text_extents(cr, text.c_str(), &ext);
    // Subtracting the bearings centres the visible ink instead of the pen position; half the
    // shadow offset lifts the text so that text and shadow are centred together.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - style.shadowDy / 2 - ext.height / 2 - ext.y_bearing;
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, x, y);
        cairo_text_path(c, text.c_str());
    };
    // The outline thins with the text but keeps at least half its width.
    double lw = style.outlineWidth * std::max(0.5, scale);
    if (style.shadowAlpha > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, style.shadowDy);
        stroke(cr, path, hex(0x000000, style.shadowAlpha), std::max(lw, 1.0));
        fill(cr, path, hex(0x000000, style.shadowAlpha));
        cairo_restore(cr);
    }
    if (lw > 0) stroke(cr, path, style.outline, lw);
    fillVertical(cr, path, style.top, style.bottom, y + ext.y_bearing, y + ext.y_bearing + ext.height);
    cairo_restore(cr);
}

}  // namespace art
