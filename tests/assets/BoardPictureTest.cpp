// The board picture and its roof agree with the rule tables: every track square, home cell and
// yard spot is drawn centred on the point where the game puts a pawn, and the roof, drawn above
// the pawns, leaves every one of those spots but the covered centre clear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/assets/AssetFiles.h"
#include "game/rules/Board.h"

namespace assets_test {
namespace {

// The board picture is 1536 x 944 and centred on the 1024 x 768 design area; y grows downwards.
constexpr double kOriginX = (1536 - 1024) / 2.0, kOriginY = (944 - 768) / 2.0;
const Image::Rgba kGroove = {0xc9, 0xa7, 0x7a, 255};  // the tan between squares
const Image::Rgba kYardFace = {0xfb, 0xf0, 0xdc, 255};  // the cream plate under a yard's spots

bool near(Image::Rgba a, Image::Rgba b, int tolerance) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= tolerance && a.a > 200;
}

Image::Rgba at(const Image& img, board::Vec2 p, double dx, double dy) {
    return img.pixel(int(std::floor(kOriginX + p.x + dx)), int(std::floor(kOriginY + 768 - p.y + dy)));
}

struct Spot {
    std::string what;
    board::Vec2 point;
};

// Track squares and home cells 1 to 6: squares of the 15 x 15 grid.
std::vector<Spot> squares() {
    std::vector<Spot> out;
    for (int i = 0; i < board::kTrack; ++i) out.push_back({"track square " + std::to_string(i + 1), board::posNormal[i]});
    for (int s = 0; s < board::kSeats; ++s)
        for (int c = 1; c <= 6; ++c)
            out.push_back({"seat " + std::to_string(s) + " home cell " + std::to_string(c), board::posFinish[7 * s + c - 1]});
    return out;
}

TEST(BoardPicture, SquaresAreCentredOnTheirTablePoints) {
    Image bg(assetDir() + "/gfx/ScenePlay/BGScenePlay.png");
    ASSERT_TRUE(bg.ok());
    ASSERT_EQ(bg.width(), 1536);
    ASSERT_EQ(bg.height(), 944);
    const double dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Spot& s : squares()) {
        SCOPED_TRACE(s.what);
        for (const auto& d : dirs) {
            // Inside: 20 units out is still the square; 25 to 26 units out is the groove, unless
            // the neighbour there is the board's edge.
            EXPECT_FALSE(near(at(bg, s.point, d[0] * 20, d[1] * 20), kGroove, 40)) << "square ends before 20 units";
            double edgeY = 768 - s.point.y + d[1] * 25.5;
            if (edgeY < 0 || edgeY >= 768) continue;
            bool groove = near(at(bg, s.point, d[0] * 25, d[1] * 25), kGroove, 60) ||
                          near(at(bg, s.point, d[0] * 26, d[1] * 26), kGroove, 60);
            EXPECT_TRUE(groove) << "no groove 25 units away towards (" << d[0] << ", " << d[1] << ")";
        }
    }
}

TEST(BoardPicture, YardSpotsAreCentredOnTheirTablePoints) {
    Image bg(assetDir() + "/gfx/ScenePlay/BGScenePlay.png");
    ASSERT_TRUE(bg.ok());
    const double dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("seat " + std::to_string(i / 4) + " yard spot " + std::to_string(i % 4));
        board::Vec2 p = board::posRumah[i], mid{0, 0};
        for (int k = 0; k < 4; ++k) mid += board::posRumah[i / 4 * 4 + k] * 0.25f;
        for (const auto& d : dirs) {
            EXPECT_FALSE(near(at(bg, p, d[0] * 20, d[1] * 20), kYardFace, 30)) << "spot ends before 20 units";
            // Towards the yard's middle and sideways the cream plate shows just past the spot.
            bool outwards = d[0] * (p.x - mid.x) > 20 || -d[1] * (p.y - mid.y) > 20;
            if (!outwards) {
                EXPECT_TRUE(near(at(bg, p, d[0] * 36, d[1] * 36), kYardFace, 30)) << "spot reaches 36 units";
            }
        }
    }
}

TEST(BoardPicture, RoofLeavesEverySpotOutsideTheCentreClear) {
    Image roof(assetDir() + "/gfx/ScenePlay/FGAtap.png");
    ASSERT_TRUE(roof.ok());
    // The roof picture is centred on the overlay centre, in design units.
    auto alphaAt = [&](board::Vec2 p) {
        int x = int(std::floor(p.x - (board::kOverlayCentre.x - roof.width() / 2.0)));
        int y = int(std::floor((board::kOverlayCentre.y + roof.height() / 2.0) - p.y));
        return roof.pixel(x, y).a;
    };
    std::vector<Spot> clear = squares();
    for (int i = 0; i < 16; ++i) clear.push_back({"yard spot " + std::to_string(i), board::posRumah[i]});
    for (const Spot& s : clear) {
        SCOPED_TRACE(s.what);
        for (double dy = -20; dy <= 20; dy += 5)
            for (double dx = -20; dx <= 20; dx += 5)
                ASSERT_LT(alphaAt({s.point.x + float(dx), s.point.y + float(dy)}), 8) << "roof covers the spot";
    }
    // Home cell 7 lies under the roof: a window keeps the finished pawns visible.
    for (int s = 0; s < board::kSeats; ++s)
        EXPECT_LT(alphaAt(board::posFinish[7 * s + 6]), 128) << "seat " << s << " home cell 7 hidden";
}

}  // namespace
}  // namespace assets_test
