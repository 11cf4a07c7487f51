/*
 * Writes a match as one line and reads such a line back with the fields in the same order. Reading
 * narrows step by step, from the length and the number of pieces to each number and last the rules
 * of play through matchError, so a caller gets a whole board or nothing. A board read back has
 * bonusTurn and gameOver false, their defaults.
 */
#include "game/rules/MatchText.h"

#include <cctype>
#include <vector>

namespace rules {

namespace {

// Track values stay below 100, so one number carries both the position and the flag: 30 is track
// value 30, 103 is home cell 3.
constexpr int kHomeBase = 100;  // home-column cells are written from here

// Splits at sep; every piece must be non-empty.
std::vector<std::string> split(const std::string& text, char sep) {
    // Starting with one empty piece means two separators in a row give an empty piece, which
    // number refuses.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == sep) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

// A short decimal integer with an optional '-', or nothing.
std::optional<int> number(const std::string& s) {
    // Four characters hold at most 9999, so v cannot overflow.
    if (s.empty() || s.size() > 4) return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    int v = 0;
    for (; i < s.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char can hold.
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return s[0] == '-' ? -v : v;
}

}  // namespace

std::string boardText(const Match& m) {
    std::string out;
    for (int t : m.seatTypes) out += std::to_string(t);
    out += '/' + std::to_string(m.currentPlayer) + '/' + std::to_string(m.step) + '/';
    bool first = true;
    for (const SeatPawns& seat : m.players) {
        for (const Pawn& p : seat) {
            if (!first) out += ',';
            first = false;
            out += std::to_string(p.onFinish ? kHomeBase + p.pos : p.pos);
        }
    }
    return out;
}

std::optional<Match> parseBoardText(const std::string& text) {
    if (text.size() > kMaxBoardTextBytes) return std::nullopt;
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != 4 || parts[0].size() != board::kSeats) return std::nullopt;
    Match m;
    for (int s = 0; s < board::kSeats; ++s) {
        const char c = parts[0][static_cast<size_t>(s)];
        if (c < '0' || c > '2') return std::nullopt;
        m.seatTypes[static_cast<size_t>(s)] = c - '0';
    }
    const auto current = number(parts[1]), step = number(parts[2]);
    if (!current || !step) return std::nullopt;
    m.currentPlayer = *current;
    m.step = *step;
    const std::vector<std::string> pawns = split(parts[3], ',');
    // The exact count keeps both indexes below in range: entry 6 is seat 1, pawn 2.
    if (pawns.size() != static_cast<size_t>(board::kSeats * board::kPawns)) return std::nullopt;
    for (size_t i = 0; i < pawns.size(); ++i) {
        const auto v = number(pawns[i]);
        if (!v) return std::nullopt;
        Pawn& p = m.players[i / board::kPawns][i % board::kPawns];
        p.onFinish = *v >= kHomeBase;
        p.pos = p.onFinish ? *v - kHomeBase : *v;
        // Finished is derived, not written: 107 gives cell 7 and so a finished pawn.
        p.finished = p.onFinish && p.pos == board::kHomeCells;
    }
    // Up to here the seat, die and positions are merely numbers from -999 to 9999.
    if (matchError(m)) return std::nullopt;
    return m;
}

}  // namespace rules
