// Every platform call reaches the Java class, method and descriptor it must, with its arguments,
// and hands back what Java returned; the banner exports are reached from Java.
#include <functional>
#include <string>

#include "game/GlobalVar.h"
#include "game/jni/Platform.h"
#include "tests/jvm/JvmFixture.h"
#include "tests/jvm/Recorder.h"
#include "tests/platform/LogCapture.h"

namespace {

using jvmtest::JvmTest;

std::string str(bool b) { return b ? "true" : "false"; }

// A row may stop after expectedCall: the remaining fields are then empty, which suits a void call.
struct Row {
    const char* name;
    // Returns text for every result type, so bool, int and string rows can share one comparison.
    std::function<std::string()> call;   // the wrapper (or the free function where none), result as text
    std::string expectedCall;            // "" when Java must not be called
    std::string resultKey = {};          // "class.method" whose result is set to resultValue first
    std::string resultValue = {};
    std::string expectedResult = {};
};

// Java classes in the slash form JNI uses. The recorder reports the same form, so these names
// serve as the prefix of expected calls and of result keys.
constexpr const char* kBanner = "com/lumostudio/library/VmaxBannerWrapperNoAPI";
constexpr const char* kChartboost = "com/lumostudio/library/ChartboostWrapper";
constexpr const char* kVideo = "com/lumostudio/library/VmaxInterstitialVideoWrapper";
constexpr const char* kInterstitial = "com/lumostudio/library/VmaxInterstitialWrapper";
constexpr const char* kTriggered = "com/lumostudio/library/AdMobTriggeredAdsWrapper";
constexpr const char* kFirebase = "com/lumostudio/library/FirebaseWrapper";
constexpr const char* kAnalytics = "com/lumostudio/library/AnalyticsWrapper";
// Also the class whose banner callbacks are native methods, bound in the last test.
constexpr const char* kWrapper = "com/lumostudio/wrapper/VuzoduzaWrapper";
constexpr const char* kActivity = "com/tarvogames/tallowcrest/AppActivity";
constexpr const char* kPlayGames = "com/lumostudio/wrapper/VuzoduzaPlayGames";

// Without a descriptor the result is a key for setResult; with one it is the start of an expected
// call.
std::string at(const char* cls, const char* rest) { return std::string(cls) + "." + rest; }

// Returns an empty text after the call, equal to a row's default expectedResult.
template <class F>
std::function<std::string()> voidCall(F f) {
    return [f] { f(); return std::string(); };
}
// Turns the answer into "true" or "false", the same words that setResult takes for a boolean.
template <class F>
std::function<std::string()> boolCall(F f) {
    return [f] { return str(f()); };
}

// Some names differ from the Java method they reach: showInterstitial and showCrossPromotion both
// call showCrossInterstitial, isBannerLoaded asks hasInternetAccess, and jniLogEvent ends in
// Firebase's logScreen. The last five rows expect no Java call at all, and the two booleans among
// them must be false.
std::vector<Row> rows() {
    using G = GlobalVar;
    namespace p = platform;
    // Arguments are recorded in the order of the descriptor: jniGPGSubmitScore(7, "board-1") must
    // give "submitScoreGPGS(ILjava/lang/String;)V|7|board-1". The score of -42 shows that the sign
    // survives the way back.
    return {
        {"showBanner", voidCall(G::jniShowBannerAds), at(kBanner, "showBanner()V")},
        {"hideBanner", voidCall(G::jniHideBannerAds), at(kBanner, "hideBanner()V")},
        {"changeBannerToTop", voidCall(G::jniChangeBannerToTop), at(kBanner, "changeBannerToTop()V")},
        {"changeBannerToBottom", voidCall(G::jniChangeBannerToBottom), at(kBanner, "changeBannerToBottom()V")},
        {"showInterstitial", voidCall(p::showInterstitial), at(kChartboost, "showCrossInterstitial()V")},
        {"showCrossPromotion", voidCall(p::showCrossPromotion), at(kChartboost, "showCrossInterstitial()V")},
        {"showInterstitialID", voidCall(p::showInterstitialID), at(kChartboost, "showInterstitialID()V")},
        {"showInterstitialEN", voidCall(p::showInterstitialEN), at(kChartboost, "showInterstitialEN()V")},
        {"showInterstitialVideo", voidCall(G::jniShowInterstitialVideoAds), at(kVideo, "showInterstitialVideo()V")},
        {"isInterstitialVideoAvailable", boolCall(G::jniIsInterstitialVideoAvailable),
         at(kVideo, "isInterstitialVideoAvailable()Z"), at(kVideo, "isInterstitialVideoAvailable"), "true", "true"},
        {"showCloseAds", voidCall(G::jniShowCloseAds), at(kInterstitial, "showInterstitial()V")},
        {"showCloseAdsMust", voidCall(G::jniShowCloseAdsMust), at(kInterstitial, "showInterstitialMust()V")},
        {"isTriggeredAdsReady", boolCall(G::jniIsTriggeredAdsReady), at(kTriggered, "isTriggeredAdsReady()Z"),
         at(kTriggered, "isTriggeredAdsReady"), "true", "true"},
        {"showTriggeredAds", voidCall(G::jniShowTriggeredAds), at(kTriggered, "showTriggeredAds()V")},
        {"logScreen", voidCall([] { p::logScreen("Board"); }), at(kFirebase, "logScreen(Ljava/lang/String;)V|Board")},
        {"logEvent", voidCall([] { G::jniLogEvent("SceneMenu"); }),
         at(kFirebase, "logScreen(Ljava/lang/String;)V|SceneMenu")},
        {"logAction", voidCall([] { G::jniLogAction("roll", "six"); }),
         at(kFirebase, "logEvent(Ljava/lang/String;Ljava/lang/String;)V|roll|six")},
        {"logScreenGA", voidCall([] { p::logScreenGA("Lobby"); }),
         at(kAnalytics, "logScreen(Ljava/lang/String;)V|Lobby")},
        {"logEventGA", voidCall([] { p::logEventGA("win", "seat 2"); }),
         at(kAnalytics, "logEvent(Ljava/lang/String;Ljava/lang/String;)V|win|seat 2")},
        {"isBannerLoaded", boolCall(G::jniIsBannerLoaded), at(kWrapper, "hasInternetAccess()Z"),
         at(kWrapper, "hasInternetAccess"), "true", "true"},
        {"getUUID", [] { return p::getUUID(); }, at(kWrapper, "getUUID()Ljava/lang/String;"), at(kWrapper, "getUUID"),
         "0f3a-77", "0f3a-77"},
        {"getCountry", [] { return p::getCountry(); }, at(kWrapper, "getCountry()Ljava/lang/String;"),
         at(kWrapper, "getCountry"), "ID", "ID"},
        {"isInternetAvailable", boolCall(G::jniHasInternet), at(kWrapper, "hasInternetAccess()Z"),
         at(kWrapper, "hasInternetAccess"), "true", "true"},
        {"displayToast", voidCall([] { G::jniDisplayToast("Game has been saved", 0); }),
         at(kWrapper, "showToast(Ljava/lang/String;I)V|Game has been saved|0")},
        {"showMore", voidCall(G::jniShowMore), at(kWrapper, "showMore()V")},
        {"showRate", voidCall(G::jniShowRate), at(kWrapper, "showRate()V")},
        {"showMail", voidCall(G::jniShowMail), at(kWrapper, "showMail()V")},
        {"openOtherApps", voidCall([] { G::jniOpenOtherApps("com.example.other"); }),
         at(kWrapper, "openOtherApp(Ljava/lang/String;)V|com.example.other")},
        {"getStringFromURL", [] { return p::getStringFromURL("https://example.com/a?b=1"); },
         at(kWrapper, "getStringFromURL(Ljava/lang/String;)Ljava/lang/String;|https://example.com/a?b=1"),
         at(kWrapper, "getStringFromURL"), "body text", "body text"},
        {"shareFB", voidCall(G::jniShareFB), at(kActivity, "share()V")},
        {"isGPGSignedIn", boolCall(G::jniIsGPGSignedIn), at(kPlayGames, "getSignedInGPGS()Z"),
         at(kPlayGames, "getSignedInGPGS"), "true", "true"},
        {"GPGOpenLeaderboard", voidCall(G::jniGPGOpenLeaderboard), at(kPlayGames, "getLeaderboardGPGS()V")},
        {"GPGSubmitScore", voidCall([] { G::jniGPGSubmitScore(7, "board-1"); }),
         at(kPlayGames, "submitScoreGPGS(ILjava/lang/String;)V|7|board-1")},
        {"GPGGetPlayerName", [] { return G::jniGPGGetPlayerName(); }, at(kPlayGames, "getPlayerNameGPGS()Ljava/lang/String;"),
         at(kPlayGames, "getPlayerNameGPGS"), "Ana", "Ana"},
        {"GPGIsScoreLoaded", boolCall([] { return G::jniGPGIsScoreLoaded("board-1"); }),
         at(kPlayGames, "isScoreLoaded(Ljava/lang/String;)Z|board-1"), at(kPlayGames, "isScoreLoaded"), "true", "true"},
        {"GPGGetScore", [] { return std::to_string(G::jniGPGGetScore("board-1")); },
         at(kPlayGames, "getScore(Ljava/lang/String;)I|board-1"), at(kPlayGames, "getScore"), "-42", "-42"},
        {"isRewardVideoAvailable", boolCall(p::isRewardVideoAvailable), "", "", "", "false"},
        {"showRewardVideo", voidCall(p::showRewardVideo), ""},
        {"jniIsTablet", boolCall(G::jniIsTablet), "", "", "", "false"},
        {"jniLoadAds", voidCall(G::jniLoadAds), ""},
        {"jniCopyScreenshot", voidCall(G::jniCopyScreenshot), ""},
    };
}

class PlatformJni : public JvmTest {
protected:
    // The base creates the VM that resetRecorder() needs. The listener is registered after
    // app.reset(), so it is in place on the fresh state.
    void SetUp() override {
        JvmTest::SetUp();
        jvmtest::resetRecorder();
        GlobalVar::app.reset();
        GlobalVar::registerListener();  // as the application does at launch
    }
    // Built with the fixture, before SetUp(), so it also holds lines logged during the setup.
    testutil::LogCapture log_;
};

TEST_F(PlatformJni, EveryCallReachesItsJavaMethod) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Drops calls left over from the previous row.
        jvmtest::resetRecorder();
        if (!row.resultKey.empty()) jvmtest::setResult(row.resultKey, row.resultValue);
        // Makes the call; the recording read on the next line is what this one produced.
        EXPECT_EQ(row.call(), row.expectedResult);
        // For a row with an empty expectedCall this proves that Java was not reached.
        EXPECT_EQ(jvmtest::takeCalls(), row.expectedCall);
    }
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an element.
    EXPECT_TRUE(log_.starting("JNI:").empty()) << log_.starting("JNI:").front();
}

// No result is set here, so each wrapper must return the empty value of its type.
TEST_F(PlatformJni, ResultsDefaultWhenJavaGivesNothing) {
    EXPECT_FALSE(GlobalVar::jniHasInternet());
    EXPECT_EQ(platform::getUUID(), "");
    EXPECT_EQ(GlobalVar::jniGPGGetScore("board-1"), 0);
}

// Of the counters tried, only 1 and 4 are due for an ad.
TEST_F(PlatformJni, InterstitialRuleCallsJavaOnlyWhenDue) {
    for (int counter : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(counter);
        // Set outright, so a case does not depend on the count the previous one left.
        GlobalVar::interstitialCounter = counter;
        GlobalVar::jniShowInterstitialAds();
        const bool due = counter == 1 || counter == 4;
        EXPECT_EQ(jvmtest::takeCalls(), due ? at(kChartboost, "showCrossInterstitial()V") : "");
        // The counter rises whether or not an ad was shown: 0 becomes 1 without one, 1 becomes 2
        // with one.
        EXPECT_EQ(GlobalVar::interstitialCounter, counter + 1);
    }
}

// When the video is allowed, Java is asked whether one is ready; if not, the interstitial takes
// its place. When it is not allowed, Java is not even asked.
TEST_F(PlatformJni, MatchEndAdIsTheVideoWhenAllowedAndReady) {
    const std::string video = at(kVideo, "isInterstitialVideoAvailable()Z");
    const std::string showVideo = at(kVideo, "showInterstitialVideo()V");
    const std::string must = at(kInterstitial, "showInterstitialMust()V");
    // Counter 3 with no video ready gives the question and then showInterstitialMust, on two
    // lines. Counters 1 and 4 give no call at all; these are the values at which the test above
    // expects jniShowInterstitialAds() to show its ad.
    const struct {
        int counter;
        bool allowed;
        // The text Java answers with; it is set even in cases where the question must not be
        // asked.
        const char* ready;
        std::string calls;
    } cases[] = {
        {2, true, "true", video + "\n" + showVideo},
        {3, true, "false", video + "\n" + must},
        {2, false, "true", must},
        {0, true, "true", video + "\n" + showVideo},
        {4, true, "true", ""},
        {1, false, "true", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << " allowed " << c.allowed << " ready " << c.ready);
        jvmtest::setResult(at(kVideo, "isInterstitialVideoAvailable"), c.ready);
        GlobalVar::interstitialCounter = c.counter;
        GlobalVar::showAdBeforeMenu(c.allowed);
        // Comparing the whole text also fixes the order, so the question must come before the
        // show.
        EXPECT_EQ(jvmtest::takeCalls(), c.calls);
    }
}

TEST_F(PlatformJni, StringsCrossAsUtf8BothWays) {
    // "Ölçü", a space, an emoji outside the BMP, a space and "ñ".
    GlobalVar::jniDisplayToast("\xC3\x96l\xC3\xA7\xC3\xBC \xF0\x9F\x98\x80 \xC3\xB1", 0);
    // Compared as code points, so an emoji split into two surrogates or a mangled byte pair would
    // show. The bytes C3 96 must arrive as D6, and the four bytes F0 9F 98 80 as the single 1F600.
    EXPECT_EQ(jvmtest::lastStringCodePoints(), "D6 6C E7 FC 20 1F600 20 F1");

    // Java builds this string from hex digits, so the setup itself needs no non-ASCII text to
    // cross. Code point 4E2D must come back as the bytes E4 B8 AD.
    jvmtest::setResultCodePoints(at(kPlayGames, "getPlayerNameGPGS"), "52 E9 20 1F3B2 20 4E2D");
    EXPECT_EQ(GlobalVar::jniGPGGetPlayerName(), "R\xC3\xA9 \xF0\x9F\x8E\xB2 \xE4\xB8\xAD");
}

TEST_F(PlatformJni, BannerExportsAreReachedFromJava) {
    // Java can only call these native methods once they are bound; a missing export ends the test
    // here.
    ASSERT_TRUE(jvmtest::bindExportedNatives(kWrapper, {{"onBannerAdsLoaded", "()V"}, {"onBannerAdsFailedToLoad", "()V"}}));
    // Starts from the opposite value, so the failure callback has something to change.
    GlobalVar::bannerAdsLoaded = true;
    jni::callStaticVoid(jvmtest::kRecorder, "fireBanner", "(Z)V", false);
    EXPECT_FALSE(GlobalVar::bannerAdsLoaded);
    jni::callStaticVoid(jvmtest::kRecorder, "fireBanner", "(Z)V", true);
    EXPECT_TRUE(GlobalVar::bannerAdsLoaded);
    // The same callback from another Java thread. The flag is read straight after with no pump
    // between, so it must already be set when this call returns.
    jni::callStaticVoid(jvmtest::kRecorder, "fireBannerOnThread", "(Z)V", false);
    EXPECT_FALSE(GlobalVar::bannerAdsLoaded);
    EXPECT_TRUE(log_.starting("JNI:").empty());
}

}  // namespace
