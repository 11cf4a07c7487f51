// A whole offline match of computer seats on the software renderer, which draws again only
// what changed: every few frames the frame as drawn must equal the same frame drawn whole.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/ScenePlayOff.h"
#include "tests/support/OffscreenGame.h"

namespace {

using testsupport::OffscreenGame;

std::vector<uint32_t> pixels(eng::sdl::SurfaceTarget& target) {
    SDL_RenderFlush(target.renderer());
    const SDL_Surface* s = target.surface();
    std::vector<uint32_t> out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(s->w), static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    return out;
}

// Pixels whose colour differs by more than one level.
int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int(a[i] >> shift & 0xff) - int(b[i] >> shift & 0xff)) > 1) {
                ++n;
                break;
            }
    return n;
}

TEST(PartialRedraw, EveryFrameOfAMatchEqualsItDrawnWhole) {
    OffscreenGame game(TABULA_ASSET_DIR);
    int inParts = 0, compared = 0;
    auto check = [&](int frame) {
        const std::vector<uint32_t> drawn = pixels(game.target());
        game.backends().drawLastFrameWhole();
        const int wrong = differing(drawn, pixels(game.target()));
        EXPECT_EQ(wrong, 0) << "frame " << frame;
        ++compared;
        return wrong == 0;
    };
#ifdef TABULA_SANITIZED_BUILD
    const int kPlayFrames = 60 * 30;  // a sanitizer build is many times slower
#else
    const int kPlayFrames = 60 * 120;
#endif
    // The menu's intro, then two minutes of play, compared every seventh frame.
    for (int f = 0; f < 60 * 14; ++f) {
        game.frame();
        if (f % 7 == 0 && !check(f)) return;
    }
    game.startComputerMatch();
    for (int f = 0; f < kPlayFrames; ++f) {
        game.frame();
        inParts += game.backends().renderer().lastStats().damageRects > 0;
        if (f % 7 == 0 && !check(f)) return;
    }
    EXPECT_GT(inParts, kPlayFrames / 2) << "most frames of a match are drawn in parts";
    EXPECT_GT(compared, (60 * 14 + kPlayFrames) / 7 - 2);
}

}  // namespace
