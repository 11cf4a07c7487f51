// Toasts on the desktop: logged, queued in order, each on screen for its duration after the one
// before it, and drawn at the bottom of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GlobalVar.h"
#include "engine/DrawList.h"
#include "game/jni/desktop/DesktopServices.h"
#include "game/jni/desktop/ToastOverlay.h"
#include "tests/platform/LogCapture.h"

namespace {

// Drives the toast queue with a clock the tests set by hand, so that timing is exact and nothing
// has to wait. jniDisplayToast stamps a toast from that clock, now_, while pendingToasts and
// appendToastOverlay are given the moment to look at, so a test can queue at 100 and inspect 101
// without moving the clock. The timing tests read the queue through onScreen or pendingToasts; the
// drawing tests examine the commands the overlay appends. The clock hook and the queue are shared
// by the whole process, so both are restored after each test.
class Toasts : public ::testing::Test {
protected:
    void SetUp() override {
        desktop::toastQueue().clear();
        // The lambda reads now_ at each call, so assigning now_ moves the clock at once. It points
        // into the fixture, which is why TearDown removes it.
        desktop::setToastClock([this] { return now_; });
    }
    void TearDown() override {
        desktop::setToastClock(nullptr);
        desktop::toastQueue().clear();
    }
    // The toast on screen at t, or "" for none.
    std::string onScreen(double t) {
        // The pending list also holds toasts that are still waiting, so the front one counts as
        // visible only once its shownAt has come.
        const auto pending = desktop::toastQueue().pendingToasts(t);
        return !pending.empty() && pending.front().shownAt <= t ? pending.front().text : "";
    }
    double now_ = 100;
    testutil::LogCapture log_;
};

// The first toast runs from 100 to 102. The other two arrive at 100.5 while it is showing, so they
// start at 102 and 104, not at their arrival, and the last ends at 106. An end time already
// belongs to the next toast: at 102.0 the second is on screen.
TEST_F(Toasts, ShowOneAfterAnotherForTwoSecondsEach) {
    GlobalVar::jniDisplayToast("Game has been saved", 0);
    now_ = 100.5;
    GlobalVar::jniDisplayToast("No internet connection", 0);
    GlobalVar::jniDisplayToast("Room is full", 0);

    const struct {
        double t;
        const char* shown;
    } cases[] = {
        {100.0, "Game has been saved"}, {101.99, "Game has been saved"},  {102.0, "No internet connection"},
        {103.99, "No internet connection"}, {104.0, "Room is full"}, {105.99, "Room is full"}, {106.0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(onScreen(c.t), c.shown) << "at " << c.t;
    EXPECT_EQ(log_.starting("TOAST: "), (std::vector<std::string>{"TOAST: Game has been saved",
                                                                  "TOAST: No internet connection",
                                                                  "TOAST: Room is full"}));
}

// The first toast ended at 102. Starting the second at that end would have it over long before
// 150, so a toast starts at its arrival or at the end of the one before, whichever is later.
TEST_F(Toasts, ATimedOutQueueStartsTheNextToastOnArrival) {
    GlobalVar::jniDisplayToast("first", 0);
    now_ = 150;
    GlobalVar::jniDisplayToast("second", 0);
    const auto pending = desktop::toastQueue().pendingToasts(now_);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].text, "second");
    EXPECT_DOUBLE_EQ(pending[0].shownAt, 150);
    EXPECT_DOUBLE_EQ(pending[0].duration, desktop::kShortToastSeconds);
}

TEST_F(Toasts, OverlayDrawsTheCurrentToastNearTheBottomCentre) {
    GlobalVar::jniDisplayToast("Game has been saved", 0);
    eng::DrawList list;
    desktop::appendToastOverlay(list, desktop::toastQueue(), 1366, 768, 101.0);
    ASSERT_EQ(list.commands.size(), 2u);
    // The box comes before its text in the list. In the corners, v[0] is the lower left, v[1] the
    // lower right and v[3] an upper one, with y growing downwards. The two lower x values add up
    // to twice the centre, so a centred box in a 1366 wide window gives 1366.
    const eng::DrawCommand& box = list.commands[0];
    const eng::DrawCommand& text = list.commands[1];
    EXPECT_EQ(box.kind, eng::DrawCommand::Kind::Quad);
    EXPECT_EQ(text.kind, eng::DrawCommand::Kind::Text);
    EXPECT_EQ(text.text, "Game has been saved");
    // Centred horizontally, in the lower part of the window, text inside the box.
    EXPECT_NEAR(box.v[0].x + box.v[1].x, 1366, 1);
    EXPECT_GT(box.v[3].y, 768 / 2);
    EXPECT_LT(box.v[0].y, 768);
    EXPECT_GT(text.v[0].x, box.v[0].x);
    EXPECT_LT(text.v[0].y, box.v[0].y);

    // The overlay only appends, so the old commands must go first. At 103 the toast, shown from
    // 100 to 102, is over and nothing may be added.
    list.clear();
    desktop::appendToastOverlay(list, desktop::toastQueue(), 1366, 768, 103.0);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(Toasts, ALineLongerThanTheWindowIsDrawnSmallerToFitInIt) {
    // An address without spaces cannot be broken between words, so shrinking is what has to make
    // it fit. The toast is queued once and drawn at both widths, since both look at the moment
    // 101.
    const std::string address(150, 'w');
    GlobalVar::jniDisplayToast("Could not open " + address, 0);
    for (int width : {1366, 800}) {
        SCOPED_TRACE(width);
        eng::DrawList list;
        desktop::appendToastOverlay(list, desktop::toastQueue(), width, 768, 101.0);
        ASSERT_EQ(list.commands.size(), 2u);
        const eng::DrawCommand& box = list.commands[0];
        const eng::DrawCommand& text = list.commands[1];
        EXPECT_GE(box.v[0].x, 0);
        EXPECT_LE(box.v[1].x, width);
        EXPECT_GT(text.v[0].x, box.v[0].x);
        EXPECT_LT(text.v[1].x, box.v[1].x);
        EXPECT_LT(text.scaleX, 1.0f) << "drawn smaller than its design size";
    }
}

TEST_F(Toasts, LongToastsWrapInsideTheWindowAtTheDialogTextSize) {
    const std::string longest = "Cannot find room. Make sure your wifi has multicast enabled or try another wifi";
    const struct {
        int width, height;
    } windows[] = {{1366, 768}, {1024, 768}, {800, 600}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        // The clock stays at 100, so without this the toast of the window before would still be on
        // screen at 101 and the new one would be waiting behind it.
        desktop::toastQueue().clear();
        GlobalVar::jniDisplayToast(longest, 1);
        eng::DrawList list;
        desktop::appendToastOverlay(list, desktop::toastQueue(), w.width, w.height, 101.0);
        ASSERT_EQ(list.commands.size(), 2u);
        const eng::DrawCommand& box = list.commands[0];
        const eng::DrawCommand& text = list.commands[1];
        EXPECT_GE(text.fontSize, 41) << "as large as the replay question";
        // The line breaks are part of the command's text, so counting them shows that the toast
        // was wrapped and not merely shrunk.
        EXPECT_GT(std::count(text.text.begin(), text.text.end(), '\n'), 0) << "too long for one line";
        EXPECT_GT(box.v[0].x, 0);
        EXPECT_LT(box.v[1].x, w.width);
        EXPECT_NEAR(box.v[0].x + box.v[1].x, w.width, 1);
        EXPECT_GE(text.v[0].x, box.v[0].x);
        EXPECT_LE(text.v[1].x, box.v[1].x);
        EXPECT_GT(box.v[3].y, 0) << "the box stays inside the window's top too";
    }
}

}  // namespace
