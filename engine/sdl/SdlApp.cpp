#include "engine/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <string>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/Script.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackends.h"
#include "engine/sdl/SdlInput.h"

namespace eng::sdl {
namespace {

constexpr double kStep = 1.0 / 60;
// Frame times are rounded products of 1/60, so a frame meant for a given second can fall a hair
// short of it. This slack keeps the event on that frame instead of the next.
constexpr double kEpsilon = 1e-9;
constexpr double kMaxRealStep = 0.25;  // a stall (debugger, dragged window) is not replayed

// Set by openWindow and cleared when WindowAndRenderer is destroyed; it belongs to that struct,
// and toggleFullscreen just borrows it.
SDL_Window* gWindow = nullptr;

// A run that writes captures uses the virtual clock and ends after the last one.
bool isCaptureRun(const Options& o, const ScriptPlayer& script) {
    return !o.screenshot.empty() || script.lastCaptureTime() >= 0;
}

// SDL and its image and font libraries, shut down in reverse order.
struct SdlLibraries {
    // Stays false when the constructor gives up early. The destructor runs even then and shuts
    // down whatever was started.
    bool ok = false;
    explicit SdlLibraries(bool capture) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (!capture) {
                log("sdl: cannot start video: %s", SDL_GetError());
                return;
            }
            log("sdl: no display (%s); capturing with the offscreen video driver", SDL_GetError());
            // SDL picks its video driver during SDL_Init, so the hint has to be in place before
            // the second attempt.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                log("sdl: cannot start the offscreen video driver: %s", SDL_GetError());
                return;
            }
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (TTF_Init() != 0) {
            log("sdl: cannot start SDL_ttf: %s", TTF_GetError());
            return;
        }
        ok = true;
    }
    ~SdlLibraries() {
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// Owns both handles. The renderer goes before the window it draws to, and either may be null after
// a failed openWindow.
struct WindowAndRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~WindowAndRenderer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        gWindow = nullptr;
    }
};

// The render driver named by --renderer or SDL_RENDER_DRIVER; empty when none is.
std::string wantedRenderer(const Options& o) {
    if (!o.renderer.empty()) return o.renderer;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return hint ? hint : "";
}

// SDL's index of a render driver, or -1 (with the ones there are logged) when it has none of that name.
int renderDriverIndex(const std::string& name) {
    std::string known;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
        if (SDL_strcasecmp(info.name, name.c_str()) == 0) return i;
        known += known.empty() ? info.name : std::string(", ") + info.name;
    }
    log("sdl: no renderer '%s' (there are: %s)", name.c_str(), known.c_str());
    return -1;
}

bool openWindow(const Options& o, bool capture, WindowAndRenderer& out) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    out.window = SDL_CreateWindow("Tabula", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!out.window) {
        log("sdl: cannot open a window: %s", SDL_GetError());
        return false;
    }
    gWindow = out.window;
    // Its own icon too, for window managers that do not take it from the desktop entry.
    if (SDL_Surface* icon = IMG_Load(fullPath("icon/tabula.png").c_str())) {
        SDL_SetWindowIcon(out.window, icon);
        SDL_FreeSurface(icon);
    } else {
        log("sdl: no window icon: %s", IMG_GetError());
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A capture waits for no display refresh: its clock is virtual.
    const Uint32 vsync = capture ? 0 : SDL_RENDERER_PRESENTVSYNC;
    if (const std::string wanted = wantedRenderer(o); !wanted.empty()) {
        // A renderer asked for by name is that one or none, so a run meant to try it never
        // quietly shows another.
        const int index = renderDriverIndex(wanted);
        if (index < 0) return false;
        out.renderer = SDL_CreateRenderer(out.window, index, vsync);
        if (!out.renderer) {
            log("sdl: cannot make the %s renderer: %s", wanted.c_str(), SDL_GetError());
            return false;
        }
    } else {
        // Captures are drawn by the software renderer so they look the same on every machine.
        const bool software = capture || driver == "offscreen" || driver == "dummy";
        if (!software) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!out.renderer) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!out.renderer) {
        log("sdl: cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(out.renderer, &info);
    const bool hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const std::string limit = info.max_texture_width > 0 && info.max_texture_height > 0
                                  ? std::to_string(info.max_texture_width) + "x" + std::to_string(info.max_texture_height)
                                  : std::string("any size");
    log("sdl: %s video, %s renderer%s, textures up to %s", driver.c_str(), info.name ? info.name : "?",
        hasVsync ? " with vsync" : "", limit.c_str());
    return true;
}

// A failed query or an empty size is ignored, and the director keeps the last size it was given.
void updateWindowSize(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) Director::get().setWindowSize(w, h);
}

class FrameLoop {
public:
    FrameLoop(const Options& o, const AppHooks& hooks, std::vector<ScriptEvent> script, SDL_Renderer* renderer)
        : hooks_(hooks), script_(std::move(script)), renderer_(renderer) {
        capture_ = isCaptureRun(o, script_);
        capturedFramesOnly_ = capture_ && o.capturedFramesOnly;
        if (!o.screenshot.empty()) {
            shotFile_ = o.screenshot;
            shotAt_ = o.at;
        }
        endTime_ = std::max(shotFile_.empty() ? -1.0 : shotAt_, script_.lastCaptureTime());
    }

    int run(SdlBackends& backends) {
        backends_ = &backends;
        Director& director = Director::get();
        uint64_t lastCounter = SDL_GetPerformanceCounter();
        double now = 0, previous = 0;
        for (uint64_t frame = 0;; ++frame) {
            if (capture_) {
                now = double(frame) * kStep;
            } else if (frame > 0) {
                const uint64_t counter = SDL_GetPerformanceCounter();
                now += std::min(kMaxRealStep, double(counter - lastCounter) / double(SDL_GetPerformanceFrequency()));
                lastCounter = counter;
            }
            pollEvents(director);
            playScript(director, now, /*captures=*/false);
            input_.syncTextInput(director);
            audio().pump();
            director.tick(float(now - previous));
            previous = now;
            if (capturedFramesOnly_ && !captureDue(now)) {
                // An undrawn frame still takes a moment, so the threads the game waits on (the
                // network service) keep some pace with the clock.
                SDL_Delay(1);
            } else if (!background_) {
                backends.drawFrame();
                playScript(director, now, /*captures=*/true);
                if (!shotFile_.empty() && now + kEpsilon >= shotAt_) {
                    if (!saveScreenshot(renderer_, shotFile_)) exitCode_ = 1;
                    shotFile_.clear();
                }
                SDL_RenderPresent(renderer_);
                if (hooks_.onFrameShown) hooks_.onFrameShown(frame);
            }
            if (quit_ || director.isEnded()) break;
            if (capture_ && now + kEpsilon >= endTime_ && shotFile_.empty() && script_.finished()) break;
            if (!capture_) pace(lastCounter);
        }
        return exitCode_;
    }

private:
    void pollEvents(Director& director) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_APP_WILLENTERBACKGROUND: goBackground(); break;
                case SDL_APP_DIDENTERFOREGROUND: goForeground(); break;
                case SDL_WINDOWEVENT:
                    // The window's pixels may be gone or shown anew: the next frame is drawn whole.
                    if (backends_) backends_->renderer().redrawWhole();
                    // Minimised or hidden is the desktop's "background"; shown again is the way back.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                        goBackground();
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                        goForeground();
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateWindowSize(renderer_);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11) {
                        if (!e.key.repeat) toggleFullscreen();
                        break;
                    }
                    input_.handle(e, director);
                    break;
                default: input_.handle(e, director); break;
            }
        }
    }

    // Input events before the tick; captures and quit after the frame is drawn.
    void playScript(Director& director, double now, bool captures) {
        // Stops at the first due event of the other sort, which keeps the script's order. With a
        // tap, a screenshot and a key all due, the first call plays the tap, the second writes the
        // screenshot, and the key waits for the next frame.
        while (const ScriptEvent* e = script_.peekDue(now + kEpsilon)) {
            const bool isCapture = e->kind == ScriptEvent::Kind::Screenshot || e->kind == ScriptEvent::Kind::Quit;
            if (isCapture != captures) return;
            script_.pop();
            switch (e->kind) {
                case ScriptEvent::Kind::Down: director.touchBegan(0, e->pos); break;
                case ScriptEvent::Kind::Move: director.touchMoved(0, e->pos); break;
                case ScriptEvent::Kind::Up: director.touchEnded(0, e->pos); break;
                case ScriptEvent::Kind::Key:
                    if (e->key == KeyCode::F11) {
                        toggleFullscreen();
                    } else {
                        // Press and release fall in the same frame, so a scripted key is never
                        // held down across a tick.
                        input_.key(e->key, true, director);
                        input_.key(e->key, false, director);
                    }
                    break;
                case ScriptEvent::Kind::Text: director.textInput(e->text); break;
                case ScriptEvent::Kind::Screenshot:
                    // A failed capture changes the exit code, but the run goes on with the
                    // remaining events.
                    if (!saveScreenshot(renderer_, e->text)) exitCode_ = 1;
                    break;
                case ScriptEvent::Kind::Quit: quit_ = true; break;
            }
        }
    }

    // After the input of this frame has been played: whether a capture is written at it.
    bool captureDue(double now) const {
        const ScriptEvent* e = script_.peekDue(now + kEpsilon);
        return (e && e->kind == ScriptEvent::Kind::Screenshot) || (!shotFile_.empty() && now + kEpsilon >= shotAt_);
    }

    void goBackground() {
        // Minimising can bring both a minimised and a hidden event; the flag lets the hook run
        // once and keeps the two hooks alternating.
        if (background_) return;
        background_ = true;
        if (hooks_.onBackground) hooks_.onBackground();
    }
    void goForeground() {
        if (!background_) return;
        background_ = false;
        if (hooks_.onForeground) hooks_.onForeground();
    }

    // Real-time pacing at the director's frame interval: vsync's wait counts as time spent, so
    // a 60 Hz display adds no delay and a faster one (or no vsync) is held to the interval.
    // In the background the loop idles until an event comes.
    void pace(uint64_t frameStart) {
        if (background_) {
            // With a null event SDL leaves what arrived in the queue for pollEvents. The 100 ms
            // limit keeps the loop turning about ten times a second meanwhile.
            SDL_WaitEventTimeout(nullptr, 100);
            return;
        }
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
        // The floor of 1 ms covers a frame interval of zero.
        const double interval = std::max(0.001, double(Director::get().getFrameInterval()));
        // Cut to whole milliseconds: with an interval of 16.67 ms and 5 ms spent, the delay is 11
        // ms.
        if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000));
    }

    const AppHooks& hooks_;
    ScriptPlayer script_;
    SDL_Renderer* renderer_;
    SdlInput input_;
    bool capture_ = false;
    bool capturedFramesOnly_ = false;
    std::string shotFile_;
    double shotAt_ = 0, endTime_ = -1;
    bool background_ = false;
    bool quit_ = false;
    SdlBackends* backends_ = nullptr;
    int exitCode_ = 0;
};

// No path gives an empty list, which is a normal run without a script; nullopt means the file
// could not be read, and run() then returns 1.
std::optional<std::vector<ScriptEvent>> loadScript(const std::string& path) {
    if (path.empty()) return std::vector<ScriptEvent>{};
    auto text = readFile(path);
    if (!text) {
        log("script: cannot read '%s'", path.c_str());
        return std::nullopt;
    }
    return parseScript(*text, path);
}

}  // namespace

int run(const Options& o, const AppHooks& hooks) {
#ifdef __GLIBC__
    // Pictures are large and come and go with the screens. A fixed threshold (glibc's own rises
    // after the first big free) keeps each big buffer in a mapping of its own, so freeing it
    // gives the memory back instead of leaving a hole in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    if (!o.assets.empty()) setResourceRoot(o.assets);
    if (o.seed) sharedRandom().seed(*o.seed);
    auto script = loadScript(o.script);
    if (!script) return 1;
    const bool capture = isCaptureRun(o, ScriptPlayer(*script));
    // Touches arrive as finger events; SDL's mouse copies of them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A capture stays on the CPU: the software renderer's window surface is not handed to GL.
    if (capture) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlLibraries libs(capture);
    if (!libs.ok) return 1;
    WindowAndRenderer wr;
    if (!openWindow(o, capture, wr)) return 1;
    SDL_StopTextInput();  // on until a text field asks for the keyboard

    int code = 0;
    {
        SdlBackends backends(wr.renderer);
        SdlAudio sound;
        setAudioBackend(&sound);
        updateWindowSize(wr.renderer);
        Director::get().getInput().setOnScreenKeyboard(SDL_HasScreenKeyboardSupport() == SDL_TRUE);
        if (hooks.onLaunch) hooks.onLaunch();
        FrameLoop loop(o, hooks, std::move(*script), wr.renderer);
        code = loop.run(backends);
        audio().stopAll();
        setAudioBackend(nullptr);
    }
    return code;
}


void toggleFullscreen() {
    if (!gWindow) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes the plain full-screen one,
    // so the whole mask is compared and not just tested for non-zero.
    const bool full = (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(gWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("sdl: cannot switch full screen: %s", SDL_GetError());
}

}  // namespace eng::sdl
