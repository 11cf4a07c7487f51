// The include-graph rules: each forbidden direction is caught, and what the layering allows passes.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/includes/IncludeGraph.h"

namespace {

TEST(IncludeGraph, EachLayerMayIncludeOnlyWhatLiesBelowIt) {
    const struct {
        const char* from;
        const char* target;
        bool system;
        bool allowed;
    } cases[] = {
        {"engine/Node.cpp", "engine/Node.h", false, true},
        {"engine/Node.cpp", "engine/sdl/SdlApp.h", false, false},
        {"engine/Node.cpp", "engine/headless/HeadlessRunner.h", false, false},
        {"engine/Node.cpp", "game/CustomVar.h", false, false},
        {"engine/Render.cpp", "SDL.h", true, false},
        {"engine/sdl/SdlApp.cpp", "SDL.h", true, true},
        {"engine/sdl/SdlApp.cpp", "engine/Director.h", false, true},
        {"engine/headless/HeadlessRunner.cpp", "game/GlobalVar.h", false, false},
        {"game/rules/Moves.cpp", "game/rules/Board.h", false, true},
        {"game/rules/Moves.cpp", "engine/Random.h", false, true},
        {"game/rules/Moves.cpp", "game/ScenePlayOff.h", false, false},
        {"game/rules/Moves.cpp", "game/kit/LumoGUI.h", false, false},
        {"game/rules/Moves.cpp", "engine/sdl/SdlApp.h", false, false},
        {"game/rules/Moves.cpp", "game/jni/Platform.h", false, false},
        {"game/jni/desktop/NearbyDesktop.cpp", "game/jni/Nearby.h", false, true},
        {"game/jni/desktop/NearbyDesktop.cpp", "net/LanService.h", false, true},
        {"game/jni/desktop/NearbyDesktop.cpp", "game/NearbyVar.h", false, false},
        {"game/jni/jvm/PlatformJni.cpp", "game/GlobalVar.h", false, false},
        {"game/jni/jvm/PlatformJni.cpp", "jni.h", true, true},
        {"game/GlobalVarJni.cpp", "jni.h", true, false},
        {"game/ScenePlayOff.cpp", "game/kit/LumoGUI.h", false, true},
        {"game/ScenePlayOff.cpp", "game/jni/Platform.h", false, true},
        {"game/ScenePlayOff.cpp", "engine/sdl/SdlApp.h", false, false},
        {"game/ScenePlayOff.cpp", "engine/headless/RecordingAudio.h", false, false},
        {"game/ScenePlayOff.cpp", "game/jni/desktop/DesktopServices.h", false, false},
        {"game/kit/LumoAudio.cpp", "SDL_mixer.h", true, false},
        {"game/main.cpp", "engine/sdl/SdlApp.h", false, true},
        {"net/LanService.cpp", "engine/Log.h", false, true},
        {"net/LanService.cpp", "game/NearbyVar.h", false, false},
        {"tests/net/FakeNearby.cpp", "game/jni/Nearby.h", false, true},
    };
    for (const auto& c : cases) {
        const char* why = includes::forbidden(c.from, c.target, c.system);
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
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].target, "vector");
    EXPECT_TRUE(found[0].system);
    EXPECT_EQ(found[1].line, 3);
    EXPECT_EQ(found[1].target, "engine/Node.h");
    EXPECT_FALSE(found[1].system);
}

}  // namespace
