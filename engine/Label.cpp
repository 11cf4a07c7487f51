#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/ColorMath.h"
#include "engine/Font.h"
#include "engine/TextScript.h"

namespace eng {

std::unique_ptr<Label> Label::create(const LabelDef& def) { return std::make_unique<Label>(def); }

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& font,
                                            float fontSize, Size dimensions, TextHAlignment h,
                                            TextVAlignment v) {
    LabelDef def;
    def.text = text;
    def.font = font;
    def.fontSize = fontSize;
    def.dimensions = dimensions;
    def.hAlign = h;
    def.vAlign = v;
    return create(def);
}

Label::Label(const LabelDef& def) : def_(def) {
    setAnchorPoint({0.5f, 0.5f});
    relayout();
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no measurement, so callers may do it every frame.
    if (text == def_.text) return;
    def_.text = text;
    relayout();
}

void Label::setFont(const std::string& font, float size) {
    def_.font = font;
    def_.fontSize = size;
    relayout();
}

void Label::setDimensions(Size box) {
    def_.dimensions = box;
    relayout();
}

// No relayout is needed: alignment changes neither the measured size nor the content size, and
// textRect() reads it afresh on each call.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    def_.hAlign = h;
    def_.vAlign = v;
}

void Label::relayout() {
    shown_ = def_.text;
    shownSize_ = def_.fontSize;
    measured_ = measureText(def_.font, def_.fontSize, def_.text);
    bool boxed = def_.dimensions.width > 0 || def_.dimensions.height > 0;
    if (!boxed) {
        setContentSize(measured_);
        return;
    }
    // A zero side of the box follows the text.
    const Size box{def_.dimensions.width > 0 ? def_.dimensions.width : measured_.width,
                   def_.dimensions.height > 0 ? def_.dimensions.height : measured_.height};
    setContentSize(box);
    fitIntoBox(box);
}

namespace {

// Half a unit of slack: measured sizes are whole pixels scaled to design units. Only the width
// counts: a line shrinks to the box's width, while its height may overhang as it always did.
bool fits(Size text, Size box) { return text.width <= box.width + 0.5f; }

}  // namespace

void Label::fitIntoBox(Size box) {
    if (fits(measured_, box) || def_.text.empty()) return;
    const float floor = def_.fontSize * std::clamp(def_.minFontScale, 0.0f, 1.0f);
    // Real fonts do not scale exactly with the size (hinting, whole pixels): shrink again by
    // what is still missing, a few times at most.
    float size = def_.fontSize;
    Size m = measured_;
    for (int i = 0; i < 4 && !fits(m, box) && size > floor; ++i) {
        size = std::max(floor, size * box.width / m.width * (i == 0 ? 1.0f : 0.98f));
        m = measureText(def_.font, size, def_.text);
    }
    shownSize_ = size;
    measured_ = m;
    if (fits(m, box)) return;
    // At the floor and still too wide: keep as many whole letters as fit before an ellipsis.
    static const std::string kEllipsis = "\xE2\x80\xA6";  // U+2026
    auto withEllipsis = [this](size_t clusters) {
        std::string s = def_.text.substr(0, clusterPrefixBytes(def_.text, clusters));
        while (!s.empty() && (s.back() == ' ' || s.back() == '_')) s.pop_back();
        return s + kEllipsis;
    };
    size_t lo = 0, hi = clusterCount(def_.text);  // lo always fits (or is the last resort)
    while (lo + 1 < hi) {
        const size_t mid = (lo + hi) / 2;
        if (fits(measureText(def_.font, size, withEllipsis(mid)), box)) lo = mid;
        else hi = mid;
    }
    shown_ = withEllipsis(lo);
    measured_ = measureText(def_.font, size, shown_);
}

Rect Label::textRect() const {
    Size box = getContentSize();
    float x = 0, y = 0;
    // Centring 120 units of text in a box 200 wide gives x = 40. Text larger than the box is not
    // clipped or shrunk here: centred, it gets a negative offset and sticks out equally on both
    // sides.
    switch (def_.hAlign) {
        case TextHAlignment::Left: x = 0; break;
        case TextHAlignment::Center: x = (box.width - measured_.width) * 0.5f; break;
        case TextHAlignment::Right: x = box.width - measured_.width; break;
    }
    switch (def_.vAlign) {
        // Content space has y up, so the top is reached by adding the spare height, while Bottom
        // stays at 0.
        case TextVAlignment::Top: y = box.height - measured_.height; break;
        case TextVAlignment::Center: y = (box.height - measured_.height) * 0.5f; break;
        case TextVAlignment::Bottom: y = 0; break;
    }
    return Rect(x, y, measured_.width, measured_.height);
}

void Label::draw(DrawList& out, const Transform& toWindow) const {
    appendText(out, toWindow, textRect(), def_.font, shownSize_, shown_,
               modulate(def_.textColor, getDisplayedColor(), getDisplayedOpacity()));
}

void appendText(DrawList& out, const Transform& toWindow, const Rect& box, const std::string& font,
                float fontSize, const std::string& text, Color4B color) {
    if (text.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    // Corner order is bottom-left, bottom-right, top-right, top-left, the same as for frame quads.
    const Vec2 corners[4] = {{box.minX(), box.minY()}, {box.maxX(), box.minY()},
                             {box.maxX(), box.maxY()}, {box.minX(), box.maxY()}};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = toWindow.apply(corners[i]);
        // The texture coordinates stay 0, as this command carries its font and text instead of a
        // picture.
        cmd.v[i] = DrawVertex{w.x, w.y, 0, 0, color};
    }
    cmd.font = font;
    cmd.fontSize = fontSize;
    cmd.text = text;
    // Scale is the length of each mapped axis; rotation is the x axis's turn on screen (y down).
    cmd.scaleX = std::hypot(toWindow.a, toWindow.b);
    // A length is never negative, so an axis flipped by the transform still gives a positive
    // scale.
    cmd.scaleY = std::hypot(toWindow.c, toWindow.d);
    // Only the mapped x axis counts: a = 0 and b = 1 give 90 degrees, whatever c and d hold.
    cmd.rotation = std::atan2(toWindow.b, toWindow.a) * 180.0f / 3.14159265358979f;
    out.commands.push_back(std::move(cmd));
}

}  // namespace eng
