// The manifest reader: kinds, packs, names with spaces, comments, and the lines it refuses.
#include <gtest/gtest.h>

#include "tools/manifest/Manifest.h"

namespace {

TEST(ManifestParse, ReadsEachKindAndRefusesMalformedLines) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        manifest::Kind kind;
        const char* pack;
        const char* name;
    };
    // The three refused rows fill kind, pack and name only to complete the struct; the loop never
    // compares them.
    const Case cases[] = {
        {"frame", "frame Wendlo-0 ScenePlay/Dice1.png\n", true, manifest::Kind::Frame, "Wendlo-0", "ScenePlay/Dice1.png"},
        {"file", "file particles/PartikelWinner.png", true, manifest::Kind::File, "", "particles/PartikelWinner.png"},
        {"sound", "sound sfx/touch\r\n", true, manifest::Kind::Sound, "", "sfx/touch"},
        {"font with spaces", "font fonts/House Holiday TTF Sans.ttf", true, manifest::Kind::Font, "",
         "fonts/House Holiday TTF Sans.ttf"},
        {"comment and blank lines", "# note\n\nsound sfx/pop\n", true, manifest::Kind::Sound, "", "sfx/pop"},
        {"unknown kind", "picture x.png\n", false, manifest::Kind::File, "", ""},
        {"frame without name", "frame Wendlo-0\n", false, manifest::Kind::File, "", ""},
        {"sound without name", "sound\n", false, manifest::Kind::File, "", ""},
    };
    for (const Case& c : cases) {
        auto parsed = manifest::parse(c.text);
        // This has to stop the test on a mismatch, because the lines below dereference parsed and
        // a wrongly refused row would hold no value.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.what;
        if (!c.ok) continue;
        // Exactly one entry also shows that the note and the blank line in the comment row add
        // nothing to the list.
        ASSERT_EQ(parsed->size(), 1u) << c.what;
        const auto& e = parsed->front();
        EXPECT_EQ(e.kind, c.kind) << c.what;
        EXPECT_EQ(e.pack, c.pack) << c.what;
        // The sound row ends in "\r\n" yet expects plain "sfx/touch", so a carriage return left on
        // the name fails here.
        EXPECT_EQ(e.name, c.name) << c.what;
    }
}

}  // namespace
