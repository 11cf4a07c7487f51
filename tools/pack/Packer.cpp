/*
 * Packs rectangles into an atlas, describes the result as a plist and reads the list that assigns
 * frames to pages. The three public functions share no state. place() tries many widths under two
 * placement rules, each trial starting from a fresh FreeSpace, and keeps the smallest area. Within
 * a trial, bestFor() proposes a spot and take() must follow before the next item, or two items
 * could get the same place.
 */
#include "tools/pack/Packer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace pack {
namespace {

// Gap between the atlas widths tried. A smaller step may find a tighter atlas but runs more
// trials.
constexpr int kWidthStep = 4;

struct Box {
    int x, y, w, h;
};

// Shared edges count as inside, so two equal boxes contain each other; take() has to allow for
// that.
bool contains(const Box& a, const Box& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

enum class Rule { ShortSide, BottomEdge };

// Maximal free rectangles of one bin: each placed box splits every free one it overlaps.
class FreeSpace {
public:
    // The whole bin starts as one free box. Later boxes may overlap one another but never a placed
    // one.
    FreeSpace(int w, int h) : free_{{0, 0, w, h}} {}

    // The free spot for w x h by a rule: the shortest leftover side (ties: the longer one), or
    // the lowest bottom edge (ties: the leftmost); ties after that go to the highest, leftmost.
    std::optional<Box> bestFor(int w, int h, Rule rule) const {
        std::optional<Box> best;
        long bestA = LONG_MAX, bestB = LONG_MAX;
        for (const Box& f : free_) {
            if (w > f.w || h > f.h) continue;
            const long dw = f.w - w, dh = f.h - h;
            // Lower scores win. A 15 x 10 box in a free 20 x 50 leaves 5 and 40, so ShortSide
            // scores it 5, then 40. BottomEdge scores the same box by f.y + 10, then f.x.
            const long a = rule == Rule::ShortSide ? std::min(dw, dh) : long(f.y) + h;
            const long b = rule == Rule::ShortSide ? std::max(dw, dh) : long(f.x);
            if (a < bestA || (a == bestA && b < bestB) ||
                (a == bestA && b == bestB && (f.y < best->y || (f.y == best->y && f.x < best->x)))) {
                best = Box{f.x, f.y, w, h};
                bestA = a;
                bestB = b;
            }
        }
        return best;
    }

    // Cuts the used box out of the free list. Each free box it overlaps is replaced by up to four
    // strips, each as long as that free box allows. Taking 12 x 12 at the corner of a free 98 x 98
    // leaves {12,0,86,98} and {0,12,98,86}, which overlap, so a later item can use either shape.
    void take(const Box& used) {
        std::vector<Box> next;
        for (const Box& f : free_) {
            // Boxes that only touch do not overlap and stay whole.
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            // Drops boxes lying inside another, which offer no extra room and would slow later
            // searches. Of equal boxes the first is kept; without the j < i test they would remove
            // each other and lose free space.
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside = j != i && contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i);
            if (!inside) free_.push_back(next[i]);
        }
    }

private:
    std::vector<Box> free_;
};

// Places the items (largest first) in a bin `width` wide; the height used, or -1.
int placeAtWidth(std::vector<Item>& items, int padding, int width, int maxSide, Rule rule) {
    // Each item takes its own padding on the right and below; the bin starts padding in.
    FreeSpace space(width - padding, maxSide - padding);
    int height = 0;
    for (Item& it : items) {
        // With padding 2, an item 10 wide asks for 12. At spot 0 it is drawn from 2 to 12, and the
        // next spot, 12, puts its neighbour at 14, two pixels on.
        auto spot = space.bestFor(it.width + padding, it.height + padding, rule);
        // On failure the items before this one already hold new positions, so the caller must not
        // use them.
        if (!spot) return -1;
        space.take(*spot);
        it.x = spot->x + padding;
        it.y = spot->y + padding;
        height = std::max(height, it.y + it.height + padding);
    }
    return height;
}

// Covers the characters that matter in element text; quotes are left alone, so the result is not
// meant for attributes.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string pair(double a, double b) {
    char s[64];
    std::snprintf(s, sizeof s, "{%g,%g}", a, b);
    return s;
}

}  // namespace

// Reorders items as well as positioning them, so callers must match results by name, not by index.
std::optional<AtlasSize> place(std::vector<Item>& items, int padding, int maxSide) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Large items go first, while there is still room: 60 x 10 precedes 50 x 50 by longer
        // side, which precedes 50 x 20 by area. The name settles ties, so input order does not
        // change the atlas.
        const int sa = std::max(a.width, a.height), sb = std::max(b.width, b.height);
        if (sa != sb) return sa > sb;
        if (a.width * a.height != b.width * b.height) return a.width * a.height > b.width * b.height;
        return a.name < b.name;
    });
    int widest = 0;
    // No atlas can be narrower than the widest item with padding on both sides. If that exceeds
    // maxSide, no width is tried and the result is nullopt.
    for (const Item& it : items) widest = std::max(widest, it.width);
    std::optional<AtlasSize> best;
    Rule bestRule = Rule::ShortSide;
    for (Rule rule : {Rule::ShortSide, Rule::BottomEdge})
        for (int width = widest + 2 * padding; width <= maxSide; width += kWidthStep) {
            const int height = placeAtWidth(items, padding, width, maxSide, rule);
            if (height < 0) continue;
            const long area = long(width) * height;
            // Strictly less, so on equal areas the earlier trial stays: ShortSide before
            // BottomEdge, then the narrower width.
            if (!best || area < long(best->width) * best->height) {
                best = AtlasSize{width, height};
                bestRule = rule;
            }
        }
    // The items still hold the positions of the last trial, which may have failed, so the winning
    // one is run again.
    if (best) placeAtWidth(items, padding, best->width, maxSide, bestRule);
    return best;
}

std::string plist(const std::vector<Frame>& frames, const std::vector<Page>& pages) {
    // Sorting pointers gives output ordered by name while the caller's frames keep their order.
    std::vector<const Frame*> sorted;
    for (const auto& f : frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](const Frame* a, const Frame* b) { return a->name < b->name; });
    const bool paged = pages.size() > 1;
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Frame* f : sorted) {
        const Trim& k = f->kept;
        // The kept part's centre from the picture's centre, y up, as the frame cache reads it.
        const double offsetX = k.x + k.width / 2.0 - f->sourceWidth / 2.0;
        // For a picture 100 x 80 with {10,20,40,30} kept, the offset is 10 + 20 - 50 = -20 across
        // and 40 - (20 + 15) = 5 up.
        const double offsetY = f->sourceHeight / 2.0 - (k.y + k.height / 2.0);
        o << "        <key>" << escape(f->name) << "</key>\n        <dict>\n"
          << "            <key>aliases</key>\n            <array/>\n";
        if (paged) o << "            <key>page</key>\n            <integer>" << f->page << "</integer>\n";
        o << "            <key>spriteOffset</key>\n            <string>" << pair(offsetX, offsetY) << "</string>\n"
          << "            <key>spriteSize</key>\n            <string>" << pair(k.width, k.height) << "</string>\n"
          << "            <key>spriteSourceSize</key>\n            <string>" << pair(f->sourceWidth, f->sourceHeight)
          << "</string>\n"
          << "            <key>textureRect</key>\n            <string>{" << pair(f->x, f->y) << ","
          << pair(k.width, k.height) << "}</string>\n"
          << "            <key>textureRotated</key>\n            <false/>\n        </dict>\n";
    }
    // The single-texture keys describe page 0 even in a paged pack; without pages they come out as
    // an empty name and size {0,0}.
    const std::string file = pages.empty() ? std::string() : escape(pages[0].file);
    const AtlasSize size = pages.empty() ? AtlasSize{} : pages[0].size;
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>3</integer>\n";
    if (paged) {
        o << "        <key>pages</key>\n        <array>\n";
        for (const Page& p : pages) o << "            <string>" << escape(p.file) << "</string>\n";
        o << "        </array>\n";
    }
    o << "        <key>pixelFormat</key>\n        <string>RGBA8888</string>\n"
      << "        <key>premultiplyAlpha</key>\n        <false/>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << file << "</string>\n"
      << "        <key>size</key>\n        <string>" << pair(size.width, size.height) << "</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << file << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

std::optional<std::vector<PageSpec>> parsePages(const std::string& text) {
    std::vector<PageSpec> out;
    // Spans all pages of a pack, so a frame cannot sit on two of them, though another pack may use
    // the same name. Words hold no white space, which keeps the joined key unambiguous.
    std::set<std::string> named;  // "pack frame"
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        std::istringstream words(line);
        std::string pack, page, frame;
        words >> pack >> page;
        // The colon must be attached to the page name; a lone ":" is refused as an empty name.
        if (pack.empty() || page.size() < 2 || page.back() != ':') {
            std::fprintf(stderr, "pages: line %d: want \"<pack> <page>: <frame> ...\"\n", number);
            return std::nullopt;
        }
        page.pop_back();
        auto it = std::find_if(out.begin(), out.end(), [&](const PageSpec& p) { return p.pack == pack && p.page == page; });
        // insert() may move the vector's contents, so the iterator it returns is the one to use.
        // "ui menu: a b" followed by "ui menu: c" gives one page with a, b and c.
        if (it == out.end()) it = out.insert(out.end(), PageSpec{pack, page, {}});
        while (words >> frame) {
            if (!named.insert(pack + " " + frame).second) {
                std::fprintf(stderr, "pages: line %d: %s is on a page of %s already\n", number, frame.c_str(), pack.c_str());
                return std::nullopt;
            }
            it->frames.push_back(frame);
        }
    }
    return out;
}

}  // namespace pack
