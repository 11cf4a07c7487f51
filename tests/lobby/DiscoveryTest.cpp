// Room discovery in the join view: the start of a search, rooms listed as they appear, the
// search by name, and the list's dragging and selection.
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using Rooms = std::vector<std::pair<std::string, std::string>>;

class DiscoveryTest : public LobbyFixture {};

// Each case opens the join view afresh, plays the service's answer or its silence, and looks at
// the view once the run must be over. The service-gave-up case still offers a room, so its zero
// rows show that a failed start lists nothing, rather than that there was nothing to list.
TEST_F(DiscoveryTest, StartOfASearchEndsWithTheRightToast) {
    enum class Answer { Ok, Fail, None };
    struct Case {
        const char* name;
        Answer answer;
        Rooms rooms;
        const char* toast;  // null: none
        bool stopped;       // jniStopRoomDiscovery called
    };
    const Case cases[] = {
        {"rooms found", Answer::Ok, {{"r1", "Den"}}, nullptr, false},
        {"no room", Answer::Ok, {}, "No room found. Refresh or start creating one", false},
        {"service gave up", Answer::Fail, {{"r1", "Den"}},
         "Cannot find room. Make sure your wifi has multicast enabled or try another wifi", false},
        {"no answer", Answer::None, {}, "Connection error. Reconnect your wifi or try another one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case. toastCount reads this log, so a toast left
        // by the previous case would fail the check that none was shown.
        log_.clear();
        fake::reset();
        fake::answers().rooms = c.rooms;
        DialogPlaySelects* d = openView(1);
        // openView has already run 0.6 s since callJoin, so this makes 1.1 s, past the 1 s settle.
        // The start request is now out but unanswered, which is when the view must be locked under
        // its loading layer.
        runner_.advance(0.5);
        EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_STARTING_FIND_ROOM);
        EXPECT_TRUE(d->frozen);
        EXPECT_NE(runner_.findByName("layerLoading"), nullptr);
        if (c.answer != Answer::None) NearbyVar::onStartDiscoveryResult(c.answer == Answer::Ok);
        // 5.3 s outlasts both the five seconds of listing after a good answer and the wait for an
        // answer that does not come, so the view must be free again in every case.
        runner_.advance(5.3);
        EXPECT_FALSE(d->frozen);
        EXPECT_EQ(runner_.findByName("layerLoading"), nullptr);
        if (c.toast) EXPECT_TRUE(toastShown(c.toast));
        else EXPECT_EQ(toastCount(), 0);
        EXPECT_EQ(called(fake::take(), "stopRoomDiscovery"), c.stopped);
        EXPECT_EQ(d->roomPanels.size(), c.answer == Answer::Ok ? c.rooms.size() : 0u);
    }
}

TEST_F(DiscoveryTest, RoomsAreListedAsTheyAppearForFiveSeconds) {
    DialogPlaySelects* d = openJoinWithRooms({});
    struct Step {
        double at;  // seconds after discovery started
        Rooms rooms;
        std::vector<std::string> rows;
    };
    const Step steps[] = {
        {0.5, {}, {}},
        {1.5, {{"r1", "Den"}}, {"Den"}},
        {3.0, {{"r1", "Den"}, {"r2", "Cave"}, {"r3", "Nest"}}, {"Den", "Cave", "Nest"}},
        // After 5 s the list is no longer polled: a later room waits for the next Refresh.
        {6.0, {{"r1", "Den"}, {"r2", "Cave"}, {"r3", "Nest"}, {"r4", "Late"}}, {"Den", "Cave", "Nest"}},
    };
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Time moves to the step first and the rooms change after it, so the view has 0.3 s to
        // show them; for the second step now is 0.8 and 0.7 s is run. This clock starts when
        // openJoinWithRooms returns, 0.5 s after the answer, so the third list comes at about 3.5
        // s and the last at 6.5 s, on either side of the five-second limit.
        runner_.advance(s.at - now);
        fake::answers().rooms = s.rooms;
        runner_.advance(0.3);
        now = s.at + 0.3;
        EXPECT_EQ(rowNames(), s.rows);
    }
    EXPECT_EQ(d->roomIds, (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_FALSE(d->frozen);
    const eng::Vec2 panel = d->listPanel->getPosition();
    // Rows are 50 apart, starting 95 above the panel's y cut to a whole number: offsets 95, 45 and
    // -5 for these three. A y scale of 1 shows that the unfolding has ended.
    for (size_t i = 0; i < d->roomPanels.size(); ++i) {
        EXPECT_EQ(d->roomPanels[i]->getPositionY(), static_cast<int>(panel.y) + 95 - 50 * static_cast<int>(i)) << i;
        EXPECT_EQ(d->roomPanels[i]->getScaleY(), 1) << i;
    }
    // The old rows must go at once, before the service answers. The fake still holds the last
    // step's four rooms, so the new run finds Late.
    d->callRefresh(nullptr);
    EXPECT_TRUE(d->roomPanels.empty());
    NearbyVar::onStartDiscoveryResult(true);
    runner_.advance(1.5);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Den", "Cave", "Nest", "Late"}));
}

// A match may sit anywhere in the name: "al" is inside Talon but not Alpha, whose A is a capital,
// and "ta" finds beta but not Talon.
TEST_F(DiscoveryTest, SearchListsOnlyNamesHoldingTheTextCaseSensitive) {
    const Rooms rooms = {{"a", "Alpha"}, {"b", "beta"}, {"c", "Alps"}, {"d", "ALPHA"}, {"e", "Talon"}};
    struct Case {
        const char* text;
        std::vector<std::string> rows;
        const char* toast;
    };
    const Case cases[] = {
        {"Al", {"Alpha", "Alps"}, nullptr},
        {"al", {"Talon"}, nullptr},
        {"ta", {"beta"}, nullptr},
        {"x", {}, "No room found. Refresh or start creating one"},
        {"", {"Alpha", "beta", "Alps", "ALPHA", "Talon"}, "Require at least one character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log_.clear();
        DialogPlaySelects* d = openJoinWithRooms(rooms);
        // With the 0.5 s settle this makes 5.5 s, so the first run is over before the search
        // begins.
        runner_.advance(5);
        d->searchField->setString(c.text);
        d->callSearch(nullptr);
        // Empty text is refused and the five rows already listed stay, so there is no new run to
        // answer.
        if (*c.text) {
            EXPECT_TRUE(d->searchMode);
            EXPECT_EQ(d->searchText, c.text);
            NearbyVar::onStartDiscoveryResult(true);
        }
        runner_.advance(5.5);
        EXPECT_EQ(rowNames(), c.rows);
        if (c.toast) EXPECT_TRUE(toastShown(c.toast));
        else EXPECT_EQ(toastCount(), 0);
        EXPECT_FALSE(d->frozen);
    }
}

// Only 0.8 s of the first run has passed when the search starts. Both rows must go and the state
// return to starting, so the view waits for a second answer; "Br" then lists Bravo and leaves out
// Alpha.
TEST_F(DiscoveryTest, SearchWhileDiscoveryRunsStartsAFreshRun) {
    DialogPlaySelects* d = openJoinWithRooms({{"a", "Alpha"}, {"b", "Bravo"}});
    runner_.advance(0.3);
    ASSERT_EQ(d->roomPanels.size(), 2u);
    d->searchField->setString("Br");
    d->callSearch(nullptr);
    EXPECT_TRUE(d->roomPanels.empty());
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_STARTING_FIND_ROOM);
    NearbyVar::onStartDiscoveryResult(true);
    runner_.advance(1);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Bravo"}));
}

TEST_F(DiscoveryTest, TouchingARowSelectsItAndLongListsScroll) {
    struct Case {
        int rooms;
        bool scrolls;
    };
    for (Case c : {Case{6, false}, Case{9, true}}) {
        SCOPED_TRACE(c.rooms);
        Rooms rooms;
        for (int i = 0; i < c.rooms; ++i) rooms.push_back({"id" + std::to_string(i), "Room" + std::to_string(i)});
        DialogPlaySelects* d = openJoinWithRooms(rooms);
        runner_.advance(2);  // every row has unfolded
        EXPECT_EQ(d->selectedRow(), -1);
        // A tap on a long list also snaps it to its resting place; the next touch waits for that.
        tapRow(1);
        EXPECT_EQ(d->selectedRow(), 1);
        runner_.advance(0.3);
        tapRow(0);
        EXPECT_EQ(d->selectedRow(), 0);
        runner_.advance(0.3);
        // Measured after the taps, because a tap can itself move a long list.
        const float before = d->roomPanels[0]->getPositionY();
        const eng::Vec2 from = d->roomPanels[2]->getPosition();
        runner_.touchDown(from);
        runner_.touchMove(from + eng::Vec2(0, 20));
        // Both moves are given from the touch-down point, so 20 and then 60 must leave the rows 60
        // higher, not 80.
        runner_.touchMove(from + eng::Vec2(0, 60));
        const float dragged = d->roomPanels[0]->getPositionY() - before;
        EXPECT_EQ(dragged, c.scrolls ? 60 : 0);
        runner_.touchUp(from + eng::Vec2(0, 60));
        runner_.advance(0.5);
        // Dragged up within the list's reach: the rows stay where the finger left them.
        EXPECT_EQ(d->roomPanels[0]->getPositionY() - before, c.scrolls ? 60 : 0);
        EXPECT_EQ(d->listArea->getTag(), 1);
        // Pulled down past the top, the list snaps back to its first place.
        runner_.touchDown(from);
        // The first drag left the long list 60 up, so pulling 120 down carries it 60 below where
        // it began, past its top.
        runner_.touchMove(from + eng::Vec2(0, -60));
        runner_.touchMove(from + eng::Vec2(0, -120));
        runner_.touchUp(from + eng::Vec2(0, -120));
        runner_.advance(0.5);
        const float top = std::floor(d->listArea->getPositionY() + d->listArea->getContentSize().height);
        if (c.scrolls) EXPECT_FLOAT_EQ(d->roomPanels[0]->getPositionY(), top - 37.5f);
        else EXPECT_EQ(d->roomPanels[0]->getPositionY(), before);
    }
}

// The 0.25 s settle catches the row listed but still unfolding. The assertion on running actions
// guards that timing: had the row already unfolded, the refused tap would prove nothing.
TEST_F(DiscoveryTest, TouchesOnTheListAreRefusedWhileTheFirstRowUnfolds) {
    DialogPlaySelects* d = openJoinWithRooms({{"a", "Alpha"}}, 0.25);
    ASSERT_EQ(d->roomPanels.size(), 1u);
    ASSERT_GT(d->roomPanels[0]->getNumberOfRunningActions(), 0u);
    tapRow(0);
    EXPECT_EQ(d->selectedRow(), -1);
    runner_.advance(1);
    tapRow(0);
    EXPECT_EQ(d->selectedRow(), 0);
}

}  // namespace
}  // namespace lobbytest
