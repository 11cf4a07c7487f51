#pragma once
// A one-line text input: shows a placeholder while empty, takes typed text while it holds the
// keyboard, and lets a delegate accept or refuse every change. A field opened on a text it was
// given (not one typed into it) selects it all, so the first key typed replaces it and Backspace
// clears it.
#include <memory>
#include <string>
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace eng {

class TextField;

/// The questions a text field asks its owner. Every answer defaults to yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    /// The keyboard is about to open for the field; false keeps it closed.
    virtual bool onAttach(TextField& field) { (void)field; return true; }
    /// The keyboard is about to close; false keeps it open. The field may be edited here.
    virtual bool onDetach(TextField& field) { (void)field; return true; }
    /// `text` is about to be typed (a lone "\n" for the return key); false refuses it.
    virtual bool onInsertText(TextField& field, const std::string& text) { (void)field; (void)text; return true; }
    /// The last character, `deleted`, is about to be erased; false keeps it.
    virtual bool onDeleteBackward(TextField& field, const std::string& deleted) { (void)field; (void)deleted; return true; }
    /// True when the delegate drew the field itself; false lets the field draw as usual.
    virtual bool onDraw(const TextField& field) { (void)field; return false; }
};

struct TextFieldDef {
    std::string placeholder;
    std::string font;
    float fontSize = 24;
    Color4B textColor{255, 255, 255, 255};
    Color4B placeholderColor{127, 127, 127, 255};
    bool cursorShown = false;
    std::string cursorChar = "|";
    size_t maxLength = 0;  // in characters; 0: no limit
};

class TextField : public Node, public KeyboardDelegate {
public:
    static std::unique_ptr<TextField> create(const TextFieldDef& def);
    static std::unique_ptr<TextField> create(const std::string& placeholder, const std::string& font,
                                             float fontSize);
    explicit TextField(const TextFieldDef& def);
    ~TextField() override;

    /// Replaces the text as is (no delegate questions, no length limit). Given while the keyboard
    /// is closed, it is selected when the keyboard next opens.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getCharCount() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return def_.placeholder; }
    void setPlaceHolderColor(Color4B c) { def_.placeholderColor = c; }
    Color4B getPlaceHolderColor() const { return def_.placeholderColor; }
    void setTextColor(Color4B c) { def_.textColor = c; }
    Color4B getTextColor() const { return def_.textColor; }
    void setFont(const std::string& font, float size);
    void setCursorEnabled(bool on);
    void setCursorChar(const std::string& c);
    /// Typed text beyond this many characters is cut off (0: no limit).
    void setMaxLength(size_t chars) { def_.maxLength = chars; }
    size_t getMaxLength() const { return def_.maxLength; }
    void setDelegate(TextFieldDelegate* d) { delegate_ = d; }  // not owned

    /// Opens the keyboard for this field (the delegate may refuse); true when it is attached.
    bool attachWithIME();
    /// Closes it (the delegate may refuse); true when it is no longer attached.
    bool detachWithIME();
    bool isAttached() const { return attached_; }
    /// True from opening the keyboard on a given text until the next key or text change.
    bool isTextSelected() const { return selected_; }

    // KeyboardDelegate: what the input layer delivers while the field holds the keyboard.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void keyboardAttached() override;
    void keyboardDetached() override;

    /// What is drawn now: the text (with the cursor while attached) or the placeholder.
    std::string displayedText() const;
    void draw(DrawList& out, const Transform& toWindow) const override;
    void onExit() override;

private:
    void relayout();
    TextFieldDef def_;
    std::string text_;
    TextFieldDelegate* delegate_ = nullptr;
    bool attached_ = false;
    bool quietDetach_ = false;
    bool selected_ = false;
    bool given_ = false;  // the text was set, not typed
};

}  // namespace eng
