/*
 * Turns the command line into an Options value and a list of error messages. parseOptions walks
 * the arguments once, storing file and renderer names as given and passing sizes and seconds
 * through strict parsers. A bad argument is logged and noted but does not stop the walk, so one
 * run can report several mistakes.
 */
#include "engine/sdl/Options.h"

#include <charconv>
#include <cmath>
#include <tuple>

#include "engine/Log.h"

namespace eng::sdl {
namespace {

constexpr int kMaxSide = 16384;

// from_chars stops at the first character it cannot use, so the text counts only when `end`
// reaches its end: "12a", "+5" and "" all give nullopt, as does a number too big for long long.
std::optional<long long> parseWhole(const std::string& s, long long lo, long long hi) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> parseSeconds(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    // The split is at the first 'x', so "10x20x30" leaves "20x30" as the height and is refused.
    auto w = parseWhole(text.substr(0, x), 1, kMaxSide);
    auto h = parseWhole(text.substr(x + 1), 1, kMaxSide);
    if (!w || !h) return std::nullopt;
    return std::pair<int, int>{int(*w), int(*h)};
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions out;
    Options& o = out.options;
    auto fail = [&](std::string message) {
        log("options: %s", message.c_str());
        out.errors.push_back(std::move(message));
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--fullscreen" || name == "--captured-frames-only") {
            (name == "--fullscreen" ? o.fullscreen : o.capturedFramesOnly) = true;
            continue;
        }
        const bool takesValue = name == "--screenshot" || name == "--at" || name == "--script" ||
                                name == "--size" || name == "--seed" || name == "--assets" ||
                                name == "--renderer";
        if (!takesValue) {
            fail("unknown option '" + name + "'");
            continue;
        }
        if (i + 1 >= argc) {
            fail("option '" + name + "' needs a value");
            continue;
        }
        // The next argument is the value even when it starts with dashes, so "--at -1" is reported
        // as a bad time and not as an unknown option.
        const std::string value = argv[++i];
        if (name == "--screenshot") {
            o.screenshot = value;
        } else if (name == "--script") {
            o.script = value;
        } else if (name == "--assets") {
            o.assets = value;
        } else if (name == "--renderer") {
            o.renderer = value;
        } else if (name == "--at") {
            if (auto s = parseSeconds(value)) o.at = *s;
            else fail("--at wants seconds (0 or more), not '" + value + "'");
        } else if (name == "--size") {
            if (auto s = parseSize(value)) std::tie(o.width, o.height) = *s;
            else fail("--size wants WIDTHxHEIGHT, not '" + value + "'");
        } else if (name == "--seed") {
            // An unsigned target makes from_chars refuse a minus sign; a number past 64 bits fails
            // through `ec`.
            uint64_t v = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (ec == std::errc() && end == value.data() + value.size() && !value.empty()) o.seed = v;
            else fail("--seed wants a whole number, not '" + value + "'");
        }
    }
    return out;
}

}  // namespace eng::sdl
