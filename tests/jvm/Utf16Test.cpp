// UTF-8 <-> UTF-16 at the JNI boundary, including what modified UTF-8 would get wrong.
#include <gtest/gtest.h>

#include "game/jni/jvm/Utf16.h"

namespace {

// Runs tables of UTF-8 and UTF-16 pairs through jni::utf8ToUtf16 and jni::utf16ToUtf8. Well-formed
// text must convert exactly both ways; malformed input must turn into U+FFFD, with the readable
// characters around it kept.
struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, ConvertsBothWays) {
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Rodo", u"Rodo"},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"three-byte", "\xE4\xB8\xAD", u"\u4E2D"},
        {"emoji, a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(jni::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    // The number of replacements matters too: E4 B8 cut off at the end gives two U+FFFD, yet the
    // four bytes F4 90 80 80 give just one.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"truncated at the end", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
        {"lead byte followed by ascii", "\xC3" "A", u"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"modified UTF-8 NUL", "\xC0\x80", u"\uFFFD"},
        {"encoded surrogate (modified UTF-8 emoji half)", "\xED\xA0\xBD", u"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16);
    }
    // An unpaired surrogate, high or low, becomes EF BF BD, which is U+FFFD in UTF-8, and the x
    // after it survives.
    EXPECT_EQ(jni::utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
    EXPECT_EQ(jni::utf16ToUtf8(std::u16string{char16_t(0xDE00), u'x'}), "\xEF\xBF\xBDx");
}

}  // namespace
