// Names in every script a player may type, drawn through a label by the SDL text renderer with
// the game's fonts: no letter falls back to the missing-glyph box, emoji keep their colours, and
// the large fallback fonts stay closed until a letter needs them.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/sdl/SdlBackends.h"

namespace {

// One sample name. The script label serves the failure trace and the "Latin" prefix test, while
// text holds the UTF-8 bytes that are measured and drawn.
struct Name {
    const char* script;
    const char* text;
    // Rows that leave this out are held to zero coloured pixels, so a new row with emoji must set
    // it.
    bool emoji = false;
};
// Order matters: the tests below pick rows 0 (Latin), 3 (Cyrillic), 8 (Chinese) and 11 (emoji) by
// index, so add new rows at the end.
const Name kNames[] = {
    {"Latin with diacritics", "Zo\xC3\xAB \xC5\x81ukasz \xC3\x91"},             // Zoë Łukasz Ñ
    {"Latin, decomposed accent", "Jose\xCC\x81"},                                // José, e + U+0301
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7"},                        // Ελένη
    {"Cyrillic", "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9"},    // Дмитрий
    {"Arabic", "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF_\xD9\xA1\xD9\xA2"},             // محمد_١٢
    {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},                              // שלום
    {"Devanagari", "\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE"},  // प्रिया
    {"Thai", "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2"},    // สมชาย
    {"Chinese", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"},                          // 王小明
    {"Japanese", "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\xE3\x82\xAB\xE3\x82\xBF"},  // さくらカタ
    {"Korean", "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80"},                            // 김민준
    {"emoji", "Ana\xF0\x9F\x98\x80\xF0\x9F\x8E\xB2", true},                        // Ana😀🎲
    {"emoji with skin tone and a flag", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", true},
    {"emoji joined into one", "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88", true},  // rainbow flag
};
// The first entry is also the base font of both fallback tests, which expect it to cover Latin by
// itself.
const char* const kGameFonts[] = {"fonts/House Holiday TTF Sans.ttf", "fonts/comicbd.ttf",
                                  "fonts/SNAPHAND-V1-FREE.ttf"};

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        eng::setResourceRoot(TABULA_ASSET_DIR);
        target_ = std::make_unique<eng::sdl::SurfaceTarget>(kWidth, kHeight);
        ASSERT_TRUE(target_->ok());
        // Built after the target because it draws through the target's renderer and surface.
        backends_ = std::make_unique<eng::sdl::SdlBackends>(target_->renderer(), target_->surface());
    }
    // Released by hand in reverse order: the fixture's members are destroyed only after TearDown,
    // which would be after TTF_Quit.
    void TearDown() override {
        backends_.reset();
        target_.reset();
        TTF_Quit();
    }

    struct Ink {
        int lit = 0;       // pixels the text drew on the black ground
        int coloured = 0;  // of those, clearly coloured (the label itself is white)
    };
    // Draws a white label on black, its content's bottom-left at (10, kHeight - 10).
    Ink draw(const eng::Label& label) {
        eng::DrawList list;
        // The -1 flips y, since label space runs up and the surface runs down: content point (0,
        // 0) lands on pixel (10, 90) and (0, 40) on (10, 50).
        label.draw(list, eng::Transform{1, 0, 0, -1, 10, float(kHeight - 10)});
        backends_->renderer().draw(list);
        Ink ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const SDL_Color c = target_->pixel(x, y);
                // The spread between the strongest and weakest channel tells colour from grey.
                // White (255, 255, 255) and a soft edge (120, 120, 120) have spread 0 and count as
                // lit only; (255, 200, 0) has spread 255 and counts as both. A pixel whose
                // strongest channel is 80 or less counts as neither.
                const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                ink.lit += hi > 80;
                ink.coloured += hi > 80 && hi - lo > 80;
            }
        return ink;
    }

    static constexpr int kWidth = 640, kHeight = 100;
    std::unique_ptr<eng::sdl::SurfaceTarget> target_;
    std::unique_ptr<eng::sdl::SdlBackends> backends_;
};

TEST_F(Scripts, EveryScriptIsDrawnWithoutAMissingGlyph) {
    eng::sdl::SdlFonts& fonts = backends_->fonts();
    for (const char* font : kGameFonts) {
        for (const Name& n : kNames) {
            SCOPED_TRACE(std::string(font) + ", " + n.script);
            eng::LabelDef def;
            def.text = n.text;
            def.font = font;
            def.fontSize = 40;
            eng::Label label(def);
            EXPECT_EQ(fonts.missingGlyphs(font, label.shownString()), 0u);
            const eng::sdl::TextTexture t = fonts.text(font, 40, n.text);
            EXPECT_EQ(float(t.width), label.getContentSize().width) << "drawn as wide as measured";
            const Ink ink = draw(label);
            // Guards against a blank drawing, which would otherwise pass the zero-colour check
            // below.
            EXPECT_GT(ink.lit, 100);
            if (n.emoji) {
                EXPECT_GT(ink.coloured, 50) << "emoji keep their own colours";
            } else {
                EXPECT_EQ(ink.coloured, 0);
            }
        }
    }
}

// The counterpart of the test above: it shows that missingGlyphs does report gaps, so a count of 0
// there means something.
TEST_F(Scripts, WithoutTheFallbackChainOtherScriptsWouldBeBoxes) {
    eng::sdl::SdlFonts& fonts = backends_->fonts();
    // Affects this test alone, as SetUp builds new backends for each one.
    fonts.setFallbackChain({});
    const std::string font = kGameFonts[0];
    EXPECT_EQ(fonts.missingGlyphs(font, kNames[0].text), 0u) << "the game font has Latin";
    for (const Name& n : kNames) {
        // Skips both Latin rows, the decomposed accent included.
        if (std::string(n.script).starts_with("Latin")) continue;
        SCOPED_TRACE(n.script);
        EXPECT_GT(fonts.missingGlyphs(font, n.text), 0u);
    }
}

// The steps build on each other. A fallback stays open once opened, so each expected string keeps
// the earlier ones, and reordering the measure calls would change them.
TEST_F(Scripts, FallbackFontsOpenOnlyWhenALetterNeedsThem) {
    // The chain: 0 wide coverage, 1 Devanagari, 2 Thai, 3 CJK, 4 emoji.
    eng::sdl::SdlFonts fonts(nullptr);
    // One digit per font in chain order, so "10010" means fonts 0 and 3 are open.
    auto open = [&fonts] {
        std::string s;
        for (size_t i = 0; i < eng::sdl::defaultFallbackFonts().size(); ++i) s += fonts.isFallbackOpen(i) ? '1' : '0';
        return s;
    };
    const std::string font = kGameFonts[0];
    // The bytes at the end are an accented letter and an ellipsis, which must come from the game
    // font too.
    fonts.measure(font, 40, "WWWWWWWW MMMMMMMM Player_1 Zo\xC3\xAB\xE2\x80\xA6");
    EXPECT_EQ(open(), "00000") << "Latin text opens no fallback font";
    fonts.measure(font, 40, kNames[3].text);
    EXPECT_EQ(open(), "10000") << "Cyrillic needs the wide one only";
    fonts.measure(font, 40, kNames[8].text);
    EXPECT_EQ(open(), "10010") << "Chinese opens the CJK font, not the emoji one";
    fonts.measure(font, 40, kNames[11].text);
    EXPECT_EQ(open(), "10011");
}

}  // namespace
