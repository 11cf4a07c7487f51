/*
 * Filters typed text as it arrives and repairs the whole text when the keyboard closes, since the
 * first check is only partial.
 */
#include "game/kit/NameField.h"

#include "game/CustomVar.h"
#include "game/GlobalVar.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/TextField.h"
#include "engine/Utf8.h"

namespace namefield {

// Looks at the first byte and the present count only: with 7 characters held, "abc" is accepted
// and makes 10, which finishEditing cuts to 8.
bool acceptsInsert(const eng::TextField& field, const std::string& text) {
    if (text == "\n") return true;
    if (text.empty()) return false;
    const char c = text[0];
    if (c == ' ' || c == '\t' || c == ':' || c == ';' || c == '#') return false;
    return field.getCharCount() < kMaxChars;
}

void finishEditing(eng::TextField& field, bool clean) {
    std::string text = field.getString();
    if (eng::utf8Length(text) > kMaxChars) {
        // The limit counts characters but resize takes bytes, so the prefix length is converted
        // first.
        text.resize(eng::utf8PrefixBytes(text, kMaxChars));
        GlobalVar::jniDisplayToast("Max length 8 characters", 0);
    }
    field.setString(clean ? CustomVar::cleanString(text) : text);
}

namespace {
// A keyboard drawn over the lower part of the screen would hide the field; a desktop has none.
bool keyboardCoversScreen() {
    eng::Director* d = eng::Director::instance();
    return d && d->getInput().hasOnScreenKeyboard();
}
}  // namespace

bool LiftingDelegate::onAttach(eng::TextField&) {
    if (keyboardCoversScreen()) screen_.setPosition(0, 90);
    return true;
}

bool LiftingDelegate::onDetach(eng::TextField& field) {
    finishEditing(field, clean_);
    // Runs even if nothing was lifted, so the screen's resting position must be (0, 0).
    screen_.setPosition(0, 0);
    return true;
}

bool LiftingDelegate::onInsertText(eng::TextField& field, const std::string& text) { return acceptsInsert(field, text); }

bool LiftingDelegate::onDeleteBackward(eng::TextField&, const std::string&) { return true; }

}  // namespace namefield
