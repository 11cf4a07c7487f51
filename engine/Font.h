#pragma once
// Text measurement. The SDL backend measures with the real TTF font; without one the core
// estimates, so layouts and hit tests work headless.
#include <string>
#include "engine/Geometry.h"

namespace eng {

class FontBackend {
public:
    virtual ~FontBackend() = default;
    /// Size of one line of UTF-8 text in design units at the given font size; a missing font
    /// is logged once and measured with a fallback.
    virtual Size measure(const std::string& fontFile, float fontSize, const std::string& text) = 0;
};

void setFontBackend(FontBackend* backend);  // not owned; null restores the estimate
Size measureText(const std::string& fontFile, float fontSize, const std::string& text);
/// The text with line breaks put between words so that no line is wider than maxWidth, except
/// a word wider than that, which gets a line of its own (the caller decides how to fit it).
std::string wrapText(const std::string& fontFile, float fontSize, const std::string& text, float maxWidth);

}  // namespace eng
