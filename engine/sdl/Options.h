#pragma once
// Command-line options of the desktop program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

struct Options {
    std::string screenshot;          // --screenshot FILE.png: capture one frame, then exit
    double at = 0;                   // --at SECONDS: virtual time of that frame
    std::string script;              // --script FILE: timed input events (see Script.h)
    int width = 1366, height = 768;  // --size WxH: window size in pixels
    std::optional<uint64_t> seed;    // --seed N: seeds the shared random source
    bool fullscreen = false;         // --fullscreen
    std::string assets;              // --assets DIR: resource root
    std::string renderer;            // --renderer NAME: SDL render driver (opengl, opengles2, software...)
    bool capturedFramesOnly = false; // --captured-frames-only: a capture run draws only the frames it writes
};

struct ParsedOptions {
    Options options;
    /// One readable message per unknown option or bad value; each is also logged.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Parses argv (argv[0] is skipped). Bad values keep the default of their option.
ParsedOptions parseOptions(int argc, const char* const* argv);

/// "1366x768" → (1366, 768); nullopt unless both sides are whole numbers from 1 to 16384.
std::optional<std::pair<int, int>> parseSize(const std::string& text);

}  // namespace eng::sdl
