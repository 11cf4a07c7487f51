/*
 * Reads a plist sprite sheet into a TexturePack, metadata first, because the format picks the
 * frame reader and the size and pages limit what a frame may claim. A plist dict is a flat list
 * where each key is followed by its value, so lookups go through dictValue and small readers turn
 * the node into a typed value. A missing key becomes a null node and then an empty optional, which
 * is how defaults are applied. Trouble with the document as a whole returns nullopt, while a bad
 * frame is logged and dropped and the others are kept.
 */
#include "engine/TexturePack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/Log.h"

namespace eng {
namespace {

// The value element that follows <key>name</key> in a plist <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    // Looks at direct children only, so a key of the same name in a nested dict is not found. The
    // first match wins, and a null dict simply has no children.
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (std::strcmp(n.name(), "key") == 0 && std::strcmp(n.child_value(), key) == 0) {
            // Steps over text or comments between the key and its value; null when the key comes
            // last.
            pugi::xml_node v = n.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            return v;
        }
    }
    return {};
}

std::optional<float> numberValue(pugi::xml_node v) {
    if (!v) return std::nullopt;
    const char* text = v.child_value();
    char* end = nullptr;
    float f = std::strtof(text, &end);
    // end == text covers empty and non-numeric text. strtof also accepts "inf" and "nan", hence
    // the finite check. Characters after the number are ignored.
    if (end == text || !std::isfinite(f)) return std::nullopt;
    return f;
}

// A plist boolean is an empty element, so its name carries the value; a missing key reads as
// false.
bool boolValue(pugi::xml_node v) { return v && std::strcmp(v.name(), "true") == 0; }

std::optional<Vec2> pairValue(pugi::xml_node v) {
    if (!v) return std::nullopt;
    auto n = parsePlistNumbers(v.child_value(), 2);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Rect> rectValue(pugi::xml_node v) {
    if (!v) return std::nullopt;
    auto n = parsePlistNumbers(v.child_value(), 4);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

// Format 0: plain numbers, y of the offset already pointing up.
std::optional<SpriteFrame> frameFormat0(pugi::xml_node d) {
    auto x = numberValue(dictValue(d, "x")), y = numberValue(dictValue(d, "y"));
    auto w = numberValue(dictValue(d, "width")), h = numberValue(dictValue(d, "height"));
    // Position and size are required; the offset and original size below have defaults.
    if (!x || !y || !w || !h) return std::nullopt;
    SpriteFrame f;
    f.rect = Rect(*x, *y, *w, *h);
    f.offset = Vec2(numberValue(dictValue(d, "offsetX")).value_or(0),
                    numberValue(dictValue(d, "offsetY")).value_or(0));
    auto ow = numberValue(dictValue(d, "originalWidth"));
    auto oh = numberValue(dictValue(d, "originalHeight"));
    // A negative original size counts by its magnitude, and a missing one means the frame's own
    // size.
    f.originalSize = Size(ow ? std::fabs(*ow) : *w, oh ? std::fabs(*oh) : *h);
    return f;
}

// The key names of formats 1 to 3; they differ in names, not in meaning.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
    const char* spriteSize;  // null when the format has none
};
// Also serves format 1, since parseTexturePack picks the other set for format 3 only.
constexpr FrameKeys kKeysFormat2{"frame", "offset", "rotated", "sourceSize", nullptr};
constexpr FrameKeys kKeysFormat3{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize", "spriteSize"};

std::optional<SpriteFrame> frameByKeys(pugi::xml_node d, const FrameKeys& keys) {
    auto rect = rectValue(dictValue(d, keys.rect));
    if (!rect) return std::nullopt;
    SpriteFrame f;
    f.rect = *rect;
    // When the separate size is present it replaces the one inside the rectangle, and it must do
    // so before originalSize falls back to rect.size.
    if (keys.spriteSize) {
        if (auto size = pairValue(dictValue(d, keys.spriteSize))) f.rect.size = Size(size->x, size->y);
    }
    f.rotated = boolValue(dictValue(d, keys.rotated));
    f.offset = pairValue(dictValue(d, keys.offset)).value_or(Vec2());
    auto source = pairValue(dictValue(d, keys.sourceSize));
    f.originalSize = source ? Size(source->x, source->y) : f.rect.size;
    return f;
}

std::vector<std::string> aliasesOf(pugi::xml_node d) {
    std::vector<std::string> out;
    pugi::xml_node array = dictValue(d, "aliases");
    for (pugi::xml_node s = array.child("string"); s; s = s.next_sibling("string")) {
        // Empty aliases are dropped; without an aliases array the loop does not run.
        if (*s.child_value()) out.emplace_back(s.child_value());
    }
    return out;
}

bool frameIsSound(const SpriteFrame& f, Size texture) {
    const Rect& r = f.rect;
    if (r.origin.x < 0 || r.origin.y < 0 || r.size.width <= 0 || r.size.height <= 0) return false;
    if (f.originalSize.width <= 0 || f.originalSize.height <= 0) return false;
    return frameFitsTexture(f, texture);
}

}  // namespace

bool frameFitsTexture(const SpriteFrame& f, Size texture) {
    // An unknown texture size cannot rule a frame out.
    if (texture.width <= 0 || texture.height <= 0) return true;
    const Rect& r = f.rect;
    // A rotated frame lies on its side in the texture while rect keeps the upright size. A rotated
    // 100 by 20 frame covers 20 by 100, so it fits a 64 by 128 texture, which it would not
    // upright.
    float w = f.rotated ? r.size.height : r.size.width;
    float h = f.rotated ? r.size.width : r.size.height;
    return r.origin.x + w <= texture.width && r.origin.y + h <= texture.height;
}

// Braces and commas are plain separators and nesting is not checked; the exact count is what
// guards the shape. "{{1,2},{3,4}}" with count 4 gives 1 2 3 4, while "{1,2}" with count 4 gives
// nullopt.
std::optional<std::vector<float>> parsePlistNumbers(const std::string& text, size_t count) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float f = std::strtof(p, &end);
        if (end == p || !std::isfinite(f)) return std::nullopt;
        out.push_back(f);
        // strtof has consumed at least one character here, so the loop moves on.
        p = end;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::optional<TexturePack> parseTexturePack(const std::string& xml, const std::string& source) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("frames: %s is not valid XML (%s)", source.c_str(), parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!root || std::strcmp(frames.name(), "dict") != 0) {
        log("frames: %s has no frames dictionary", source.c_str());
        return std::nullopt;
    }
    TexturePack pack;
    pugi::xml_node meta = dictValue(root, "metadata");
    // A sheet without metadata or a format key is read as format 0.
    pack.format = int(numberValue(dictValue(meta, "format")).value_or(0));
    if (pack.format < 0 || pack.format > 3) {
        log("frames: %s uses unsupported format %d", source.c_str(), pack.format);
        return std::nullopt;
    }
    pack.textureFileName = dictValue(meta, "textureFileName").child_value();
    if (pack.textureFileName.empty()) pack.textureFileName = dictValue(meta, "realTextureFileName").child_value();
    if (auto size = pairValue(dictValue(meta, "size"))) pack.textureSize = Size(size->x, size->y);
    pugi::xml_node pages = dictValue(meta, "pages");
    for (pugi::xml_node s = pages.child("string"); s; s = s.next_sibling("string")) pack.pages.emplace_back(s.child_value());
    // Without a page list there is a single page, number 0.
    const int pageCount = pack.pages.empty() ? 1 : int(pack.pages.size());

    for (pugi::xml_node n = frames.first_child(); n; n = n.next_sibling()) {
        // Values are siblings of their keys, so they pass through this loop too and are skipped
        // here.
        if (std::strcmp(n.name(), "key") != 0) continue;
        pugi::xml_node d = n.next_sibling();
        while (d && d.type() != pugi::node_element) d = d.next_sibling();
        std::string name = n.child_value();
        std::optional<SpriteFrame> frame;
        // A value that is not a dict leaves frame empty, and the check below drops it.
        if (std::strcmp(d.name(), "dict") == 0) {
            frame = pack.format == 0 ? frameFormat0(d)
                  : frameByKeys(d, pack.format == 3 ? kKeysFormat3 : kKeysFormat2);
        }
        const int page = int(numberValue(dictValue(d, "page")).value_or(0));
        // Only the first page's size is known here; frames on the others are checked loosely.
        const Size bounds = page == 0 ? pack.textureSize : Size();
        // The test for an empty frame comes first because frameIsSound dereferences it. A page
        // number outside the list also drops the frame.
        if (!frame || name.empty() || page < 0 || page >= pageCount || !frameIsSound(*frame, bounds)) {
            log("frames: skipping malformed frame '%s' in %s", name.c_str(), source.c_str());
            continue;
        }
        // Frames keep the order of the file, and a repeated name is added again rather than
        // merged.
        pack.frames.push_back({name, *frame, pack.format == 3 ? aliasesOf(d) : std::vector<std::string>{}, page});
    }
    return pack;
}

}  // namespace eng
