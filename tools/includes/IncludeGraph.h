#pragma once
// The include graph's rules: which part of the tree a file belongs to, and which includes would
// make the graph run the wrong way (a backend or the game reached from the engine core, scenes
// from the rules, the game from the platform layer, a backend from a scene).
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace includes {

enum class Part {
    EngineCore,  // engine/, not its backends
    Backend,     // engine/sdl/, engine/headless/
    Rules,       // game/rules/
    Kit,         // game/kit/
    Game,        // the rest of game/: scenes and shared state
    Platform,    // game/jni/: bridge declarations and the platform builds
    Net,         // net/: the LAN service
    Program,     // game/main.cpp and its command line
    Other,       // tests, tools, benchmarks, fuzzers: spelling only
};

/// The part a file belongs to, by its path from the source root.
Part partOf(std::string_view path);

/// Null when a file at `from` may include `target` (a path from the source root, or for a system
/// include what stands between the angle brackets), else the rule it breaks.
const char* forbidden(std::string_view from, std::string_view target, bool system);

struct Include {
    int line = 0;
    std::string target;
    bool system = false;  // <...> rather than "..."
};

/// The #include lines of a source text, in order.
std::vector<Include> readIncludes(std::istream& in);

}  // namespace includes
