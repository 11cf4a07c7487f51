#pragma once
// A line (or a few lines) of text in a TTF font. The content size is the measured text, or a
// fixed box in which the text is aligned.
#include <memory>
#include <string>
#include "engine/DrawList.h"
#include "engine/Node.h"

namespace eng {

enum class TextHAlignment : uint8_t { Left, Center, Right };
enum class TextVAlignment : uint8_t { Top, Center, Bottom };

struct LabelDef {
    std::string text;
    std::string font;  // "fonts/...ttf"
    float fontSize = 24;
    Size dimensions;   // zero: fit the text
    TextHAlignment hAlign = TextHAlignment::Center;
    TextVAlignment vAlign = TextVAlignment::Center;
    Color4B textColor{255, 255, 255, 255};
};

class Label : public Node {
public:
    static std::unique_ptr<Label> create(const LabelDef& def);
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& font,
                                                float fontSize, Size dimensions = {},
                                                TextHAlignment h = TextHAlignment::Center,
                                                TextVAlignment v = TextVAlignment::Center);
    explicit Label(const LabelDef& def);

    void setString(const std::string& text);
    const std::string& getString() const { return def_.text; }
    void setFont(const std::string& font, float size);
    const std::string& getFont() const { return def_.font; }
    float getFontSize() const { return def_.fontSize; }
    /// A fixed box; zero fits the content to the text.
    void setDimensions(Size box);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    /// Colour of the glyphs, combined with the node's displayed colour and opacity.
    void setTextColor(Color4B c) { def_.textColor = c; }
    Color4B getTextColor() const { return def_.textColor; }
    /// Where the text itself sits in content space.
    Rect textRect() const;

    void draw(DrawList& out, const Transform& toWindow) const override;

private:
    void relayout();
    LabelDef def_;
    Size measured_;
};

/// Appends a Text command for `text` drawn in `box` (content space); used by labels and fields.
void appendText(DrawList& out, const Transform& toWindow, const Rect& box, const std::string& font,
                float fontSize, const std::string& text, Color4B color);

}  // namespace eng
