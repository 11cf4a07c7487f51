#pragma once
// Packs painted parts into one picture and writes it with its text atlas.
#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace skel {

/// A picture of `width` x `height` skeleton units; paint draws it with the origin at its
/// top-left corner, y down, in those units.
struct Part {
    std::string name;
    double width = 0, height = 0;
    std::function<void(cairo_t*)> paint;
};

/// Lays the parts out as tightly as they go at `density` pixels per unit, paints them and writes the PNG
/// and the atlas (whose first line names the PNG by its file name). False with a message.
bool writeAtlas(const std::vector<Part>& parts, double density, const std::string& pngPath,
                const std::string& atlasPath, std::string& error);

}  // namespace skel
