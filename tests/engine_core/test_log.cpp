// The log writes one line per call, whatever the text it quotes: control characters are escaped.
#include <gtest/gtest.h>

#include "tests/platform/LogCapture.h"

TEST(Log, ControlCharactersInALineAreEscaped) {
    const struct {
        const char* name;
        std::string text;
        std::string logged;
    } cases[] = {
        {"plain text", "Ann | 10#1#Ann;", "Ann | 10#1#Ann;"},
        {"newline", "Ann\nDC: 3", "Ann\\nDC: 3"},
        {"carriage return", "Ann\rDC: 3", "Ann\\rDC: 3"},
        {"tab", "a\tb", "a\\tb"},
        {"terminal escape", "\x1b[2Jgone", "\\x1b[2Jgone"},
        {"delete", "a\x7f", "a\\x7f"},
        {"next line as UTF-8", "a\xc2\x85" "b", "a\\u0085b"},
        {"other UTF-8 stays", "Zo\xc3\xab \xe2\x9c\x93", "Zo\xc3\xab \xe2\x9c\x93"},
        {"a lone lead byte at the end", "a\xc2", "a\xc2"},
    };
    for (const auto& c : cases) {
        testutil::LogCapture log;
        eng::log("RECEIVE: %s", c.text.c_str());
        EXPECT_EQ(log.lines(), std::vector<std::string>{"RECEIVE: " + c.logged}) << c.name;
    }
}
