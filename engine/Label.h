#pragma once
// A line (or a few lines) of text in a TTF font. The content size is the measured text, or a
// fixed box in which the text is aligned. Text too big for its box is drawn smaller, down to a
// floor, and past the floor cut short with an ellipsis, so it never spills out of the box.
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
    Size dimensions;   // zero: fit the text; a zero side follows the text
    float minFontScale = 0.5f;  // in a box: the smallest fraction of fontSize text shrinks to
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
    /// What is drawn: the text, or its start and an ellipsis when it does not fit the box.
    const std::string& shownString() const { return shown_; }
    /// The size the text is drawn at: fontSize, or less when it was shrunk into the box.
    float shownFontSize() const { return shownSize_; }
    void setFont(const std::string& font, float size);
    const std::string& getFont() const { return def_.font; }
    float getFontSize() const { return def_.fontSize; }
    /// A fixed box; zero fits the content to the text.
    void setDimensions(Size box);
    Size getDimensions() const { return def_.dimensions; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    /// Colour of the glyphs, combined with the node's displayed colour and opacity.
    void setTextColor(Color4B c) { def_.textColor = c; }
    Color4B getTextColor() const { return def_.textColor; }
    /// Where the text itself sits in content space.
    Rect textRect() const;

    void draw(DrawList& out, const Transform& toWindow) const override;

private:
    void relayout();
    void fitIntoBox(Size box);
    LabelDef def_;
    std::string shown_;
    float shownSize_ = 0;
    Size measured_;  // of shown_ at shownSize_
};

/// Appends a Text command for `text` drawn in `box` (content space); used by labels and fields.
void appendText(DrawList& out, const Transform& toWindow, const Rect& box, const std::string& font,
                float fontSize, const std::string& text, Color4B color);

}  // namespace eng
