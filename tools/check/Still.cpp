// tabula_scene_still: composes a still of a scene from a layout file, for looking at the pictures
// together at the sizes and places the scenes give them.
//   tabula_scene_still <assets folder> <layout file> <output png>
// The window is 1366 x 768, so the design area is shifted right by 171. Layout lines:
//   sky                                  the scenes' sky gradient
//   dim <alpha 0-255>                    a black veil, as under a dialog
//   S|U <frame name> <x> <y> [scale] [anchor y]   S: shifted design point, U: window point
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/check/Compose.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tabula_scene_still <assets folder> <layout file> <output png>\n");
        return 2;
    }
    const double width = 1366, height = 768, shift = (width - 1024) / 2;
    std::ifstream layout(argv[2]);
    if (!layout) {
        std::fprintf(stderr, "still: cannot read %s\n", argv[2]);
        return 1;
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    cairo_t* cr = cairo_create(out);
    bool ok = true;
    std::string line;
    while (std::getline(layout, line)) {
        std::istringstream in(line);
        std::string kind, name;
        if (!(in >> kind) || kind[0] == '#') continue;
        if (kind == "sky") {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
            cairo_pattern_add_color_stop_rgb(p, 0, 69 / 255.0, 193 / 255.0, 1);
            cairo_pattern_add_color_stop_rgb(p, 1, 1, 1, 1);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        } else if (kind == "dim") {
            double alpha = 0;
            in >> alpha;
            cairo_set_source_rgba(cr, 0, 0, 0, alpha / 255);
            cairo_paint(cr);
        } else {
            double x = 0, y = 0, scale = 1, ay = 0.5;
            in >> name >> x >> y;
            if (!(in >> scale)) scale = 1;
            if (!(in >> ay)) ay = 0.5;
            if (kind == "S") x += shift;
            ok = check::place(cr, std::string(argv[1]) + "/gfx/" + name, x, y, height, scale, 0.5, ay) && ok;
        }
    }
    cairo_destroy(cr);
    ok = cairo_surface_write_to_png(out, argv[3]) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(out);
    return ok ? 0 : 1;
}
