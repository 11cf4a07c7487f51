// Opening links with the desktop's handler, and noticing when it cannot.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/SdlApp.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#define TABULA_XDG_OPEN 1
#endif

namespace eng::sdl {

#ifdef TABULA_XDG_OPEN

namespace {

struct Handler {
    pid_t pid;
    std::string url;
    std::function<void(const std::string&)> onFailure;
};
std::vector<Handler> gRunning;  // main thread only

}  // namespace

bool openUrl(const std::string& url, std::function<void(const std::string&)> onLateFailure) {
    std::string arg = url;
    char name[] = "xdg-open";
    char* argv[] = {name, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp reports a handler that is not installed (exec failing) as its result.
    if (int err = posix_spawnp(&pid, name, nullptr, nullptr, argv, environ); err != 0) {
        log("url: cannot open '%s': xdg-open: %s", url.c_str(), std::strerror(err));
        return false;
    }
    gRunning.push_back({pid, url, std::move(onLateFailure)});
    return true;
}

size_t pollOpenedUrls() {
    std::vector<Handler> failed;
    for (auto it = gRunning.begin(); it != gRunning.end();) {
        int status = 0;
        const pid_t done = waitpid(it->pid, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // xdg-open exits non-zero when no application takes the link (no browser, no mail program).
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            log("url: cannot open '%s': xdg-open failed (status %d)", it->url.c_str(),
                done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            failed.push_back(std::move(*it));
        }
        it = gRunning.erase(it);
    }
    // Reported after the list is settled: a callback may open another link.
    for (Handler& h : failed)
        if (h.onFailure) h.onFailure(h.url);
    return gRunning.size();
}

#else

bool openUrl(const std::string& url, std::function<void(const std::string&)>) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log("url: cannot open '%s': %s", url.c_str(), SDL_GetError());
    return false;
}

size_t pollOpenedUrls() { return 0; }

#endif

}  // namespace eng::sdl
