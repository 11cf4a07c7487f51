/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Going to UTF-16, each step
 * decodes a code point and writes one unit or a surrogate pair; going back, pairs are joined first
 * and then written as one to four bytes. Bad input doesn't stop either direction: U+FFFD takes its
 * place and the scan moves on.
 */
#include "game/jni/jvm/Utf16.h"

namespace jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx, so the top two bits decide.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one code point at utf8[i] and advances i past it (by one byte on an error, so the
// next lead byte is not swallowed).
char32_t decodeOne(std::string_view utf8, size_t& i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) { ++i; return lead; }
    // min is the smallest value that needs this length and exposes overlong forms: C0 80 decodes
    // to 0, which is below 0x80, and gives U+FFFD.
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; min = 0x10000; }
    else { ++i; return kReplacement; }
    // The last byte needed is at i + extra. For a text ending in E2 82, extra is 2 and one byte is
    // missing, so each of the two bytes becomes its own U+FFFD.
    if (i + extra >= utf8.size()) { ++i; return kReplacement; }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(utf8[i + k]);
        if (!isContinuation(c)) { ++i; return kReplacement; }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The sequence is complete here, so a bad value is skipped whole and gives a single U+FFFD.
    i += extra + 1;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: no input yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = decodeOne(utf8, i);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 gives v = 0xF600, so the high half is 0xD800 + 0x3D = 0xD83D and the low
            // half 0xDC00 + 0x200 = 0xDE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char32_t u = utf16[i];
        // The length test comes before the read of the next unit, so a high surrogate at the very
        // end falls through to the replacement branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace jni
