// The parts of the platform layer that both builds share: the receivers the game installs, the
// URL opener, the addresses and the absent rewarded videos.
#include <atomic>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "game/jni/Links.h"
#include "game/jni/Nearby.h"
#include "game/jni/Platform.h"

namespace nearby {
namespace {

// Not owned. Atomic because the game may install or remove the receiver while a callback arrives
// on another thread.
std::atomic<Listener*> gListener{nullptr};

void dropped(const char* callback) { eng::log("NEARBY: no listener installed, %s dropped", callback); }

// The callbacks may arrive on any thread; the listener is read once per callback.
template <class Call>
void forward(const char* callback, Call call) {
    // The pointer is loaded into a local so that the test and the call see the same listener, even
    // if setListener(nullptr) runs in between. Such a call can still be under way after the
    // uninstall, so the listener object has to stay alive.
    if (Listener* l = gListener.load()) call(*l);
    else dropped(callback);
}

class Forwarder final : public Listener {
public:
    void onServiceStarted() override {
        forward("onServiceStarted", [](Listener& l) { l.onServiceStarted(); });
    }
    void onServiceFailed(int code) override {
        forward("onServiceFailed", [code](Listener& l) { l.onServiceFailed(code); });
    }
    void onStartRoomResult(bool ok) override {
        forward("onStartRoomResult", [ok](Listener& l) { l.onStartRoomResult(ok); });
    }
    void onStartDiscoveryResult(bool ok) override {
        forward("onStartDiscoveryResult", [ok](Listener& l) { l.onStartDiscoveryResult(ok); });
    }
    void onConnectingResult(bool ok) override {
        forward("onConnectingResult", [ok](Listener& l) { l.onConnectingResult(ok); });
    }
    void onAcceptingClient(const std::string& id, const std::string& name) override {
        // Capturing by reference is enough here because forward runs the lambda before it returns.
        forward("onAcceptingClient", [&](Listener& l) { l.onAcceptingClient(id, name); });
    }
    void onMessageReceived(const std::string& sender, const std::string& text) override {
        forward("onMessageReceived", [&](Listener& l) { l.onMessageReceived(sender, text); });
    }
    void onDisconnected(int seat) override {
        forward("onDisconnected", [seat](Listener& l) { l.onDisconnected(seat); });
    }
    void nativeLog(const std::string& line) override {
        forward("nativeLog", [&](Listener& l) { l.nativeLog(line); });
    }
    bool announcesPlayer(const std::string& text) override {
        // Does not go through forward, which has no result to hand back; with no listener the
        // answer is false and nothing is logged.
        Listener* l = gListener.load();
        return l && l->announcesPlayer(text);
    }
};

Forwarder gForwarder;

}  // namespace

void setListener(Listener* listener) { gListener.store(listener); }
// Always the same object, whatever listener is installed. A service can therefore keep this
// reference from its creation on, and the game can swap receivers behind it.
Listener& events() { return gForwarder; }

}  // namespace nearby

namespace platform {
namespace {

std::atomic<Listener*> gListener{nullptr};

class Forwarder final : public Listener {
public:
    void onBannerAdsLoaded() override {
        // Unlike the nearby callbacks, a banner report without a listener is dropped without a log
        // line.
        if (Listener* l = gListener.load()) l->onBannerAdsLoaded();
    }
    void onBannerAdsFailedToLoad() override {
        if (Listener* l = gListener.load()) l->onBannerAdsFailedToLoad();
    }
};

Forwarder gForwarder;
// Guards gOpener only; gLinks has no lock and relies on main-thread use.
std::mutex gMutex;
UrlOpener gOpener;
Links gLinks;

}  // namespace

void setListener(Listener* listener) { gListener.store(listener); }
Listener& events() { return gForwarder; }

void setUrlOpener(UrlOpener opener) {
    std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

bool openUrl(const std::string& url) {
    UrlOpener opener;
    {
        std::lock_guard lock(gMutex);
        // Copied under the lock and called after it is released, so a slow opener holds up nobody
        // and one that calls setUrlOpener does not deadlock on this non-recursive mutex.
        opener = gOpener;
    }
    eng::log("URL: %s", url.c_str());
    // Calling an empty std::function throws, so a missing opener is turned into false here.
    return opener ? opener(url) : false;
}

std::string unopenedUrlToast(const std::string& url) {
    std::string address = url;
    // Cuts the 7 characters of "mailto:" and everything from the '?': in "mailto:abc?subject=X"
    // the '?' is at 10, so 10 - 7 = 3 characters remain, "abc". Without a '?', npos - 7 is still
    // larger than any text and substr takes the whole rest.
    if (address.starts_with("mailto:")) address = address.substr(7, address.find('?') - 7);
    return "Could not open " + address;
}

Links& links() { return gLinks; }

bool isRewardVideoAvailable() { return false; }
void showRewardVideo() {}

}  // namespace platform
