#pragma once
// A Cairo image surface with its context, saved as PNG under a path that may hold folders.
#include <cairo.h>
#include <string>

namespace art {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Writes the picture to path, creating missing folders; false with a message on failure.
    bool save(const std::string& path) const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
};

/// Creates every missing folder above path; false when one cannot be made.
bool makeParentFolders(const std::string& path);

}  // namespace art
