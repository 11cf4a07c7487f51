#pragma once
// A board as one line of text, so that a device can hand its whole board to another: the seat
// types, the current seat, the die and every pawn. Only characters that a room message carries
// unchanged (digits, '-', ',' and '/').
#include <optional>
#include <string>

#include "game/rules/Match.h"

namespace rules {

/// "TTTT/c/s/p,p,...": four seat types, the current seat, the die, then the sixteen pawns seat by
/// seat; a pawn on its home column is written 100 + its cell. The move state (bonus, game over) is
/// not written: the text describes a board between two moves.
std::string boardText(const Match& m);

/// The longest text parseBoardText reads.
inline constexpr size_t kMaxBoardTextBytes = 128;

/// The board of a boardText, or nothing when the text is malformed, out of range, or not a
/// position that play can reach between two moves (matchError).
std::optional<Match> parseBoardText(const std::string& text);

}  // namespace rules
