// Tracks: set, add after the current entry with a delay, clear, and layering over the pose.
#include "tests/skeleton/SkeletonFixture.h"

#include <limits>

#include "engine/SkeletonTracks.h"

namespace {

// Runs the tracks against the known skeleton. gtest builds a new fixture for each test, so tracks
// start out empty every time.
class SkeletonTracksTest : public ::testing::Test {
protected:
    int index(const char* name) const { return data.findAnimation(name); }
    // The arm's rotation after applying the tracks over the setup pose.
    float armRotation() const {
        // A new setup pose each time, so the result shows what the tracks do now and nothing from
        // an earlier call.
        eng::SkeletonPose pose = eng::setupPose(data);
        tracks.apply(data, pose);
        return pose.bones[1].rotation;
    }
    // Advances in small updates, as a frame loop would. The 1e-4 absorbs rounding in the sum:
    // without it a t that ends just below the target would cause one update too many. A time that
    // is not a multiple of dt is rounded up to the next step.
    void step(float seconds, float dt = 0.1f) {
        for (float t = 0; t + 1e-4f < seconds; t += dt) tracks.update(data, dt);
    }

    eng::SkeletonData data = skeltest::knownSkeleton();
    eng::SkeletonTracks tracks;
};

TEST_F(SkeletonTracksTest, SetPlaysOnceOrLoops) {
    struct Case {
        const char* name;
        bool loop;
        float after;
        float rotation;
    };
    // "turn" goes from 0 to 90 in 1 s. Looping for 1.3 s leaves 0.3 s into the second lap, so 27
    // degrees, and 2.5 s leaves 0.5 s, so 45. Played once, it stays at 90 after its end.
    const Case cases[] = {
        {"once, midway", false, 0.5f, 45},
        {"once, held at its end", false, 1.7f, 90},
        {"looping wraps", true, 1.3f, 27},
        {"looping, second lap", true, 2.5f, 45},
    };
    for (const Case& c : cases) {
        // set starts the track over, so the cases need no clearing in between.
        tracks.set(0, index("turn"), c.loop);
        step(c.after);
        EXPECT_NEAR(armRotation(), c.rotation, 1e-3f) << c.name;
    }
}

// Both the playing and the queued entry must go. A leftover "ease" would otherwise take over once
// "grow" had ended.
TEST_F(SkeletonTracksTest, SetReplacesWhatPlaysAndWhatWaits) {
    tracks.set(0, index("turn"), true);
    tracks.add(0, index("ease"), false, 0);
    step(0.5f);
    tracks.set(0, index("grow"), false);
    EXPECT_EQ(tracks.current(0)->animation, index("grow"));
    EXPECT_EQ(tracks.current(0)->time, 0);
    EXPECT_EQ(tracks.queued(0), 0u);
}

TEST_F(SkeletonTracksTest, AddOnAnEmptyTrackWaitsItsDelay) {
    tracks.add(1, index("turn"), false, 0.5f);
    step(0.3f);
    EXPECT_NEAR(armRotation(), 0, 1e-4f) << "still waiting";
    step(0.7f);  // 0.2 s waited more, 0.5 s played
    EXPECT_NEAR(armRotation(), 45, 1e-3f);
}

// Time left over when an entry ends is passed on to the next, first to its delay and then to its
// play time. "grow" lasts 2 s, so after 2.25 s "turn" has played 0.25 s, or, with a delay of 0.5,
// is already current but still at 0. A looping entry gives way at the end of its lap. In that case
// "turn" reaches 1.5 although it lasts 1 s, since an entry's time keeps counting after its end.
TEST_F(SkeletonTracksTest, AddQueuesAfterTheCurrentEntryAndCarriesLeftoverTime) {
    struct Case {
        const char* name;
        bool currentLoops;
        float delay;
        float elapsed;     // from the start of "grow" (2 s) on track 0
        int playing;       // animation expected on the track
        float entryTime;   // seconds the playing entry has played
    };
    const int grow = index("grow"), turn = index("turn");
    const Case cases[] = {
        {"once: still in the first", false, 0, 1.5f, grow, 1.5f},
        {"once: next starts at its end", false, 0, 2.25f, turn, 0.25f},
        {"once: next waits its delay", false, 0.5f, 2.25f, turn, 0},
        {"once: after the delay", false, 0.5f, 2.75f, turn, 0.25f},
        {"loop: waits for the end of the lap", true, 0, 3.5f, turn, 1.5f},
        {"loop: same lap", true, 0, 1.75f, grow, 1.75f},
    };
    for (const Case& c : cases) {
        tracks.set(0, grow, c.currentLoops);
        tracks.add(0, turn, false, c.delay);
        // Steps of 0.25 are exact in binary, so the entry times carry no rounding from the sum.
        step(c.elapsed, 0.25f);
        ASSERT_TRUE(tracks.current(0)) << c.name;
        EXPECT_EQ(tracks.current(0)->animation, c.playing) << c.name;
        EXPECT_NEAR(tracks.current(0)->time, c.entryTime, 1e-4f) << c.name;
    }
}

// One update must pass through as many entries as its time covers, as after a long pause between
// frames. Handling one change per call would leave "step" or its delay current here.
TEST_F(SkeletonTracksTest, OneLargeStepCrossesSeveralEntries) {
    tracks.set(0, index("turn"), false);
    tracks.add(0, index("step"), false, 0.25f);
    tracks.add(0, index("ease"), false, 0);
    tracks.update(data, 2.5f);  // 1 s turn, 0.25 s wait, 1 s step, 0.25 s into ease
    ASSERT_TRUE(tracks.current(0));
    EXPECT_EQ(tracks.current(0)->animation, index("ease"));
    EXPECT_NEAR(tracks.current(0)->time, 0.25f, 1e-4f);
    EXPECT_EQ(tracks.queued(0), 0u);
}

// Tracks are applied from low to high, and a higher one replaces a keyed value instead of adding
// to it: the arm ends at 50 from "ease", not at 45 + 50. The lower track keeps running underneath,
// so its value is back as soon as the higher one is cleared.
TEST_F(SkeletonTracksTest, HigherTracksOverrideWhatTheyKey) {
    tracks.set(0, index("turn"), true);
    tracks.set(1, index("ease"), false);
    step(0.5f);
    eng::SkeletonPose pose = eng::setupPose(data);
    tracks.apply(data, pose);
    EXPECT_NEAR(pose.bones[1].rotation, 50, 1e-3f) << "track 1 wins";
    tracks.clear(1);
    EXPECT_NEAR(armRotation(), 45, 1e-3f) << "track 0 again";
}

TEST_F(SkeletonTracksTest, ClearingStopsEverything) {
    tracks.set(0, index("turn"), true);
    tracks.add(2, index("grow"), false, 0);
    tracks.clear(0);
    EXPECT_EQ(tracks.current(0), nullptr);
    // Clearing one track leaves the others alone. An entry added to an empty track is current at
    // once, before any update.
    ASSERT_NE(tracks.current(2), nullptr);
    tracks.clear(7);  // a track never used
    tracks.clearAll();
    EXPECT_EQ(tracks.current(2), nullptr);
    step(1);
    EXPECT_NEAR(armRotation(), 0, 1e-4f);
}

// Only an entry that plays once, has reached its end and has nothing behind it may be removed.
// Reaching the end exactly is enough: 1 s played of a 1 s animation counts as finished, 0.9 s does
// not.
TEST_F(SkeletonTracksTest, FinishedOneShotsLeaveTheirTrack) {
    struct Case {
        const char* name;
        bool loop;
        float delay;
        float played;
        bool queueAnother;
        bool stays;
    };
    const Case cases[] = {
        {"one-shot at its end", false, 0, 1, false, false},
        {"one-shot before its end", false, 0, 0.9f, false, true},
        {"looping", true, 0, 3, false, true},
        {"still waiting", false, 2, 1, false, true},
        {"something queued behind it", false, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        // Needed because add would queue behind an entry that stayed from the previous case.
        tracks.clearAll();
        tracks.add(1, index("turn"), c.loop, c.delay);
        if (c.queueAnother) tracks.add(1, index("grow"), false, 5);
        tracks.update(data, c.played);
        tracks.removeFinished(data);
        EXPECT_EQ(tracks.current(1) != nullptr, c.stays) << c.name;
    }
}

// A track number outside the accepted range is dropped without an effect, and asking for such a
// track gives null.
TEST_F(SkeletonTracksTest, BadTrackNumbersAndTimesAreIgnored) {
    tracks.set(-1, index("turn"), true);
    tracks.set(1000, index("turn"), true);
    EXPECT_EQ(tracks.current(-1), nullptr);
    EXPECT_EQ(tracks.current(1000), nullptr);
    tracks.set(0, index("turn"), false);
    tracks.update(data, -1);
    // NaN fails every < and > comparison, so a simple test for negative time would let it through,
    // and adding it would turn the entry's time into NaN for good.
    tracks.update(data, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(tracks.current(0)->time, 0);
}

}  // namespace
