// The platform layer reaches the game only through the listeners the game installs: callbacks
// go to the installed one, and without one they are dropped (nearby ones with a log line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/jni/Nearby.h"
#include "game/jni/Platform.h"
#include "tests/platform/LogCapture.h"

namespace {

// Checks where platform callbacks go as listeners come and go. NearbyRecorder turns each
// notification it gets into one string, so a whole run of callbacks can be compared as a single
// ordered list, and BannerRecorder does the same for the banner ads. fireAll sends a fixed series
// through whatever events() returns, first with a recorder installed and then with none, while
// LogCapture counts the lines logged for dropped calls. Both recorders are locals of the test and
// are installed by address, so each is removed with setListener(nullptr) before the test ends.
struct NearbyRecorder final : nearby::Listener {
    std::vector<std::string> seen;
    void onServiceStarted() override { seen.push_back("started"); }
    void onServiceFailed(int code) override { seen.push_back("failed " + std::to_string(code)); }
    void onStartRoomResult(bool ok) override { seen.push_back("room " + std::to_string(ok)); }
    void onStartDiscoveryResult(bool ok) override { seen.push_back("discovery " + std::to_string(ok)); }
    void onConnectingResult(bool ok) override { seen.push_back("connecting " + std::to_string(ok)); }
    void onAcceptingClient(const std::string& id, const std::string& name) override {
        seen.push_back("accept " + id + " " + name);
    }
    void onMessageReceived(const std::string& sender, const std::string& text) override {
        seen.push_back("msg " + sender + " " + text);
    }
    void onDisconnected(int seat) override { seen.push_back("dc " + std::to_string(seat)); }
    void nativeLog(const std::string& line) override { seen.push_back("log " + line); }
    // A query, not a notification: it adds nothing to seen, so asking it leaves the count of nine
    // alone. It matches one exact text, so a true answer can only have come from this recorder.
    bool announcesPlayer(const std::string& text) override { return text == "10#1#Ana;"; }
};

struct BannerRecorder final : platform::Listener {
    std::vector<std::string> seen;
    void onBannerAdsLoaded() override { seen.push_back("loaded"); }
    void onBannerAdsFailedToLoad() override { seen.push_back("failed"); }
};

// Takes the base type so that the same nine calls can go to the recorder or to whatever stands in
// for it. A call added here also needs an entry in the expected list and changes both counts of
// nine.
void fireAll(nearby::Listener& to) {
    to.onServiceStarted();
    to.onServiceFailed(2);
    to.onStartRoomResult(true);
    to.onStartDiscoveryResult(false);
    to.onConnectingResult(true);
    to.onAcceptingClient("ep", "Pixel");
    to.onMessageReceived("ep", "10#1#Ana;");
    to.onDisconnected(2);
    to.nativeLog("hello");
}

TEST(PlatformListeners, CallbacksReachTheInstalledListenerOnly) {
    testutil::LogCapture log;
    NearbyRecorder nearbyRec;
    nearby::setListener(&nearbyRec);
    fireAll(nearby::events());
    EXPECT_EQ(nearbyRec.seen, (std::vector<std::string>{"started", "failed 2", "room 1", "discovery 0", "connecting 1",
                                                         "accept ep Pixel", "msg ep 10#1#Ana;", "dc 2", "log hello"}));
    EXPECT_TRUE(nearby::events().announcesPlayer("10#1#Ana;")) << "the seat question is the listener's";
    EXPECT_FALSE(nearby::events().announcesPlayer("100#1;"));

    // events() is asked again after the removal, since the reference has to be the one valid with
    // no listener. The recorder's size staying at nine and nine new log lines together show that
    // each call was dropped once.
    nearby::setListener(nullptr);
    fireAll(nearby::events());
    EXPECT_EQ(nearbyRec.seen.size(), 9u) << "nothing reaches a listener that was removed";
    EXPECT_EQ(log.starting("NEARBY: no listener installed").size(), 9u);
    EXPECT_EQ(log.starting("NEARBY: no listener installed, onMessageReceived dropped").size(), 1u);
    EXPECT_FALSE(nearby::events().announcesPlayer("10#1#Ana;")) << "no listener, no seat";

    BannerRecorder bannerRec;
    platform::setListener(&bannerRec);
    platform::events().onBannerAdsFailedToLoad();
    platform::events().onBannerAdsLoaded();
    platform::setListener(nullptr);
    platform::events().onBannerAdsLoaded();
    EXPECT_EQ(bannerRec.seen, (std::vector<std::string>{"failed", "loaded"}));
}

}  // namespace
