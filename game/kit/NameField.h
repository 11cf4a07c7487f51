#pragma once
// The rules every name field of the game shares: at most 8 characters, none that would break a
// room message, and a toast when a longer text slipped in.
#include <string>

namespace eng { class TextField; }

namespace namefield {

inline constexpr size_t kMaxChars = 8;

/// A newline (done key) is always accepted; a text starting with a space, tab, ':', ';' or '#' is
/// refused, and so is anything once the field holds 8 characters.
bool acceptsInsert(const eng::TextField& field, const std::string& text);
/// When the keyboard closes: cuts the text to 8 characters with the toast "Max length 8
/// characters", and with `clean` replaces unsafe characters by '_'.
void finishEditing(eng::TextField& field, bool clean);

}  // namespace namefield
