// GlobalVar's platform service wrappers: what the scenes call for ads, analytics, links, toasts
// and Play Games.
#include "game/GlobalVar.h"

#include "engine/Director.h"
#include "game/jni/Links.h"
#include "game/jni/Platform.h"

namespace {

// The platform reports banner results through this listener, and each one is reduced to the shared
// flag GlobalVar::bannerAdsLoaded. A failed load also clears a flag set by an earlier success, so
// it holds the latest result.
class BannerListener final : public platform::Listener {
public:
    void onBannerAdsLoaded() override { GlobalVar::bannerAdsLoaded = true; }
    void onBannerAdsFailedToLoad() override { GlobalVar::bannerAdsLoaded = false; }
};

// The platform is handed this object's address, so it has static storage and outlives every scene.
BannerListener gBannerListener;

}  // namespace

void GlobalVar::registerListener() { platform::setListener(&gBannerListener); }

void GlobalVar::jniShowBannerAds() { platform::showBanner(); }
void GlobalVar::jniHideBannerAds() { platform::hideBanner(); }
void GlobalVar::jniChangeBannerToTop() { platform::changeBannerToTop(); }
void GlobalVar::jniChangeBannerToBottom() { platform::changeBannerToBottom(); }

// True when the counter is 1, 4, 7 and so on. Zero is ruled out by the remainder as well as by the
// first test.
bool GlobalVar::interstitialDue() { return interstitialCounter > 0 && interstitialCounter % 3 == 1; }

void GlobalVar::jniShowInterstitialAds() {
    if (interstitialDue()) platform::showInterstitial();
    // Counted after the test and on every call, shown or not. Starting from 0, the second call
    // shows an ad (counter 1), then the fifth (counter 4).
    ++interstitialCounter;
}

// At most one ad per return to the menu: the menu shows its own when it is due.
void GlobalVar::showAdBeforeMenu(bool videoAllowed) {
    // This only looks at the counter. The menu's opening calls jniShowInterstitialAds(), which
    // tests the same value and then advances it; counting here too would shift that turn.
    if (interstitialDue()) return;
    if (videoAllowed && platform::isInterstitialVideoAvailable()) {
        platform::showInterstitialVideo();
    } else {
        platform::showCloseAdsMust();
    }
}

void GlobalVar::jniShowInterstitialVideoAds() { platform::showInterstitialVideo(); }
bool GlobalVar::jniIsInterstitialVideoAvailable() { return platform::isInterstitialVideoAvailable(); }
void GlobalVar::jniShowCloseAds() { platform::showCloseAds(); }
void GlobalVar::jniShowCloseAdsMust() { platform::showCloseAdsMust(); }
bool GlobalVar::jniIsTriggeredAdsReady() { return platform::isTriggeredAdsReady(); }
void GlobalVar::jniShowTriggeredAds() { platform::showTriggeredAds(); }

void GlobalVar::jniLogEvent(std::string_view screen) { platform::logEvent(screen); }
void GlobalVar::jniLogAction(std::string_view a, std::string_view b) { platform::logAction(a, b); }

void GlobalVar::jniShowMail() { platform::showMail(); }
void GlobalVar::jniShowRate() { platform::showRate(); }
void GlobalVar::jniShowMore() { platform::showMore(); }
void GlobalVar::jniShareFB() { platform::shareFB(); }
void GlobalVar::jniShowUrl(const std::string& url) {
    // A link that cannot be opened is passed on to showUnopenedUrl(). The page wrappers below go
    // through here, so they share this fallback.
    if (!platform::openUrl(url)) platform::showUnopenedUrl(url);
}
void GlobalVar::jniShowFB() { jniShowUrl(platform::links().facebookPage); }
void GlobalVar::jniShowInstagram() { jniShowUrl(platform::links().instagramPage); }
void GlobalVar::jniShowTwitter() { jniShowUrl(platform::links().twitterPage); }
void GlobalVar::jniShowGooglePlus() { jniShowUrl(platform::links().googlePlusPage); }
void GlobalVar::jniOpenOtherApps(std::string_view packageName) { platform::openOtherApps(packageName); }
void GlobalVar::jniDisplayToast(std::string_view message, int duration) { platform::displayToast(message, duration); }
bool GlobalVar::jniHasInternet() { return platform::isInternetAvailable(); }
// Asks the platform directly; it does not read bannerAdsLoaded, which the listener keeps.
bool GlobalVar::jniIsBannerLoaded() { return platform::isBannerLoaded(); }

void GlobalVar::jniExitApp() { eng::Director::get().end(); }

// A fixed answer: callers take the non-tablet branch on every device. The two functions after it
// do nothing, so calling them has no effect.
bool GlobalVar::jniIsTablet() { return false; }
void GlobalVar::jniLoadAds() {}
void GlobalVar::jniCopyScreenshot() {}

bool GlobalVar::jniIsGPGSignedIn() { return platform::isGPGSignedIn(); }
void GlobalVar::jniGPGOpenLeaderboard() { platform::GPGOpenLeaderboard(); }
void GlobalVar::jniGPGSubmitScore(int score, std::string_view leaderboardId) {
    platform::GPGSubmitScore(score, leaderboardId);
}
std::string GlobalVar::jniGPGGetPlayerName() { return platform::GPGGetPlayerName(); }
bool GlobalVar::jniGPGIsScoreLoaded(std::string_view leaderboardId) { return platform::GPGIsScoreLoaded(leaderboardId); }
int GlobalVar::jniGPGGetScore(std::string_view leaderboardId) { return platform::GPGGetScore(leaderboardId); }
