// The parts of the platform layer that both builds share: the URL opener, the addresses and the
// absent rewarded videos.
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "game/jni/Links.h"
#include "game/jni/Platform.h"

namespace platform {
namespace {
std::mutex gMutex;
UrlOpener gOpener;
}  // namespace

void setUrlOpener(UrlOpener opener) {
    std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

bool openUrl(const std::string& url) {
    UrlOpener opener;
    {
        std::lock_guard lock(gMutex);
        opener = gOpener;
    }
    eng::log("URL: %s", url.c_str());
    return opener ? opener(url) : false;
}

Links& links() {
    static Links value;
    return value;
}

bool isRewardVideoAvailable() { return false; }
void showRewardVideo() {}

}  // namespace platform
