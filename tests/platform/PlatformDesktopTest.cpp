// The desktop services behind the platform calls, and the GlobalVar wrappers' own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GlobalVar.h"
#include "engine/Director.h"
#include "engine/Store.h"
#include "game/jni/Links.h"
#include "game/jni/Platform.h"
#include "game/jni/desktop/DesktopServices.h"
#include "tests/platform/LogCapture.h"

namespace {

// Runs the GlobalVar wrappers and the desktop functions beneath them, and reads the results from
// three places: captured log lines, the URLs handed to the opener and the toast queue. The fixture
// installs an opener that records each URL and reports success, and tests of failing links replace
// it. The opener, the toast queue and the GlobalVar state outlive a single test, so SetUp and
// TearDown put them back to a known start. Tests that loop over cases also clear the log or the
// queue in each round, because their counts are for one case only.
class PlatformDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setUrlOpener([this](const std::string& url) {
            urls_.push_back(url);
            return true;
        });
        desktop::toastQueue().clear();
    }
    void TearDown() override {
        // The recording opener holds a pointer to this fixture, so it has to go before the fixture
        // is destroyed.
        platform::setUrlOpener(nullptr);
        GlobalVar::app.reset();
    }
    testutil::LogCapture log_;
    std::vector<std::string> urls_;
};

TEST_F(PlatformDesktop, MenuShowsTheInterstitialOnlyWhenTheCounterIsOneModThree) {
    for (int counter : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(counter);
        log_.clear();
        GlobalVar::interstitialCounter = counter;
        GlobalVar::jniShowInterstitialAds();
        // The counter is tested before it is raised: 1 shows the ad and leaves 2, while 0 shows
        // nothing and leaves 1. It rises by one whether or not an ad was shown.
        EXPECT_EQ(log_.starting("ADS: showInterstitial").size(), (counter == 1 || counter == 4) ? 1u : 0u);
        EXPECT_EQ(GlobalVar::interstitialCounter, counter + 1);
    }
}

// Leaves the counter as the fixture provides it and relies on a start at 0. Opening n then sees n
// - 1, so openings 2, 5 and 8 see 1, 4 and 7, which are the values that are one mod three.
TEST_F(PlatformDesktop, OpeningsTwoFiveAndEightShowTheInterstitial) {
    std::vector<int> shownAt;
    for (int opening = 1; opening <= 9; ++opening) {
        log_.clear();
        GlobalVar::jniShowInterstitialAds();
        if (!log_.starting("ADS: showInterstitial").empty()) shownAt.push_back(opening);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(GlobalVar::interstitialCounter, 9);
}

TEST_F(PlatformDesktop, MatchEndShowsItsOwnAdOnlyWhenTheMenuWillNot) {
    // No video is ever ready on the desktop, so the must-show interstitial stands in for it.
    for (int counter : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(counter);
        log_.clear();
        GlobalVar::interstitialCounter = counter;
        GlobalVar::showAdBeforeMenu(true);
        // The same one-mod-three rule as the menu's. With 1 the menu is about to show its ad, so
        // the match end stays silent; with 0 the menu will not, so one must-show line is logged.
        const bool menuShows = counter == 1 || counter == 4 || counter == 7;
        EXPECT_EQ(log_.starting("ADS: ").size(), menuShows ? 0u : 1u);
        EXPECT_EQ(log_.starting("ADS: showCloseAdsMust").size(), menuShows ? 0u : 1u);
        // The match end must not raise the counter, or the menu would see a different value from
        // the one this decision was based on.
        EXPECT_EQ(GlobalVar::interstitialCounter, counter);
    }
}

TEST_F(PlatformDesktop, LinksOpenThroughTheUrlOpener) {
    const platform::Links& l = platform::links();
    struct Case {
        const char* name;
        void (*call)();
        std::string url;
    };
    // Each call is a plain function pointer, so the url row needs a lambda without captures to
    // supply its argument. The mail row expects mailSubject to appear in the URL exactly as
    // links() holds it.
    const Case cases[] = {
        {"mail", GlobalVar::jniShowMail, "mailto:" + l.mailAddress + "?subject=" + l.mailSubject},
        {"rate", GlobalVar::jniShowRate, l.storePage},
        {"more", GlobalVar::jniShowMore, l.publisherPage},
        {"facebook", GlobalVar::jniShowFB, l.facebookPage},
        {"instagram", GlobalVar::jniShowInstagram, l.instagramPage},
        {"twitter", GlobalVar::jniShowTwitter, l.twitterPage},
        {"google plus", GlobalVar::jniShowGooglePlus, l.googlePlusPage},
        {"url", [] { GlobalVar::jniShowUrl("https://example.com/x"); }, "https://example.com/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        urls_.clear();
        c.call();
        EXPECT_EQ(urls_, std::vector<std::string>{c.url});
        EXPECT_TRUE(log_.starting("TOAST: ").empty()) << "a link that opens says nothing";
    }
    ASSERT_EQ(urls_.size(), 1u);
}

TEST_F(PlatformDesktop, MailtoEncodesTheSubject) {
    // A space becomes %20, & becomes %26 and ? becomes %3F. A bare & would end the subject and
    // begin another mailto field. An empty subject leaves out the whole ?subject= part.
    EXPECT_EQ(desktop::mailtoUrl("a@b.example", "Hi & bye?"), "mailto:a@b.example?subject=Hi%20%26%20bye%3F");
    EXPECT_EQ(desktop::mailtoUrl("a@b.example", ""), "mailto:a@b.example");
}

// A link fails either because no opener is set or because the opener returns false, and both must
// end in one log line and one toast. For mail the toast names the bare address, not the mailto
// URL.
TEST_F(PlatformDesktop, ALinkThatCannotOpenShowsItsAddress) {
    const platform::Links& l = platform::links();
    struct Case {
        const char* name;
        bool haveOpener;
        void (*call)();
        std::string toast;
    } const cases[] = {
        {"no opener", false, [] { GlobalVar::jniShowUrl("https://example.com/y"); }, "Could not open https://example.com/y"},
        {"rate, refused", true, GlobalVar::jniShowRate, "Could not open " + l.storePage},
        {"more games, refused", true, GlobalVar::jniShowMore, "Could not open " + l.publisherPage},
        {"mail, refused", true, GlobalVar::jniShowMail, "Could not open " + l.mailAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // Toasts wait behind one another, so one left from the row before would still be pending
        // and make the count below two.
        desktop::toastQueue().clear();
        if (c.haveOpener) platform::setUrlOpener([](const std::string&) { return false; });
        else platform::setUrlOpener(nullptr);
        c.call();
        EXPECT_EQ(log_.starting("URL: ").size(), 1u);
        EXPECT_EQ(log_.starting("TOAST: "), std::vector<std::string>{"TOAST: " + c.toast});
        const auto pending = desktop::toastQueue().pendingToasts(desktop::toastClockNow());
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].text, c.toast);
    }
}

TEST_F(PlatformDesktop, AdsAndAnalyticsAreOnlyLogged) {
    GlobalVar::jniShowBannerAds();
    GlobalVar::jniLogEvent("SceneMenu");
    GlobalVar::jniLogAction("roll", "six");
    EXPECT_EQ(log_.starting("ADS: "), std::vector<std::string>{"ADS: showBanner"});
    EXPECT_EQ(log_.starting("ANALYTICS: "),
              (std::vector<std::string>{"ANALYTICS: screen SceneMenu", "ANALYTICS: event roll six"}));
    EXPECT_TRUE(urls_.empty());
}

// Fixed answers that callers on the desktop can count on: text results are empty and the score is
// 0 instead of an error.
TEST_F(PlatformDesktop, DeviceFactsAndPlayGamesHaveDesktopValues) {
    EXPECT_TRUE(GlobalVar::jniHasInternet());
    EXPECT_FALSE(GlobalVar::jniIsTablet());
    EXPECT_FALSE(GlobalVar::jniIsGPGSignedIn());
    EXPECT_EQ(GlobalVar::jniGPGGetPlayerName(), "");
    EXPECT_FALSE(GlobalVar::jniGPGIsScoreLoaded("board"));
    EXPECT_EQ(GlobalVar::jniGPGGetScore("board"), 0);
    EXPECT_EQ(platform::getStringFromURL("https://example.com"), "");
    EXPECT_FALSE(platform::isRewardVideoAvailable());
}

TEST_F(PlatformDesktop, UuidIsMadeOnceAndKept) {
    eng::setSharedStore(eng::Store::open(":memory:"));
    const std::string id = platform::getUUID();
    EXPECT_EQ(id.size(), 36u);
    // The 36 characters are 32 hex digits and 4 hyphens. Index 14 is the first digit of the third
    // group (8 + 1 + 4 + 1), where a UUID keeps its version; 4 means randomly generated.
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(platform::getUUID(), id);
    // Erasing the stored key has to give a new id, which shows that the value is read from the
    // store on each call and not kept in memory.
    eng::sharedStore().erase("desktop_uuid");
    EXPECT_NE(platform::getUUID(), id);
    eng::setSharedStore(nullptr);
}

// The country is the part after the underscore, ending at a dot or an @, so pt_BR@euro gives BR.
// Names without an underscore, and the empty name, give an empty country.
TEST_F(PlatformDesktop, CountryComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* country;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "US"}, {"id_ID", "ID"}, {"pt_BR@euro", "BR"}, {"C", ""}, {"POSIX", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::countryFromLocale(c.locale), c.country) << c.locale;
}

TEST_F(PlatformDesktop, ExitAppEndsTheMainLoop) {
    // Starts from a fresh director so that the ended state can only come from jniExitApp; the
    // reset at the end keeps that state from reaching later tests.
    eng::Director::reset();
    ASSERT_FALSE(eng::Director::get().isEnded());
    GlobalVar::jniExitApp();
    EXPECT_TRUE(eng::Director::get().isEnded());
    eng::Director::reset();
}

}  // namespace
