/*
 * Sorts source paths into parts of the tree and decides which part may include which.
 * readIncludes() pulls the include lines out of a text, and forbidden() judges one of them by
 * passing both ends through partOf(). Nothing is kept between calls and no file is opened here, so
 * paths are judged by spelling alone and must be relative to the source root with forward slashes.
 */
#include "tools/includes/IncludeGraph.h"

namespace includes {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The parts the platform layer must not reach; the bridge declarations in game/jni/ are not among
// them.
bool isGameCode(Part p) { return p == Part::Rules || p == Part::Kit || p == Part::Game || p == Part::Program; }

// The backends' libraries, which only a backend (or the program that picks one) may use.
bool isBackendLibrary(std::string_view system) { return startsWith(system, "SDL"); }

}  // namespace

// The first matching prefix wins, so narrow folders must come before the wide ones: with "engine/"
// tested first, "engine/sdl/Window.cpp" would count as EngineCore and escape the backend rules.
Part partOf(std::string_view path) {
    if (startsWith(path, "engine/sdl/") || startsWith(path, "engine/headless/")) return Part::Backend;
    if (startsWith(path, "engine/")) return Part::EngineCore;
    if (startsWith(path, "game/rules/")) return Part::Rules;
    if (startsWith(path, "game/kit/")) return Part::Kit;
    if (startsWith(path, "game/jni/")) return Part::Platform;
    if (path == "game/main.cpp" || startsWith(path, "game/SimulateCli.")) return Part::Program;
    if (startsWith(path, "game/")) return Part::Game;
    if (startsWith(path, "net/")) return Part::Net;
    return Part::Other;
}

// The returned reasons are string literals, so a caller may keep the pointer. System includes are
// judged by name only and never reach the part table below.
const char* forbidden(std::string_view from, std::string_view target, bool system) {
    const Part f = partOf(from);
    if (system) {
        if (isBackendLibrary(target) && f != Part::Backend && f != Part::Program && f != Part::Other)
            return "only a backend uses SDL";
        if (target == "jni.h" && f != Part::Platform && f != Part::Other) return "only the platform layer uses JNI";
        return nullptr;
    }
    const Part t = partOf(target);
    switch (f) {
        case Part::EngineCore:
            // Tested before the wider check so that a backend gets its own message. The wider
            // check names what is allowed, so a target that falls under Other is refused too.
            if (t == Part::Backend) return "the engine core includes a backend";
            if (t != Part::EngineCore) return "the engine core includes game or network code";
            return nullptr;
        case Part::Backend:
            if (t != Part::EngineCore && t != Part::Backend) return "a backend includes game or network code";
            return nullptr;
        case Part::Rules:
            if (t != Part::EngineCore && t != Part::Rules)
                return "the rules include scenes, the kit, a backend or a platform";
            return nullptr;
        // Scenes and the kit have a list of refusals instead, so what it does not name passes.
        // Under game/jni/, "game/jni/Bridge.h" passes, but "game/jni/android/Bridge.h" has a
        // further slash and is refused.
        case Part::Kit:
        case Part::Game:
            if (t == Part::Backend) return "a scene includes a backend";
            if (t == Part::Program || t == Part::Net) return "a scene includes the program or the LAN service";
            // The bridge declarations (game/jni/*.h) are the game's view of the platform.
            if (t == Part::Platform && target.find('/', std::string_view("game/jni/").size()) != std::string_view::npos)
                return "a scene includes a platform build, not the bridge declarations";
            return nullptr;
        case Part::Platform:
            if (isGameCode(t)) return "the platform layer includes game code";
            if (t == Part::Backend) return "the platform layer includes a backend";
            return nullptr;
        case Part::Net:
            if (t != Part::EngineCore && t != Part::Net) return "the LAN service includes game code";
            return nullptr;
        case Part::Program:
        case Part::Other:
            return nullptr;
    }
    return nullptr;
}

// Works line by line without a preprocessor, so includes in every #if branch are listed. Spaces
// around the # are accepted; an include through a macro has no quote or bracket and is skipped.
std::vector<Include> readIncludes(std::istream& in) {
    std::vector<Include> out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) continue;
        const char close = line[i] == '"' ? '"' : '>';
        const size_t end = line.find(close, i + 1);
        if (end == std::string::npos) continue;
        out.push_back({n, line.substr(i + 1, end - i - 1), close == '>'});
    }
    return out;
}

}  // namespace includes
