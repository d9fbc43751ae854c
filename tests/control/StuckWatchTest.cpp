// Noticing an opponent that makes no headway: the 5 s window, what counts as headway, the goal in reach,
// the spacing of escape attempts and the seconds counted.
#include <gtest/gtest.h>

#include "control/StuckWatch.h"

namespace rf::test {
namespace {

constexpr float kDt = 1.0f / 60;

/// Feeds `seconds` of frames at `p`; returns how many asked for an escape.
int Hold(StuckWatch& w, float seconds, Vec3 p, bool outOfReach = true) {
    int escapes = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) escapes += w.Feed(kDt, p, outOfReach, 1.9f);
    return escapes;
}

TEST(StuckWatch, FiveSecondsWithoutHeadwayIsStuckAndCountsWhole) {
    StuckWatch w;
    EXPECT_EQ(Hold(w, 4.9f, {0, 0, 0}), 0);
    EXPECT_FALSE(w.Stuck());
    EXPECT_EQ(w.StuckSeconds(), 0);
    EXPECT_EQ(Hold(w, 0.2f, {0, 0, 1.0f}), 1) << "drifting less than a body height is no headway";
    EXPECT_TRUE(w.Stuck());
    EXPECT_NEAR(w.StuckSeconds(), 5.1f, 0.05f) << "the whole stretch counts once it is stuck";
    // Still stuck: one more attempt every 2.5 s, and every second counts.
    EXPECT_EQ(Hold(w, 5.0f, {0, 0, 1.0f}), 2);
    EXPECT_NEAR(w.StuckSeconds(), 10.1f, 0.05f);
    // Headway ends the stretch; the total stays.
    EXPECT_EQ(Hold(w, 1.0f, {0, 0, 3.0f}), 0);
    EXPECT_FALSE(w.Stuck());
    EXPECT_NEAR(w.StuckSeconds(), 10.1f, 0.05f);
}

TEST(StuckWatch, AGoalInReachOrSteadyHeadwayIsNeverStuck) {
    struct Case {
        const char* name;
        bool outOfReach;
        float speed;  // world units per second along z
    } cases[] = {{"standing at its target", false, 0}, {"walking on", true, 1.0f}, {"in reach and walking", false, 3}};
    for (const Case& c : cases) {
        StuckWatch w;
        int escapes = 0;
        for (int i = 0; i < 60 * 20; ++i) escapes += w.Feed(kDt, {0, 0, c.speed * i * kDt}, c.outOfReach, 1.9f);
        EXPECT_EQ(escapes, 0) << c.name;
        EXPECT_EQ(w.StuckSeconds(), 0) << c.name;
    }
    // A respawn elsewhere starts a new stretch.
    StuckWatch w;
    Hold(w, 4.0f, {0, 0, 0});
    w.Restart();
    EXPECT_EQ(Hold(w, 4.0f, {0, 0, 0}), 0);
    EXPECT_FALSE(w.Stuck());
}

}  // namespace
}  // namespace rf::test
