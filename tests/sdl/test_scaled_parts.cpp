// Parts of pictures kept at the size they are drawn: the kept pixels are the ones a scaled draw
// writes, and what is kept is let go when it goes undrawn or the pictures change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/ScaledParts.h"
#include "engine/sdl/SdlPixels.h"

namespace eng::sdl {
namespace {

// A 50 x 30 picture where every texel differs, so a texel picked one off shows.
std::vector<uint32_t> picture() {
    std::vector<uint32_t> px(50 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) px[size_t(y * 50 + x)] = 0xff000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x * y % 251);
    return px;
}

TEST(ScaledParts, KeptPixelsAreWhatTheScaledDrawWrites) {
    const std::vector<uint32_t> pixels = picture();
    const PixelSource src{pixels.data(), 50, 50, 30};
    struct Case {
        SDL_Rect part;
        int w, h, flip;
    } cases[] = {
        {{0, 0, 50, 30}, 21, 12, 0},  {{3, 5, 40, 20}, 17, 9, 0},        {{3, 5, 40, 20}, 97, 61, 0},
        {{10, 2, 7, 7}, 44, 25, 0},   {{0, 0, 50, 30}, 23, 13, SDL_FLIP_HORIZONTAL},
        {{4, 4, 30, 20}, 19, 11, SDL_FLIP_VERTICAL}, {{4, 4, 30, 20}, 31, 21, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> kept(size_t(c.w * c.h));
        scalePart(src, c.part, c.w, c.h, c.flip, kept.data());
        // The same part drawn by its corners into a clear frame at an odd place.
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(frame, nullptr);
        SDL_FillRect(frame, nullptr, 0);
        const float x0 = 37, x1 = x0 + float(c.w), yTop = 29, yBottom = yTop + float(c.h);
        float u0 = float(c.part.x) / 50, u1 = float(c.part.x + c.part.w) / 50;
        float v0 = float(c.part.y) / 30, v1 = float(c.part.y + c.part.h) / 30;
        if (c.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
        if (c.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
        const Color4B white{255, 255, 255, 255};
        const DrawVertex corners[4] = {{x0, yBottom, u0, v1, white}, {x1, yBottom, u1, v1, white}, {x1, yTop, u1, v0, white},
                                       {x0, yTop, u0, v0, white}};
        drawQuad(frame, {0, 0, 200, 120}, corners, src);
        // A centre exactly on a texel edge may go either way.
        auto tie = [](int at, int n, int out) { return (int64_t(2 * at + 1) * n) % (2 * int64_t(out)) == 0; };
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (tie(x, c.part.w, c.w) || tie(y, c.part.h, c.h)) continue;
                const uint32_t drawn = static_cast<uint32_t*>(frame->pixels)[(29 + y) * frame->pitch / 4 + 37 + x];
                differ += drawn != kept[size_t(y * c.w + x)];
            }
        EXPECT_EQ(differ, 0) << c.part.w << "x" << c.part.h << " to " << c.w << "x" << c.h << " flip " << c.flip;
        // Scaled straight into the frame, cut by a clip that starts inside it: the kept pixels.
        SDL_FillRect(frame, nullptr, 0);
        const SDL_Rect clip{37 + c.w / 3, 29 + c.h / 2, c.w, c.h};
        copyScaled(frame, clip, {37, 29, c.w, c.h}, src, c.part, c.flip, white);
        differ = 0;
        for (int y = clip.y - 29; y < c.h; ++y)
            for (int x = clip.x - 37; x < c.w; ++x)
                differ += static_cast<uint32_t*>(frame->pixels)[(29 + y) * frame->pitch / 4 + 37 + x] != kept[size_t(y * c.w + x)];
        EXPECT_EQ(differ, 0) << "straight into the frame, " << c.w << "x" << c.h << " flip " << c.flip;
        SDL_FreeSurface(frame);
    }
}

TEST(ScaledParts, KeptOnceDrawnAtOneSizeTwiceRunningAndLetGoWhenUndrawnOrChanged) {
    const std::vector<uint32_t> pixels = picture();
    const PixelSource src{pixels.data(), 50, 50, 30};
    const SDL_Rect whole{0, 0, 50, 30};
    ScaledParts parts;
    EXPECT_EQ(parts.get(7, src, whole, 20, 10, 0).pixels, nullptr) << "first frame at this size";
    parts.endFrame(0);
    const PixelSource kept = parts.get(7, src, whole, 20, 10, 0);
    ASSERT_NE(kept.pixels, nullptr) << "second frame running";
    EXPECT_EQ(parts.bytes(), 20u * 10u * 4u);
    parts.endFrame(0);
    EXPECT_EQ(parts.get(7, src, whole, 20, 10, 0).pixels, kept.pixels) << "drawn again: the kept one";
    // A size that changes every frame is never kept.
    for (int f = 0; f < 30; ++f, parts.endFrame(0)) EXPECT_EQ(parts.get(7, src, whole, 21 + f, 11, 0).pixels, nullptr);
    // Too large to keep.
    for (int f = 0; f < 2; ++f, parts.endFrame(0)) EXPECT_EQ(parts.get(7, src, whole, 1000, 600, 0).pixels, nullptr);
    EXPECT_EQ(parts.bytes(), 20u * 10u * 4u);
    // Undrawn for long: gone.
    for (int i = 0; i < 200; ++i) parts.endFrame(0);
    EXPECT_EQ(parts.bytes(), 0u);
    // A new generation of pictures: gone at once.
    parts.get(7, src, whole, 20, 10, 0);
    parts.endFrame(0);
    parts.get(7, src, whole, 20, 10, 0);
    EXPECT_GT(parts.bytes(), 0u);
    parts.endFrame(1);
    EXPECT_EQ(parts.bytes(), 0u);
}

}  // namespace
}  // namespace eng::sdl
