// The platform services on the desktop: no ads, analytics or Play Games to reach, so those are
// logged; toasts go to the overlay queue; links open in the browser through the URL opener.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/Log.h"
#include "engine/Store.h"
#include "game/jni/Links.h"
#include "game/jni/desktop/DesktopServices.h"

namespace desktop {
namespace {

// Store key of the identifier that getUUID creates; under another key, existing installs would get
// a new identifier.
constexpr const char* kUuidKey = "desktop_uuid";

void logAds(const char* what) { eng::log("ADS: %s", what); }

// The characters a URL may carry unescaped. The ranges are spelled out because isalnum depends on
// the locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string percentEncode(std::string_view text) {
    std::string out;
    // Room for '%', two hex digits and the terminating null.
    char hex[4];
    // Taken as unsigned char because a negative char would be widened to int and print as eight
    // hex digits. Each byte is encoded by itself: a space becomes %20, and a two-byte UTF-8
    // character becomes two escapes.
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string randomUuid() {
    std::random_device rd;
    unsigned char b[16];
    // Each draw yields an unsigned int, of which the cast keeps the low 8 bits.
    for (auto& byte : b) byte = static_cast<unsigned char>(rd());
    // Replaces the high four bits and keeps the random low ones: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    // Forces the top two bits to 10, so 0xFF becomes 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

}  // namespace

std::string countryFromLocale(std::string_view locale) {
    const size_t underscore = locale.find('_');
    // Names such as "C" or "C.UTF-8" carry no country and end here.
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = locale.substr(underscore + 1);
    // Drops the encoding or modifier: "US.UTF-8" is cut at 2 to "US", "DE@euro" to "DE". If
    // neither sign occurs, npos keeps the whole rest.
    rest = rest.substr(0, rest.find_first_of(".@"));
    return std::string(rest);
}

void openLink(const std::string& url) {
    if (!platform::openUrl(url)) platform::showUnopenedUrl(url);
}

std::string mailtoUrl(std::string_view address, std::string_view subject) {
    std::string url = "mailto:";
    url += address;
    // Only the subject is encoded, "My App" giving "?subject=My%20App"; the address goes in as it
    // stands.
    if (!subject.empty()) url += "?subject=" + percentEncode(subject);
    return url;
}

}  // namespace desktop

namespace platform {

void showBanner() { desktop::logAds("showBanner"); }
void hideBanner() { desktop::logAds("hideBanner"); }
void changeBannerToTop() { desktop::logAds("changeBannerToTop"); }
void changeBannerToBottom() { desktop::logAds("changeBannerToBottom"); }
void showInterstitial() { desktop::logAds("showInterstitial"); }
void showCrossPromotion() { desktop::logAds("showCrossPromotion"); }
void showInterstitialID() { desktop::logAds("showInterstitialID"); }
void showInterstitialEN() { desktop::logAds("showInterstitialEN"); }
void showInterstitialVideo() { desktop::logAds("showInterstitialVideo"); }
bool isInterstitialVideoAvailable() { return false; }
void showCloseAds() { desktop::logAds("showCloseAds"); }
void showCloseAdsMust() { desktop::logAds("showCloseAdsMust"); }
bool isTriggeredAdsReady() { return false; }
void showTriggeredAds() { desktop::logAds("showTriggeredAds"); }

void logScreen(std::string_view screen) {
    // A string_view need not end in a null, so the length is passed as the precision, which printf
    // expects as an int.
    eng::log("ANALYTICS: screen %.*s", static_cast<int>(screen.size()), screen.data());
}
void logEvent(std::string_view screen) { logScreen(screen); }
void logAction(std::string_view a, std::string_view b) {
    eng::log("ANALYTICS: event %.*s %.*s", static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()),
             b.data());
}
void logScreenGA(std::string_view screen) { logScreen(screen); }
void logEventGA(std::string_view a, std::string_view b) { logAction(a, b); }

// On the phone isBannerLoaded asks the same Java method as isInternetAvailable.
bool isBannerLoaded() { return isInternetAvailable(); }
bool isInternetAvailable() { return true; }

std::string getUUID() {
    eng::Store& store = eng::sharedStore();
    // An empty stored value counts as none. Otherwise the stored identifier is returned, which
    // keeps it the same from one run to the next.
    if (auto known = store.findString(desktop::kUuidKey); known && !known->empty()) return *known;
    std::string id = desktop::randomUuid();
    store.setString(desktop::kUuidKey, id);
    return id;
}

std::string getCountry() {
    // In the order POSIX gives them, LC_ALL overriding the others. The first one that is set and
    // not empty decides, even if it names no country: LC_ALL=C gives "" although LANG is en_US.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return desktop::countryFromLocale(value);
    }
    return {};
}

void displayToast(std::string_view msg, int duration) {
    std::string text(msg);
    // Logged before the push below, which moves the text away.
    eng::log("TOAST: %s", text.c_str());
    const double seconds = duration == 0 ? desktop::kShortToastSeconds : desktop::kLongToastSeconds;
    // The arrival time must come from the toast clock, since the queue compares it with the now
    // the overlay passes in.
    desktop::toastQueue().push(std::move(text), seconds, desktop::toastClockNow());
}

void showMore() { desktop::openLink(links().publisherPage); }
void showRate() { desktop::openLink(links().storePage); }
// The links are read on each call, so addresses replaced at start-up take effect here.
void showMail() { desktop::openLink(desktop::mailtoUrl(links().mailAddress, links().mailSubject)); }
void openOtherApps(std::string_view packageName) {
    desktop::openLink("https://play.google.com/store/apps/details?id=" + desktop::percentEncode(packageName));
}
// The game fetches nothing from the network on the desktop.
std::string getStringFromURL(std::string_view) { return {}; }
void shareFB() {
    // The store address is itself a query value here, so its ':', '/', '?' and '=' have to be
    // escaped to stay inside the u parameter.
    desktop::openLink("https://www.facebook.com/sharer/sharer.php?u=" + desktop::percentEncode(links().storePage));
}

bool isGPGSignedIn() { return false; }
void GPGOpenLeaderboard() { eng::log("GPG: no Play Games on the desktop"); }
// The score is only logged and kept nowhere, so GPGGetScore still answers 0 afterwards.
void GPGSubmitScore(int score, std::string_view leaderboardId) {
    eng::log("GPG: score %d for %.*s not submitted (no Play Games on the desktop)", score,
             static_cast<int>(leaderboardId.size()), leaderboardId.data());
}
std::string GPGGetPlayerName() { return {}; }
bool GPGIsScoreLoaded(std::string_view) { return false; }
int GPGGetScore(std::string_view) { return 0; }

}  // namespace platform
