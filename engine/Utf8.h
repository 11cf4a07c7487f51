#pragma once
// Character counting on UTF-8 strings: what text fields and text measurement count as one letter.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Number of code points (continuation bytes are not counted).
inline size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += isUtf8Continuation(c) ? 0 : 1;
    return n;
}

/// Byte length of the first `count` code points (the whole string when it is shorter).
inline size_t utf8PrefixBytes(const std::string& s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isUtf8Continuation(static_cast<unsigned char>(s[i]))) continue;
        if (seen == count) return i;
        ++seen;
    }
    return s.size();
}

/// Byte length of the longest prefix of at most `maxBytes` bytes that ends between code points.
inline size_t utf8PrefixWithin(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s.size();
    size_t n = maxBytes;
    while (n > 0 && isUtf8Continuation(static_cast<unsigned char>(s[n]))) --n;
    return n;
}

/// Removes the last code point; false when the string was empty.
inline bool utf8PopBack(std::string& s) {
    if (s.empty()) return false;
    size_t i = s.size() - 1;
    while (i > 0 && isUtf8Continuation(static_cast<unsigned char>(s[i]))) --i;
    s.erase(i);
    return true;
}

}  // namespace eng
