// The platform services as static calls into the app's Java part. Class, method and descriptor
// of every call are fixed by the Java side; a few deliberately reuse another method (logEvent
// goes to logScreen, isBannerLoaded asks hasInternetAccess, both interstitials go to
// showCrossInterstitial) and stay that way.
#include <jni.h>

#include "game/jni/Platform.h"
#include "game/jni/jvm/JniCall.h"

namespace platform {
namespace {
// Each name is resolved when a call needs it, so a class absent from the app costs a log line and
// a default result rather than a failure at load time.
constexpr const char* kBanner = "com/lumostudio/library/VmaxBannerWrapperNoAPI";
constexpr const char* kChartboost = "com/lumostudio/library/ChartboostWrapper";
constexpr const char* kVideo = "com/lumostudio/library/VmaxInterstitialVideoWrapper";
constexpr const char* kInterstitial = "com/lumostudio/library/VmaxInterstitialWrapper";
constexpr const char* kTriggered = "com/lumostudio/library/AdMobTriggeredAdsWrapper";
constexpr const char* kFirebase = "com/lumostudio/library/FirebaseWrapper";
constexpr const char* kAnalytics = "com/lumostudio/library/AnalyticsWrapper";
// The two exports at the end spell out this class in their names, so moving it in Java means
// changing them as well.
constexpr const char* kWrapper = "com/lumostudio/wrapper/VuzoduzaWrapper";
constexpr const char* kActivity = "com/tarvogames/tallowcrest/AppActivity";
constexpr const char* kPlayGames = "com/lumostudio/wrapper/VuzoduzaPlayGames";

// Shared by the calls that take one or two strings and return nothing. A method with another
// result or an int argument writes its own descriptor in place.
constexpr const char* kString1 = "(Ljava/lang/String;)V";
constexpr const char* kString2 = "(Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

void showBanner() { jni::callStaticVoid(kBanner, "showBanner", "()V"); }
void hideBanner() { jni::callStaticVoid(kBanner, "hideBanner", "()V"); }
void changeBannerToTop() { jni::callStaticVoid(kBanner, "changeBannerToTop", "()V"); }
void changeBannerToBottom() { jni::callStaticVoid(kBanner, "changeBannerToBottom", "()V"); }

void showInterstitial() { jni::callStaticVoid(kChartboost, "showCrossInterstitial", "()V"); }
void showCrossPromotion() { jni::callStaticVoid(kChartboost, "showCrossInterstitial", "()V"); }
void showInterstitialID() { jni::callStaticVoid(kChartboost, "showInterstitialID", "()V"); }
void showInterstitialEN() { jni::callStaticVoid(kChartboost, "showInterstitialEN", "()V"); }
void showInterstitialVideo() { jni::callStaticVoid(kVideo, "showInterstitialVideo", "()V"); }
// A failed call also gives false, so it reads as no video being available.
bool isInterstitialVideoAvailable() { return jni::callStaticBool(kVideo, "isInterstitialVideoAvailable", "()Z"); }
void showCloseAds() { jni::callStaticVoid(kInterstitial, "showInterstitial", "()V"); }
void showCloseAdsMust() { jni::callStaticVoid(kInterstitial, "showInterstitialMust", "()V"); }

bool isTriggeredAdsReady() { return jni::callStaticBool(kTriggered, "isTriggeredAdsReady", "()Z"); }
void showTriggeredAds() { jni::callStaticVoid(kTriggered, "showTriggeredAds", "()V"); }

// The view need not end in a zero byte: its length is carried along until the Java string is made.
void logScreen(std::string_view screen) { jni::callStaticVoid(kFirebase, "logScreen", kString1, screen); }
void logEvent(std::string_view screen) { jni::callStaticVoid(kFirebase, "logScreen", kString1, screen); }
// This is the function that reaches Firebase's Java logEvent, with two strings. The native
// logEvent above takes one and ends in logScreen.
void logAction(std::string_view a, std::string_view b) { jni::callStaticVoid(kFirebase, "logEvent", kString2, a, b); }
void logScreenGA(std::string_view screen) { jni::callStaticVoid(kAnalytics, "logScreen", kString1, screen); }
void logEventGA(std::string_view a, std::string_view b) { jni::callStaticVoid(kAnalytics, "logEvent", kString2, a, b); }

// Gives the same answer as isInternetAvailable, so true says nothing about a banner. Loading and
// failure are reported through the two callbacks at the end.
bool isBannerLoaded() { return jni::callStaticBool(kWrapper, "hasInternetAccess", "()Z"); }
// An empty result can mean that the call failed, since errors are logged and not passed on.
std::string getUUID() { return jni::callStaticString(kWrapper, "getUUID", "()Ljava/lang/String;"); }
std::string getCountry() { return jni::callStaticString(kWrapper, "getCountry", "()Ljava/lang/String;"); }
bool isInternetAvailable() { return jni::callStaticBool(kWrapper, "hasInternetAccess", "()Z"); }
// The duration crosses as a plain int, with no conversion of its unit here.
void displayToast(std::string_view msg, int duration) {
    jni::callStaticVoid(kWrapper, "showToast", "(Ljava/lang/String;I)V", msg, duration);
}
void showMore() { jni::callStaticVoid(kWrapper, "showMore", "()V"); }
void showRate() { jni::callStaticVoid(kWrapper, "showRate", "()V"); }
void showMail() { jni::callStaticVoid(kWrapper, "showMail", "()V"); }
void openOtherApps(std::string_view packageName) { jni::callStaticVoid(kWrapper, "openOtherApp", kString1, packageName); }
// The Java method is called directly, so the calling thread is held until it returns. A Java
// exception on the way is logged and yields "".
std::string getStringFromURL(std::string_view url) {
    return jni::callStaticString(kWrapper, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;", url);
}
void shareFB() { jni::callStaticVoid(kActivity, "share", "()V"); }

bool isGPGSignedIn() { return jni::callStaticBool(kPlayGames, "getSignedInGPGS", "()Z"); }
void GPGOpenLeaderboard() { jni::callStaticVoid(kPlayGames, "getLeaderboardGPGS", "()V"); }
// The order follows the descriptor, int and then string. Swapped, the string reference would sit
// where Java reads the score.
void GPGSubmitScore(int score, std::string_view leaderboardId) {
    jni::callStaticVoid(kPlayGames, "submitScoreGPGS", "(ILjava/lang/String;)V", score, leaderboardId);
}
std::string GPGGetPlayerName() { return jni::callStaticString(kPlayGames, "getPlayerNameGPGS", "()Ljava/lang/String;"); }
// False can mean not loaded or a failed call.
bool GPGIsScoreLoaded(std::string_view leaderboardId) {
    return jni::callStaticBool(kPlayGames, "isScoreLoaded", "(Ljava/lang/String;)Z", leaderboardId);
}
// A 0 may be a real score or the default of a failed call; the return value alone cannot tell them
// apart.
int GPGGetScore(std::string_view leaderboardId) {
    return jni::callStaticInt(kPlayGames, "getScore", "(Ljava/lang/String;)I", leaderboardId);
}

}  // namespace platform

// The Java wrapper reports the banner's state, possibly on a thread of its own.
extern "C" JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaWrapper_onBannerAdsLoaded(JNIEnv*, jclass) {
    // Nothing here moves the call to another thread, so the listener runs on the one Java used and
    // must allow for that.
    platform::events().onBannerAdsLoaded();
}
extern "C" JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaWrapper_onBannerAdsFailedToLoad(JNIEnv*, jclass) {
    platform::events().onBannerAdsFailedToLoad();
}
