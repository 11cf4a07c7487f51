#include "tools/pack/Packer.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace pack {
namespace {

// Shelf packing at a given atlas width; returns the height used, or -1 when an item is too wide.
int shelve(std::vector<Item>& items, int width, int padding) {
    int x = padding, y = padding, shelf = 0;
    for (auto& it : items) {
        if (it.width + 2 * padding > width) return -1;
        if (x + it.width + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        it.x = x;
        it.y = y;
        x += it.width + padding;
        shelf = std::max(shelf, it.height);
    }
    return y + shelf + padding;
}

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

}  // namespace

std::optional<AtlasSize> place(std::vector<Item>& items, int padding, int maxSide) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.height != b.height) return a.height > b.height;
        return a.name < b.name;
    });
    std::optional<AtlasSize> best;
    int bestWidth = 0;
    for (int width = 256; width <= maxSide; width *= 2) {
        int height = shelve(items, width, padding);
        if (height < 0 || height > maxSide) continue;
        int64_t area = int64_t(width) * height;
        if (!best || area < int64_t(best->width) * best->height) {
            best = AtlasSize{width, height};
            bestWidth = width;
        }
    }
    if (best) shelve(items, bestWidth, padding);
    return best;
}

std::string plist(const std::vector<Item>& items, const std::string& textureFile, AtlasSize size) {
    std::vector<const Item*> sorted;
    for (const auto& it : items) sorted.push_back(&it);
    std::sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) { return a->name < b->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Item* it : sorted) {
        std::string wh = "{" + std::to_string(it->width) + "," + std::to_string(it->height) + "}";
        o << "        <key>" << escape(it->name) << "</key>\n        <dict>\n"
          << "            <key>aliases</key>\n            <array/>\n"
          << "            <key>spriteOffset</key>\n            <string>{0,0}</string>\n"
          << "            <key>spriteSize</key>\n            <string>" << wh << "</string>\n"
          << "            <key>spriteSourceSize</key>\n            <string>" << wh << "</string>\n"
          << "            <key>textureRect</key>\n            <string>{{" << it->x << "," << it->y << "}," << wh
          << "}</string>\n"
          << "            <key>textureRotated</key>\n            <false/>\n        </dict>\n";
    }
    std::string file = escape(textureFile);
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>3</integer>\n"
      << "        <key>pixelFormat</key>\n        <string>RGBA8888</string>\n"
      << "        <key>premultiplyAlpha</key>\n        <false/>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << file << "</string>\n"
      << "        <key>size</key>\n        <string>{" << size.width << "," << size.height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << file << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace pack
