#pragma once
// The rules every name field of the game shares: at most 8 characters, none that would break a
// room message, and a toast when a longer text slipped in.
#include <string>

#include "engine/TextField.h"

namespace eng { class Node; }

namespace namefield {

inline constexpr size_t kMaxChars = 8;

/// A newline (done key) is always accepted; a text starting with a space, tab, ':', ';' or '#' is
/// refused, and so is anything once the field holds 8 characters.
bool acceptsInsert(const eng::TextField& field, const std::string& text);
/// When the keyboard closes: cuts the text to 8 characters with the toast "Max length 8
/// characters", and with `clean` replaces unsafe characters by '_'.
void finishEditing(eng::TextField& field, bool clean);

/// The delegate of a screen's name fields: the rules above (cleaning when the keyboard closes),
/// and, where the keyboard is drawn over the screen, the whole screen lifted to (0, 90) while it
/// is open so that the field stays above it. `screen` must outlive the delegate's fields. With `clean` false the text is only cut
/// to length (names that never travel in a room message).
class LiftingDelegate : public eng::TextFieldDelegate {
public:
    explicit LiftingDelegate(eng::Node& screen, bool clean = true) : screen_(screen), clean_(clean) {}
    bool onAttach(eng::TextField& field) override;
    bool onDetach(eng::TextField& field) override;
    bool onInsertText(eng::TextField& field, const std::string& text) override;
    bool onDeleteBackward(eng::TextField& field, const std::string& deleted) override;

private:
    eng::Node& screen_;
    bool clean_ = true;
};

}  // namespace namefield
