#pragma once
// The platform services: ads, analytics, toasts, links, device facts and Play Games. One function
// per Java static method of the app's service classes. Two builds implement them: jvm/ calls the
// Java part through JNI, desktop/ puts the desktop's own services behind the same names.
// Nothing here throws or fails loudly: a service that is missing gives false, 0 or "".
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Banner (VmaxBannerWrapperNoAPI).
void showBanner();
void hideBanner();
void changeBannerToTop();
void changeBannerToBottom();

// Interstitials (ChartboostWrapper, VmaxInterstitialVideoWrapper, VmaxInterstitialWrapper).
void showInterstitial();  // the cross-promotion interstitial, as showCrossPromotion
void showCrossPromotion();
void showInterstitialID();
void showInterstitialEN();
void showInterstitialVideo();
bool isInterstitialVideoAvailable();
void showCloseAds();
void showCloseAdsMust();

// On-demand ads (AdMobTriggeredAdsWrapper).
bool isTriggeredAdsReady();
void showTriggeredAds();

// Analytics (FirebaseWrapper, AnalyticsWrapper). logEvent logs a screen name.
void logScreen(std::string_view screen);
void logEvent(std::string_view screen);
void logAction(std::string_view a, std::string_view b);
void logScreenGA(std::string_view screen);
void logEventGA(std::string_view a, std::string_view b);

// Device facts, toasts and links (VuzoduzaWrapper, AppActivity).
bool isBannerLoaded();
std::string getUUID();
std::string getCountry();
bool isInternetAvailable();
/// Shows a short message to the user; duration 0 is short (the game always passes 0).
void displayToast(std::string_view msg, int duration);
void showMore();
void showRate();
void showMail();
void openOtherApps(std::string_view packageName);
std::string getStringFromURL(std::string_view url);
void shareFB();

// Play Games (VuzoduzaPlayGames).
bool isGPGSignedIn();
void GPGOpenLeaderboard();
void GPGSubmitScore(int score, std::string_view leaderboardId);
std::string GPGGetPlayerName();
bool GPGIsScoreLoaded(std::string_view leaderboardId);
int GPGGetScore(std::string_view leaderboardId);

// Rewarded videos are not offered: always false, and showing does nothing.
bool isRewardVideoAvailable();
void showRewardVideo();

// The banner's state, reported by the Java wrapper (on a thread of its own). The game installs
// the receiver; it must outlive the platform layer. Null uninstalls.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void onBannerAdsLoaded() = 0;
    virtual void onBannerAdsFailedToLoad() = 0;
};
void setListener(Listener* listener);
/// Forwards to the installed listener; nothing happens when there is none.
Listener& events();

// Opening a URL is the application's job, not a Java service: the app installs the opener
// (the desktop's link handler on the desktop).
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
/// Asks the application to open url; false if nothing could open it (no opener, or it refused).
/// Without one the URL is only logged.
bool openUrl(const std::string& url);
/// The toast that tells the user a link could not be opened, with its address so that it can be
/// typed in by hand (a mail link gives the bare mail address).
std::string unopenedUrlToast(const std::string& url);
/// Shows that toast (in the caller's build: the shared part calls no toast itself).
inline void showUnopenedUrl(const std::string& url) { displayToast(unopenedUrlToast(url), 0); }

}  // namespace platform
