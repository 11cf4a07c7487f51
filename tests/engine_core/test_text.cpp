// Text that fits its box (shrunk to a floor, then cut with an ellipsis at whole letters), and the
// letter analysis a text backend builds on: clusters, bidi levels and the order of runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/TextScript.h"

namespace {

using eng::Size;

// Metrics a test can reason about: at size 20 a 'W' is 10 wide, the ellipsis 4, a mark 0 and
// any other letter 5; everything scales with the size.
class FakeMetrics final : public eng::FontBackend {
public:
    // Adds up widths at size 20 and scales them: eight W are 80 units, which at size 15 gives 60.
    // Simple numbers let the expected sizes below be worked out by hand.
    Size measure(const std::string&, float fontSize, const std::string& text) override {
        float units = 0;
        for (char32_t cp : eng::decodeUtf8(text))
            units += cp == 'W' ? 10 : cp == 0x2026 ? 4 : eng::extendsCluster(cp) ? 0 : 5;
        return {units * fontSize / 20, fontSize * 1.2f};
    }
};

class LabelFit : public ::testing::Test {
protected:
    void SetUp() override { eng::setFontBackend(&metrics_); }
    // The engine holds a plain pointer to metrics_, so it has to be cleared before the fixture and
    // its member are destroyed.
    void TearDown() override { eng::setFontBackend(nullptr); }
    FakeMetrics metrics_;
};

TEST_F(LabelFit, ShrinksToTheBoxThenEndsInAnEllipsisAtWholeLetters) {
    const std::string accentE = "e\xCC\x81";  // e and a combining acute: one letter
    struct Case {
        const char* name;
        std::string text;
        // A width of 0 means no limit. The floor is a share of the font size: 0.5 of 20 allows
        // shrinking down to 10.
        float boxWidth, minScale;
        std::string shown;
        float size;  // drawn at
    } cases[] = {
        {"fits as it is", "Ana", 100, 0.5f, "Ana", 20},
        {"no box, no limit", "WWWWWWWWWWWW", 0, 0.5f, "WWWWWWWWWWWW", 20},
        {"eight wide letters shrink", "WWWWWWWW", 60, 0.5f, "WWWWWWWW", 15},
        {"shrinks down to the floor only", "WWWWWWWWWWWW", 50, 0.5f, "WWWWWWWWW\xE2\x80\xA6", 10},
        {"a higher floor cuts sooner", "WWWWWWWWWWWW", 50, 0.8f, "WWWWW\xE2\x80\xA6", 16},
        {"a mark stays on its letter", accentE + accentE + accentE + accentE, 6, 0.5f, accentE + "\xE2\x80\xA6", 10},
        {"no underscore before the ellipsis", "WWWW_123", 24, 0.5f, "WWWW\xE2\x80\xA6", 10},
    };
    // Twelve W in a box of 50 still need 60 at the floor of 10, so letters are cut: nine take 45
    // and the ellipsis 2, while ten would make 52. With the floor at 16 a W is 8 and the ellipsis
    // 3.2, so five fit with 43.2 and six would need 51.2. The accented letters are 2.5 each at
    // size 10: one and the ellipsis make 4.5 of 6, two would make 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LabelDef def{.text = c.text, .font = "f.ttf", .fontSize = 20, .dimensions = {c.boxWidth, 0}};
        def.minFontScale = c.minScale;
        eng::Label label(def);
        EXPECT_EQ(label.shownString(), c.shown);
        EXPECT_FLOAT_EQ(label.shownFontSize(), c.size);
        EXPECT_EQ(label.getString(), c.text) << "the text itself is kept whole";
        // Without a box there is no width to hold to. The half unit leaves room for rounding.
        if (c.boxWidth > 0) {
            EXPECT_LE(label.textRect().size.width, c.boxWidth + 0.5f);
        }
    }
}

TEST_F(LabelFit, NewTextIsFittedAgainAndCentredInTheBox) {
    eng::LabelDef def{.text = "Ana", .font = "f.ttf", .fontSize = 20, .dimensions = {60, 0}};
    eng::Label label(def);
    // 80 units into 60 gives size 15 and fills the box exactly, so the text starts at 0.
    label.setString("WWWWWWWW");
    EXPECT_FLOAT_EQ(label.shownFontSize(), 15);
    EXPECT_FLOAT_EQ(label.textRect().origin.x, 0);
    label.setString("Bo");
    EXPECT_EQ(label.shownString(), "Bo");
    // The fit starts again from the size in the definition, not from the 15 the last text was
    // shrunk to.
    EXPECT_FLOAT_EQ(label.shownFontSize(), 20);
    EXPECT_FLOAT_EQ(label.textRect().origin.x, 25);  // 10 wide in a box of 60
}

TEST_F(LabelFit, WrapsBetweenWordsAndGivesAWordTooLongALineOfItsOwn) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::string wrapped;
    } cases[] = {
        {"one line", "ab cd", 100, "ab cd"},
        {"between words", "aaaa bbbb cc dd", 45, "aaaa bbbb\ncc dd"},  // each letter 5 at size 20
        {"given breaks stay", "ab\ncd", 100, "ab\ncd"},
        {"a word too long stands alone", "a WWWWWWW b", 30, "a\nWWWWWWW\nb"},
    };
    // A line may fill the width exactly: nine characters with the space are 45. The break takes
    // the place of the space. Seven W are 70 in a width of 30, yet the word is not split.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::wrapText("f.ttf", 20, c.text, c.width), c.wrapped);
    }
}

TEST(TextScript, ClustersKeepMarksJoinedEmojiAndFlagsTogether) {
    struct Case {
        const char* name;
        std::string text;
        size_t clusters;
    } cases[] = {
        {"plain", "Ana", 3},
        {"combining accent", "Zoe\xCC\x88", 3},
        {"Devanagari vowel sign", "\xE0\xA4\x95\xE0\xA4\xBF", 1},           // ki
        {"Thai tone mark", "\xE0\xB8\x81\xE0\xB9\x88", 1},                  // ko with mai ek
        {"skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},               // thumbs up, medium
        {"family joined by ZWJ", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
        {"two flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
        {"malformed bytes count one each", "a\xC3\xE2\x82z\xC0\xAF", 7},
    };
    // Regional indicators join in pairs, so four of them make two flags. In the malformed case a
    // and z count one each and so do the five stray bytes, the cut-off pair E2 82 being two of
    // them. Asking for all clusters must give back the full byte length.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::clusterCount(c.text), c.clusters);
        EXPECT_EQ(eng::clusterPrefixBytes(c.text, c.clusters), c.text.size());
    }
    // Three letters of one byte and a mark of two make 5, and the x stays outside.
    EXPECT_EQ(eng::clusterPrefixBytes("Zoe\xCC\x88x", 3), 5u) << "the mark goes with its e";
    // Each bad byte gives one replacement character: two for C0 AF and three for ED A0 80.
    EXPECT_EQ(eng::decodeUtf8("\xC0\xAF\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}))
        << "overlong forms and surrogates are malformed";
}

TEST(TextScript, BidiLevelsAndTheOrderOfRuns) {
    const std::string alefBetGimel = "\xD7\x90\xD7\x91\xD7\x92";
    const std::string ali = "\xD8\xB9\xD9\x84\xD9\x8A";
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint8_t> levels;
    } cases[] = {
        {"left to right", "ab 1", {0, 0, 0, 0}},
        {"Hebrew", alefBetGimel, {1, 1, 1}},
        {"Hebrew inside Latin", "ab " + alefBetGimel + " c", {0, 0, 0, 1, 1, 1, 0, 0}},
        {"digits after Hebrew read left to right", alefBetGimel + " 12", {1, 1, 1, 1, 2, 2}},
        {"Latin inside Hebrew", alefBetGimel + " ab", {1, 1, 1, 1, 2, 2}},
        {"Arabic name with a number", ali + "_12", {1, 1, 1, 1, 2, 2}},
        {"leading neutrals take the paragraph's side", "(" + alefBetGimel + ")", {1, 1, 1, 1, 1}},
    };
    // Levels are per code point, not per byte, hence the decoding first. Even levels read left to
    // right and odd ones right to left. The first strong letter sets the paragraph: after Hebrew,
    // digits and Latin rise to 2, while the space before them stays at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::bidiLevels(eng::decodeUtf8(c.text)), c.levels);
    }
    struct Order {
        std::vector<uint8_t> levels;
        std::vector<size_t> order;
    } orders[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{0, 1, 1, 0}, {0, 2, 1, 3}},
        {{1, 2, 1}, {2, 1, 0}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},
    };
    // The result lists run indices from left to right. Stretches are reversed from the highest
    // level down to 1: for {1,2,2,1} the inner pair turns first, giving 0,2,1,3, and then the
    // whole row, giving 3,1,2,0.
    for (const Order& o : orders) EXPECT_EQ(eng::visualRunOrder(o.levels), o.order);
}

}  // namespace
