// The screenshot comparison: what it lets through (edges a pixel apart, faint tints) and what it
// catches (a missing patch, a black picture, a shifted picture, another size).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "tools/check/ShotCompare.h"

namespace {

using check::Picture;

// 400 x 300. Above row 150: red left of column `edge`, blue right of it, a white 60 x 40 box at
// (50, 50). Below: grey noise, where a picture moved by a pixel cannot match in place.
Picture scene(int edge = 200) {
    // Three bytes per pixel, row after row from the top, so pixel (x, y) starts at (y * width + x)
    // * 3.
    Picture p{400, 300, std::vector<uint8_t>(400 * 300 * 3)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t* px = &p.rgb[size_t(y * p.width + x) * 3];
            if (y >= 150) {
                // Hashes the coordinates, so the noise is the same on every run and neighbouring
                // pixels are unrelated. The unsigned arithmetic may wrap, and the top byte becomes
                // the grey level.
                uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
                h = (h ^ (h >> 13)) * 1274126177u;
                px[0] = px[1] = px[2] = uint8_t(h >> 24);
                continue;
            }
            const bool box = x >= 50 && x < 110 && y >= 50 && y < 90;
            // Moving edge from 200 to 201 turns only column 200 from blue to red, in the 150 rows
            // above the noise. The box ends at column 109, well clear of it.
            px[0] = box || x < edge ? 255 : 0;
            px[1] = box ? 255 : 0;
            px[2] = box || x >= edge ? 255 : 0;
        }
    return p;
}

// Nothing is clipped: the rectangle must lie inside the picture, or the writes go past the end of
// rgb.
void paint(Picture& p, int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* px = &p.rgb[size_t(y * p.width + x) * 3];
            px[0] = r, px[1] = g, px[2] = b;
        }
}

// Two shares are checked. inPlace compares each pixel with the one at the same position; within
// also accepts a match one pixel away, and looks from both pictures. A dot only the candidate has
// shows why: the reference's blue finds blue beside the dot, but the dot's green finds nothing in
// the reference, so the pixel still counts as wrong.
TEST(ShotCompare, LetsEdgeSmoothingThroughAndCatchesWhatIsMissingOrMoved) {
    const struct Case {
        const char* name;
        std::function<void(Picture&)> change;
        const char* fault;  // part of the verdict; empty when the pictures match
        // Expected shares of the 120000 pixels; a negative value means the share is not checked in
        // that row.
        double within, inPlace;
    } cases[] = {
        {"the same picture", [](Picture&) {}, "", 1.0, 1.0},
        {"the red and blue edge one column over", [](Picture& p) { p = scene(201); }, "", 1.0, 1.0 - 150.0 / 120000},
        {"every channel 5 levels off",
         [](Picture& p) {
             // High values go down and low ones up, so 255 becomes 250 and 0 becomes 5 and no byte
             // wraps round.
             for (uint8_t& c : p.rgb) c = uint8_t(c > 128 ? c - 5 : c + 5);
         },
         "", 1.0, 1.0},
        {"a dot only the candidate has", [](Picture& p) { paint(p, 300, 100, 1, 1, 0, 255, 0); }, "", 1.0 - 1.0 / 120000,
         1.0 - 1.0 / 120000},
        {"every channel 20 levels off",
         [](Picture& p) {
             for (uint8_t& c : p.rgb) c = uint8_t(c > 128 ? c - 20 : c + 20);
         },
         "of pixels within 8 levels (1 pixel away", -1, 0},
        {"the white box missing", [](Picture& p) { paint(p, 50, 50, 60, 40, 255, 0, 0); },
         "of pixels within 8 levels (1 pixel away", 1.0 - 2400.0 / 120000, 1.0 - 2400.0 / 120000},
        {"a 24 x 24 part of the box missing, too small for the whole picture's share",
         [](Picture& p) { paint(p, 64, 64, 24, 24, 255, 0, 0); }, "in the square at (64, 64)", 1.0 - 576.0 / 120000,
         1.0 - 576.0 / 120000},
        {"the whole picture a pixel to the right",
         [](Picture& p) {
             // Reads from a copy, because p is overwritten from left to right and would otherwise
             // smear its first column across each row.
             const Picture s = p;
             for (int y = 0; y < p.height; ++y)
                 for (int x = 1; x < p.width; ++x)
                     for (int k = 0; k < 3; ++k) p.rgb[size_t(y * p.width + x) * 3 + k] = s.rgb[size_t(y * p.width + x - 1) * 3 + k];
         },
         "in place", -1, -1},
        {"a black candidate", [](Picture& p) { paint(p, 0, 0, 400, 300, 0, 0, 0); }, "the candidate is mostly black", -1, -1},
        {"another size", [](Picture& p) { p = Picture{200, 300, std::vector<uint8_t>(200 * 300 * 3, 255)}; },
         "differ in size", -1, -1},
    };
    // The missing box is 2400 of 120000 pixels, which leaves 0.98 and fails within. The 24 x 24
    // patch leaves 0.9952 and passes there, but its 576 pixels fall in one 32 x 32 square, of
    // which 448 / 1024 = 0.4375 still match, below tileWithin.
    const check::CompareLimits limits{.tolerance = 8, .radius = 1, .within = 0.99, .inPlace = 0.95, .tile = 32, .tileWithin = 0.6};
    const Picture reference = scene();
    for (const Case& c : cases) {
        Picture candidate = reference;
        c.change(candidate);
        Picture diff;
        const check::Comparison got = check::compare(reference, candidate, limits, &diff);
        const std::string verdict = check::verdict(got, limits);
        if (*c.fault) {
            EXPECT_NE(verdict.find(c.fault), std::string::npos) << c.name << ": " << verdict;
        } else {
            EXPECT_EQ(verdict, "") << c.name;
        }
        if (c.within >= 0) {
            EXPECT_NEAR(got.within, c.within, 1e-9) << c.name;
        }
        if (c.inPlace >= 0) {
            EXPECT_NEAR(got.inPlace, c.inPlace, 1e-9) << c.name;
        }
        // Pictures of different sizes have no pixels to pair, so the difference picture stays
        // empty and there is nothing to count.
        if (!got.sameSize) {
            EXPECT_TRUE(diff.rgb.empty()) << c.name;
            continue;
        }
        // The difference picture shows exactly the pixels that do not agree, in magenta.
        size_t magenta = 0;
        // The test pictures hold no magenta of their own, so each one counted is a mark. The count
        // follows within, not inPlace: a pixel matched by its neighbour is not marked.
        for (size_t i = 0; i < diff.rgb.size(); i += 3) magenta += diff.rgb[i] == 255 && diff.rgb[i + 1] == 0 && diff.rgb[i + 2] == 255;
        EXPECT_NEAR(double(magenta) / (400.0 * 300.0), 1.0 - got.within, 1e-9) << c.name;
    }
}

TEST(ShotCompare, PicturesGoThroughPngFilesUnchanged) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "/shot_compare_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const Picture p = scene();
    ASSERT_TRUE(check::writePicture(p, dir + "/scene.png"));
    std::string error;
    auto back = check::readPicture(dir + "/scene.png", &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->width, p.width);
    EXPECT_EQ(back->height, p.height);
    EXPECT_TRUE(back->rgb == p.rgb);
    // A missing picture gives an empty result, and the message must name the file so that a failed
    // comparison can be traced.
    EXPECT_FALSE(check::readPicture(dir + "/none.png", &error).has_value());
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
