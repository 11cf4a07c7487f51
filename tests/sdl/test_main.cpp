// The SDL tests run without a display or a sound card, whoever starts them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "tests/sdl/SdlTestSupport.h"

// SDL and the libraries it loads (drivers, fontconfig, D-Bus) keep a few allocations for the
// life of the process; only those are not reported as leaks. SDL_Quit unloads D-Bus, after which
// its allocations could not be named: the reference taken in main() keeps it loaded.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libfontconfig\nleak:libdbus\nleak:libasound\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dlopen("libdbus-1.so.3", RTLD_NOW);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new eng::sdl::test::RemoveFolderOfPassedTest);
    return RUN_ALL_TESTS();
}
