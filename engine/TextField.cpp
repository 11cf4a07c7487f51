#include "engine/TextField.h"

#include <utility>

#include "engine/ColorMath.h"
#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Render.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

constexpr float kSelectionAlpha = 0.3f;

Input* input() {
    Director* d = Director::instance();
    return d ? &d->getInput() : nullptr;
}

}  // namespace

std::unique_ptr<TextField> TextField::create(const TextFieldDef& def) {
    return std::make_unique<TextField>(def);
}

std::unique_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& font,
                                             float fontSize) {
    TextFieldDef def;
    def.placeholder = placeholder;
    def.font = font;
    def.fontSize = fontSize;
    return create(def);
}

TextField::TextField(const TextFieldDef& def) : def_(def) {
    setAnchorPoint({0.5f, 0.5f});
    relayout();
}

TextField::~TextField() {
    // The delegate may already be half destroyed (it often owns this field): do not ask it.
    if (attached_) {
        quietDetach_ = true;
        if (Input* in = input()) in->detachKeyboard(this);
    }
}

void TextField::setString(const std::string& text) {
    text_ = text;
    selected_ = false;
    if (!attached_) given_ = true;  // a delegate tidying typed text keeps it typed
    relayout();
}

size_t TextField::getCharCount() const { return utf8Length(text_); }

void TextField::setPlaceHolder(const std::string& text) {
    def_.placeholder = text;
    relayout();
}

void TextField::setFont(const std::string& font, float size) {
    def_.font = font;
    def_.fontSize = size;
    relayout();
}

void TextField::setCursorEnabled(bool on) {
    def_.cursorShown = on;
    relayout();
}

void TextField::setCursorChar(const std::string& c) {
    def_.cursorChar = c;
    relayout();
}

bool TextField::attachWithIME() {
    if (attached_) return true;
    Input* in = input();
    if (!in) return false;
    // The delegate is asked before the input layer is touched, so a refusal leaves the current
    // keyboard holder in place.
    if (delegate_ && !delegate_->onAttach(*this)) return false;
    in->attachKeyboard(this);
    // Reads the holder back from the input layer, so the result tells whether the field really got
    // the keyboard.
    attached_ = in->keyboardDelegate() == this;
    relayout();
    return attached_;
}

bool TextField::detachWithIME() {
    if (!attached_) return true;
    if (delegate_ && !delegate_->onDetach(*this)) return false;
    quietDetach_ = true;  // the delegate has already been told
    if (Input* in = input()) in->detachKeyboard(this);
    quietDetach_ = false;
    attached_ = false;
    selected_ = false;
    relayout();
    return true;
}

void TextField::keyboardAttached() {
    attached_ = true;
    selected_ = given_ && !text_.empty();
    relayout();
}

void TextField::keyboardDetached() {
    // Another field took the keyboard: tell our delegate it closed for us.
    bool tell = attached_ && !quietDetach_;
    attached_ = false;
    selected_ = false;
    if (tell && delegate_) delegate_->onDetach(*this);
    relayout();
}

void TextField::insertText(const std::string& utf8) {
    if (!attached_) return;
    size_t newline = utf8.find('\n');
    std::string typed = utf8.substr(0, newline);
    // Typing over the selection: the delegate judges the text as if the field were empty, and a
    // refused text leaves the old one selected.
    std::string replaced;
    if (selected_ && !typed.empty()) replaced = std::exchange(text_, {});
    if (!typed.empty() && (!delegate_ || delegate_->onInsertText(*this, typed))) {
        selected_ = given_ = false;
        if (def_.maxLength > 0) {
            size_t have = utf8Length(text_);
            size_t room = have < def_.maxLength ? def_.maxLength - have : 0;
            typed.resize(utf8PrefixBytes(typed, room));
        }
        text_ += typed;
        relayout();
    } else if (selected_) {
        text_ = std::move(replaced);
    }
    // The return key ends editing unless the delegate refuses it.
    if (newline != std::string::npos && (!delegate_ || delegate_->onInsertText(*this, "\n"))) {
        detachWithIME();
    }
}

void TextField::deleteBackward() {
    if (!attached_ || text_.empty()) return;
    std::string rest = text_;
    if (selected_) rest.clear();
    else utf8PopBack(rest);
    std::string deleted = text_.substr(rest.size());
    if (delegate_ && !delegate_->onDeleteBackward(*this, deleted)) return;
    text_ = rest;
    selected_ = given_ = false;
    relayout();
}

std::string TextField::displayedText() const {
    // An empty field shows the placeholder even while attached, so the cursor appears only after
    // some text.
    if (text_.empty()) return def_.placeholder;
    if (attached_ && def_.cursorShown) return text_ + def_.cursorChar;
    return text_;
}

void TextField::relayout() { setContentSize(measureText(def_.font, def_.fontSize, displayedText())); }

void TextField::draw(DrawList& out, const Transform& toWindow) const {
    if (delegate_ && delegate_->onDraw(*this)) return;
    Color4B c = text_.empty() ? def_.placeholderColor : def_.textColor;
    Size s = getContentSize();
    if (selected_) {
        // The selection: the text's own colour, faint, behind the text (not the cursor).
        const float w = measureText(def_.font, def_.fontSize, text_).width;
        const Color4B mark{c.r, c.g, c.b, uint8_t(c.a * kSelectionAlpha)};
        appendQuad(out, toWindow, Rect(0, 0, w, s.height), 0, {}, modulate(mark, getDisplayedColor(), getDisplayedOpacity()));
    }
    appendText(out, toWindow, Rect(0, 0, s.width, s.height), def_.font, def_.fontSize, displayedText(),
               modulate(c, getDisplayedColor(), getDisplayedOpacity()));
}

void TextField::onExit() {
    // Leaving the screen closes the keyboard without asking: the scene is going away.
    if (!attached_) return;
    quietDetach_ = true;
    if (Input* in = input()) in->detachKeyboard(this);
    quietDetach_ = false;
    attached_ = false;
    relayout();
}

}  // namespace eng
