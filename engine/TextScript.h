#pragma once
// What a text backend needs to know about the letters of a line before it shapes them: code
// points, which ones belong to the letter before them, the script of each letter and the order
// in which right-to-left and left-to-right stretches are shown. Only the cases that names and
// short texts meet are covered; there is no full Unicode database here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);
void appendUtf8(std::string& out, char32_t cp);

enum class Script : uint8_t {
    Common,     // spaces, digits, punctuation, symbols, emoji: take the script around them
    Inherited,  // combining marks: take the script of their letter
    Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, Devanagari, Bengali, Thai, Lao, Georgian,
    Hangul, Hiragana, Katakana, Han, Other,
};

Script scriptOf(char32_t cp);
/// ISO 15924 tag as text shapers name scripts ("Latn", "Arab"; "Zyyy" for Common).
const char* scriptTag(Script s);

/// A code point drawn as part of the letter before it: combining marks, dependent vowel signs,
/// joiners, variation selectors, emoji skin tones and tags.
bool extendsCluster(char32_t cp);
/// Drawn as nothing (joiners, variation selectors, tags): never a missing glyph.
bool isDefaultIgnorable(char32_t cp);
/// Pictographs that want a colour emoji font before any text font.
bool isEmojiPicture(char32_t cp);

/// Start offsets of the clusters (a letter with everything that extends it; an emoji sequence
/// joined by U+200D; a pair of flag letters) in `cps`, ending with cps.size().
std::vector<size_t> clusterStarts(const std::u32string& cps);
/// Byte length of the longest prefix of `text` holding at most `clusters` clusters.
size_t clusterPrefixBytes(const std::string& text, size_t clusters);
size_t clusterCount(const std::string& text);

/// Embedding level of every code point of one line: even left-to-right, odd right-to-left.
/// The paragraph takes the direction of its first strong letter; digits after right-to-left
/// text and the neutrals between them follow the simplified rules of the Unicode bidi algorithm
/// (no explicit embeddings or isolates).
std::vector<uint8_t> bidiLevels(const std::u32string& cps);
/// The order in which runs of the given levels (in logical order) appear from left to right.
std::vector<size_t> visualRunOrder(const std::vector<uint8_t>& runLevels);

}  // namespace eng
