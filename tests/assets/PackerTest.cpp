// The packer's parts: placement keeps pictures apart and inside a small atlas, trimming keeps
// every visible pixel, and the page list is read strictly.
#include <gtest/gtest.h>

#include "tools/pack/Packer.h"

namespace {

// Drives the packing functions directly with small inputs held in tables, without touching any
// image file. Placement is judged by properties (padding, distance, wasted area) and not by fixed
// coordinates, so another layout that keeps them still passes. Trimming and page-list parsing are
// compared with exact results, since there each input has one right answer.
TEST(Packer, PlacesItemsApartInsideATightAtlas) {
    constexpr int kPad = 2;
    struct Case {
        const char* name;
        std::vector<pack::Item> items;
        bool fits;
    };
    std::vector<pack::Item> many;
    // The remainders spread the sizes without randomness, so runs are repeatable: widths stay
    // within 10 to 99 and heights within 8 to 77. Item 1, for example, is 47 x 61.
    for (int i = 0; i < 40; ++i) many.push_back({"i" + std::to_string(i), 10 + (i * 37) % 90, 8 + (i * 53) % 70});
    const Case cases[] = {
        {"one", {{"a", 100, 50}}, true},
        {"a wide strip and small ones", {{"strip", 1000, 40}, {"b", 300, 300}, {"c", 200, 120}, {"d", 640, 200}}, true},
        {"many", many, true},
        {"wider than the limit", {{"a", 600, 10}}, false},
    };
    for (const Case& c : cases) {
        std::vector<pack::Item> items = c.items;
        // Cases that should fit get a limit of 2048; the other gets 512, which an item 600 wide
        // cannot meet. Positions are written into the items, hence the copy from the const table.
        auto size = pack::place(items, kPad, 512 + (c.fits ? 1536 : 0));
        ASSERT_EQ(size.has_value(), c.fits) << c.name;
        if (!size) continue;
        long used = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const pack::Item& a = items[i];
            // Each item is charged one padding per axis. The single 100 x 50 item counts as 102 x
            // 52 = 5304, which allows an atlas of up to 6895 pixels.
            used += long(a.width + kPad) * (a.height + kPad);
            EXPECT_TRUE(a.x >= kPad && a.y >= kPad && a.x + a.width + kPad <= size->width &&
                        a.y + a.height + kPad <= size->height)
                << c.name << ": " << a.name << " not padded inside the atlas";
            for (size_t j = i + 1; j < items.size(); ++j) {
                const pack::Item& b = items[j];
                // A full padding between the two on one axis is enough; they may share a range on
                // the other.
                const bool apart = a.x + a.width + kPad <= b.x || b.x + b.width + kPad <= a.x ||
                                   a.y + a.height + kPad <= b.y || b.y + b.height + kPad <= a.y;
                EXPECT_TRUE(apart) << c.name << ": " << a.name << " and " << b.name << " too close";
            }
        }
        EXPECT_LE(double(size->width) * size->height, 1.3 * double(used)) << c.name << ": much empty space";
    }
}

TEST(Packer, TrimmingKeepsEveryVisiblePixelAndAMargin) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> visible;  // on a 20 x 10 picture
        pack::Trim want;
    };
    // The margin is one pixel, cut off at the picture's edge. The two dots span x 2 to 15 and y 1
    // to 6, which grows to x 1 to 16 and y 0 to 7, so 16 x 8. A fully clear picture still yields 1
    // x 1, never an empty size.
    const Case cases[] = {
        {"clear", {}, {0, 0, 1, 1}},
        {"a dot inside", {{8, 4}}, {7, 3, 3, 3}},
        {"a dot in the corner", {{19, 9}}, {18, 8, 2, 2}},
        {"two dots", {{2, 1}, {15, 6}}, {1, 0, 16, 8}},
        {"edge to edge", {{0, 0}, {19, 9}}, {0, 0, 20, 10}},
    };
    for (const Case& c : cases) {
        // The callback gives the alpha at a pixel: 255 for the listed dots and 0 elsewhere.
        const pack::Trim t = pack::trimmed(20, 10, 1, [&](int x, int y) {
            for (auto [vx, vy] : c.visible)
                if (vx == x && vy == y) return 255;
            return 0;
        });
        EXPECT_EQ(t.x, c.want.x) << c.name;
        EXPECT_EQ(t.y, c.want.y) << c.name;
        EXPECT_EQ(t.width, c.want.width) << c.name;
        EXPECT_EQ(t.height, c.want.height) << c.name;
    }
}

TEST(Packer, PageListIsReadStrictly) {
    // The text mixes in a comment, a blank line and a page that is taken up again later. x.png
    // appears under both packs, which is allowed.
    auto pages = pack::parsePages("# comment\nA one: x.png y.png\n\nB one: x.png\nA two: z.png\nA one: w.png\n");
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 3u);
    EXPECT_EQ((*pages)[0].pack, "A");
    EXPECT_EQ((*pages)[0].page, "one");
    EXPECT_EQ((*pages)[0].frames, (std::vector<std::string>{"x.png", "y.png", "w.png"})) << "lines add to a page";
    // Pages keep the order in which they first appear, so the second "A one" line adds no fourth
    // entry.
    EXPECT_EQ((*pages)[1].pack, "B");
    EXPECT_EQ((*pages)[2].page, "two");
    // In turn: no colon, no page name, and one frame on two pages of the same pack.
    const char* bad[] = {"A one x.png\n", "A: x.png\n", "A one: x.png\nA two: x.png\n"};
    for (const char* text : bad) EXPECT_FALSE(pack::parsePages(text)) << text;
}

}  // namespace
