/*
 * Measures text and breaks it into lines, using the installed backend or, when none is set, an
 * estimate from the character count. Both public functions measure through the same one-line
 * helper, so wrapping and measuring agree on widths. The backend is shared by all callers, and
 * replacing it does not change sizes already returned.
 */
#include "engine/Font.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace eng {
namespace {

// Rough proportions of a typical display face; close enough for layout and hit tests headless.
constexpr float kCharWidth = 0.55f;
constexpr float kLineHeight = 1.2f;

FontBackend*& backendSlot() {
    static FontBackend* backend = nullptr;
    return backend;
}

Size measureLine(const std::string& font, float size, const std::string& line) {
    if (FontBackend* b = backendSlot()) return b->measure(font, size, line);
    return {kCharWidth * size * float(utf8Length(line)), kLineHeight * size};
}

}  // namespace

void setFontBackend(FontBackend* backend) { backendSlot() = backend; }

// With no backend, "ab\nabc" at size 20 has widths 22 and 33 and two heights of 24, so the result
// is 33 by 48. Empty text still counts as one line.
Size measureText(const std::string& fontFile, float fontSize, const std::string& text) {
    // Backends measure single lines; lines stack at the height each one reports.
    Size total;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        Size line = measureLine(fontFile, fontSize,
                                text.substr(start, end == std::string::npos ? end : end - start));
        total.width = std::max(total.width, line.width);
        total.height += line.height;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return total;
}

std::string wrapText(const std::string& fontFile, float fontSize, const std::string& text, float maxWidth) {
    // Each candidate line is measured whole. With no backend, "one two six" at size 20 in 80 units
    // breaks after "two", as 77 fits and 121 does not.
    auto fits = [&](const std::string& line) { return measureLine(fontFile, fontSize, line).width <= maxWidth; };
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    // Words of each given line, in order.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate) || (line.empty() && word.empty())) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) flush();
            line = std::move(word);
        }
        if (end < text.size() && text[end] == '\n') flush();
        start = end + 1;
    }
    // The last line has no break after it to flush it.
    flush();
    return out;
}

}  // namespace eng
