/*
 * Reads atlas text line by line: the first meaningful line sets the texture and its size, and each
 * later one adds a region checked against that size. The first bad line ends the parse with a
 * reason, so a returned atlas has only uniquely named regions.
 */
#include "engine/SkeletonAtlas.h"

#include <sstream>

namespace eng {

int SkeletonAtlas::findRegion(std::string_view name) const {
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].name == name) return static_cast<int>(i);
    return -1;
}

std::optional<SkeletonAtlas> parseSkeletonAtlas(std::string_view text, const std::string& atlasName,
                                                std::string& error) {
    SkeletonAtlas atlas;
    // Keeps the trailing slash: "hero/body.atlas" gives "hero/", and a name without a slash gives
    // an empty folder.
    const size_t slash = atlasName.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : atlasName.substr(0, slash + 1);
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    bool haveHeader = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the '\r' of a CRLF line ending in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, extra;
        if (!haveHeader) {
            // Reading one more field must fail, so surplus text is an error; names therefore
            // cannot contain spaces.
            if (!(fields >> name >> atlas.width >> atlas.height) || (fields >> extra) ||
                atlas.width <= 0 || atlas.height <= 0) {
                error = "line " + std::to_string(lineNo) + ": expected '<texture> <width> <height>'";
                return std::nullopt;
            }
            atlas.texture = folder + name;
            haveHeader = true;
            continue;
        }
        AtlasRegion r;
        if (!(fields >> r.name >> r.x >> r.y >> r.width >> r.height) || (fields >> extra)) {
            error = "line " + std::to_string(lineNo) + ": expected '<region> <x> <y> <w> <h>'";
            return std::nullopt;
        }
        // Touching the edge is allowed: in a texture 256 wide, x 200 with width 56 fits and width
        // 57 does not.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > atlas.width ||
            r.y + r.height > atlas.height) {
            error = "region '" + r.name + "' lies outside the texture";
            return std::nullopt;
        }
        if (atlas.findRegion(r.name) >= 0) {
            error = "region '" + r.name + "' named twice";
            return std::nullopt;
        }
        atlas.regions.push_back(std::move(r));
    }
    if (!haveHeader) {
        error = "no texture line";
        return std::nullopt;
    }
    return atlas;
}

}  // namespace eng
