#pragma once
// The desktop program's frame loop on SDL2.
//
//   int main(int argc, char** argv) {
//       auto parsed = eng::sdl::parseOptions(argc, argv);
//       if (!parsed.ok()) return 2;
//       return eng::sdl::run(parsed.options, {.onLaunch = [] { /* design size, first scene */ },
//                                             .onBackground = ..., .onForeground = ...});
//   }
//
// Each frame: SDL events and due script events become input, the audio player delivers its
// finish callbacks, the director ticks, its draw list is drawn, due captures are written, and
// the frame is presented. With a capture asked for (--screenshot, or a script's screenshot
// lines) the clock is virtual: fixed 1/60 s steps, as fast as the machine goes, so a capture
// shows the same frame on every machine; the program exits after the last capture (with
// --captured-frames-only it draws and presents only the frames it writes). Otherwise
// the clock is the real one, paced at 60 frames a second by vsync (or by waiting).
// Without a display a capture run falls back to SDL's offscreen video driver. The renderer is
// the one named by --renderer or SDL_RENDER_DRIVER, else the software one for a capture and
// the accelerated one for play.
#include <cstdint>
#include <functional>
#include <string>
#include "engine/sdl/Options.h"

namespace eng::sdl {

struct AppHooks {
    /// Once, after the window, the backends and the director (window size set) are ready:
    /// set the game up and run its first scene here.
    std::function<void()> onLaunch = nullptr;
    /// The window was minimised or the system sent the program to the background.
    std::function<void()> onBackground = nullptr;
    /// It came back after onBackground.
    std::function<void()> onForeground = nullptr;
    /// After each frame is presented, with its number from 0 (benchmarks, tools).
    std::function<void(uint64_t frame)> onFrameShown = nullptr;
};

/// Runs until the window is closed, Director::end() is called, or the last capture is written.
/// Returns the exit code: 0, or 1 when SDL cannot start, a script cannot be read or a capture
/// cannot be written.
int run(const Options& options, const AppHooks& hooks);

/// Opens a link (https:, mailto:, ...) with the desktop's handler; false, logged, when nothing
/// can open it. On Linux the handler (xdg-open) runs as a child process: SDL_OpenURL reports
/// success even when there is no handler or it fails, so the child's exit status is waited for
/// instead, and a handler that fails later calls onLateFailure(url) from pollOpenedUrls().
bool openUrl(const std::string& url, std::function<void(const std::string& url)> onLateFailure = nullptr);
/// Reaps the link handlers that have ended, reporting those that failed; once a frame on the
/// main thread. Returns how many are still running.
size_t pollOpenedUrls();

/// F11: between a window and full screen on the desktop's resolution. No-op without a window.
void toggleFullscreen();

}  // namespace eng::sdl
