// The rules every name field shares: what may be typed, and what is kept when the keyboard closes.
#include "tests/kit/KitFixture.h"
#include "engine/TextField.h"
#include "game/kit/NameField.h"

namespace kit_test {
namespace {

using NameFieldTest = KitTest;

// A field as it stands before an edit, with the held text put in directly by setString rather than
// typed.
std::unique_ptr<eng::TextField> field(const std::string& text) {
    auto f = eng::TextField::create("your_name", "fonts/House Holiday TTF Sans.ttf", 50);
    f->setString(text);
    return f;
}

// The table expects a limit of 8 characters: "h" after "abcdefg" makes 8 and goes in, "i" after
// "abcdefgh" does not. A newline passes even when the field is full. "c d" passes while " c" does
// not, so a blank is refused at the start of the typed text but not inside it.
TEST_F(NameFieldTest, WhatMayBeTyped) {
    struct Case {
        const char* held;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"", "a", true},          {"abcdefg", "h", true},     {"abcdefgh", "i", false},
        {"abcdefgh", "\n", true}, {"", " ", false},           {"ab", "\t", false},
        {"ab", ":", false},       {"ab", ";", false},         {"ab", "#", false},
        {"ab", " c", false},      {"ab", "c d", true},        {"ab", "", false},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "x", true},  // 7 characters, 14 bytes
    };
    for (const Case& c : cases) {
        auto f = field(c.held);
        EXPECT_EQ(namefield::acceptsInsert(*f, c.typed), c.accepted) << "\"" << c.typed << "\" after \"" << c.held << "\"";
    }
}

// With clean set, the blank and the # each become an underscore, so "a b#c" is kept as "a_b_c";
// without it the text stays as typed.
TEST_F(NameFieldTest, KeyboardClosingCutsAndCleans) {
    struct Case {
        const char* text;
        bool clean;
        const char* kept;
    } cases[] = {
        {"abcdefghij", true, "abcdefgh"},
        {"a b#c", true, "a_b_c"},
        {"a b#c", false, "a b#c"},
        {"Budi", true, "Budi"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true,
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},  // cut at 8 characters, not bytes
    };
    for (const Case& c : cases) {
        auto f = field(c.text);
        namefield::finishEditing(*f, c.clean);
        EXPECT_EQ(f->getString(), c.kept) << "\"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace kit_test
