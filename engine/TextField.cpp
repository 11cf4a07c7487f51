/*
 * Edits a UTF-8 string while the field holds the keyboard and draws either that string or a
 * placeholder. Typing, erasing, attaching and detaching first ask the delegate, if there is one,
 * and then change the state. The attached_ flag mirrors who holds the keyboard, and quietDetach_
 * marks closings that must not reach the delegate through keyboardDetached. Changes to the shown
 * text, font or cursor end in relayout, which keeps the node's size equal to the measured text.
 */
#include "engine/TextField.h"

#include "engine/ColorMath.h"
#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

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
    relayout();
    return true;
}

void TextField::keyboardAttached() {
    attached_ = true;
    relayout();
}

void TextField::keyboardDetached() {
    // Another field took the keyboard: tell our delegate it closed for us.
    bool tell = attached_ && !quietDetach_;
    attached_ = false;
    // The answer is ignored because the keyboard has already gone. With attached_ cleared first, a
    // detachWithIME call from the delegate returns at once.
    if (tell && delegate_) delegate_->onDetach(*this);
    relayout();
}

// Handles the text before the first newline, then the newline itself, and drops what follows. With
// maxLength 5 and "abc" held, "defg\nxyz" offers "defg" to the delegate, has room for 2
// characters, gives "abcde" and then closes the keyboard.
void TextField::insertText(const std::string& utf8) {
    if (!attached_) return;
    size_t newline = utf8.find('\n');
    std::string typed = utf8.substr(0, newline);
    if (!typed.empty() && (!delegate_ || delegate_->onInsertText(*this, typed))) {
        if (def_.maxLength > 0) {
            size_t have = utf8Length(text_);
            // setString may have left more text than the limit allows; the test keeps the unsigned
            // subtraction from wrapping.
            size_t room = have < def_.maxLength ? def_.maxLength - have : 0;
            typed.resize(utf8PrefixBytes(typed, room));
        }
        text_ += typed;
        relayout();
    }
    // The return key ends editing unless the delegate refuses it.
    if (newline != std::string::npos && (!delegate_ || delegate_->onInsertText(*this, "\n"))) {
        detachWithIME();
    }
}

void TextField::deleteBackward() {
    if (!attached_ || text_.empty()) return;
    std::string rest = text_;
    utf8PopBack(rest);
    // The bytes removed from the end form one whole character: for "aé", 3 bytes long, rest is "a"
    // and deleted is the 2 bytes of "é".
    std::string deleted = text_.substr(rest.size());
    if (delegate_ && !delegate_->onDeleteBackward(*this, deleted)) return;
    text_ = rest;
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
