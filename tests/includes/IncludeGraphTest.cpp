// The include-graph rules: each forbidden direction is caught, and what the layering allows passes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "tools/includes/IncludeGraph.h"

namespace {

TEST(IncludeGraph, EachLayerMayIncludeOnlyWhatLiesBelowIt) {
    // A target in angle brackets is a system include.
    const struct {
        // True where forbidden() must return null, false where it must return a reason.
        bool allowed;
        const char* from;
        const char* target;
    } cases[] = {
        {true, "engine/Node.cpp", "engine/Node.h"},
        {false, "engine/Node.cpp", "engine/sdl/SdlApp.h"},
        {false, "engine/Node.cpp", "engine/headless/HeadlessRunner.h"},
        {false, "engine/Node.cpp", "game/CustomVar.h"},
        {false, "engine/Render.cpp", "<SDL.h>"},
        {true, "engine/sdl/SdlApp.cpp", "<SDL.h>"},
        {true, "engine/sdl/SdlApp.cpp", "engine/Director.h"},
        {false, "engine/headless/HeadlessRunner.cpp", "game/GlobalVar.h"},
        {true, "game/rules/Moves.cpp", "game/rules/Board.h"},
        {true, "game/rules/Moves.cpp", "engine/Random.h"},
        {false, "game/rules/Moves.cpp", "game/ScenePlayOff.h"},
        {false, "game/rules/Moves.cpp", "game/kit/LumoGUI.h"},
        {false, "game/rules/Moves.cpp", "engine/sdl/SdlApp.h"},
        {false, "game/rules/Moves.cpp", "game/jni/Platform.h"},
        {true, "game/jni/desktop/NearbyDesktop.cpp", "game/jni/Nearby.h"},
        {true, "game/jni/desktop/NearbyDesktop.cpp", "net/LanService.h"},
        {false, "game/jni/desktop/NearbyDesktop.cpp", "game/NearbyVar.h"},
        {false, "game/jni/jvm/PlatformJni.cpp", "game/GlobalVar.h"},
        {true, "game/jni/jvm/PlatformJni.cpp", "<jni.h>"},
        {false, "game/GlobalVarJni.cpp", "<jni.h>"},
        {true, "game/ScenePlayOff.cpp", "game/kit/LumoGUI.h"},
        {true, "game/ScenePlayOff.cpp", "game/jni/Platform.h"},
        {false, "game/ScenePlayOff.cpp", "engine/sdl/SdlApp.h"},
        {false, "game/ScenePlayOff.cpp", "engine/headless/RecordingAudio.h"},
        {false, "game/ScenePlayOff.cpp", "game/jni/desktop/DesktopServices.h"},
        {false, "game/kit/LumoAudio.cpp", "<SDL_mixer.h>"},
        {true, "game/main.cpp", "engine/sdl/SdlApp.h"},
        {true, "net/LanService.cpp", "engine/Log.h"},
        {false, "net/LanService.cpp", "game/NearbyVar.h"},
        {true, "tests/net/FakeNearby.cpp", "game/jni/Nearby.h"},
    };
    for (const auto& c : cases) {
        std::string_view target = c.target;
        const bool system = target.front() == '<';
        // The brackets only mark the kind of include and are not part of the name: "<SDL.h>" has 7
        // characters, so 5 from position 1 give "SDL.h". The kind must be read before they are cut
        // off.
        if (system) target = target.substr(1, target.size() - 2);
        const char* why = includes::forbidden(c.from, target, system);
        // The reason is added to the message only when there is one, because a std::string cannot
        // be built from null.
        EXPECT_EQ(why == nullptr, c.allowed) << c.from << " -> " << c.target << (why ? std::string(": ") + why : "");
    }
}

TEST(IncludeGraph, ReadsBothIncludeFormsWithTheirLines) {
    std::istringstream text(
        "// #include \"not/this.h\"\n"
        "#include <vector>\n"
        "  #  include \"engine/Node.h\"  // why\n"
        "#define X 1\n"
        "#include \"unclosed.h\n");
    const auto found = includes::readIncludes(text);
    // Of the five lines only the second and third count. The commented-out include, the define and
    // the include without a closing quote must yield nothing. The check stops the test before the
    // entries are indexed.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].target, "vector");
    EXPECT_TRUE(found[0].system);
    // Line numbers start at 1 and include the skipped lines. Blanks around the hash sign and a
    // trailing comment do not matter.
    EXPECT_EQ(found[1].line, 3);
    EXPECT_EQ(found[1].target, "engine/Node.h");
    EXPECT_FALSE(found[1].system);
}

}  // namespace
