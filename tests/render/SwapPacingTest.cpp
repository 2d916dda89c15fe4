// Judging vsync by the time between swaps: a display that paces never shows frames faster than it refreshes.
#include "platform/render/gpu/SwapPacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

TEST(SwapPacing, JudgesByTheTimeBetweenSwaps)
{
    struct Case {
        const char* what;
        bool vsync;
        int refreshHz;
        std::vector<double> intervals; // repeated in turn for `frames` swaps
        int frames;
        bool paces;
    };
    const Case cases[] = {
        {"vsync refused", false, 60, {1.0 / 60}, 90, false},
        {"frames at the refresh", true, 60, {1.0 / 60}, 300, true},
        {"a slow game, two refreshes a frame", true, 60, {2.0 / 60}, 300, true},
        {"a slightly fast display", true, 60, {0.8 / 60}, 300, true},
        {"accepted and never waits (Xvfb)", true, 60, {0.003}, 30, false},
        {"not yet judged", true, 60, {0.003}, 29, true},
        {"a stall or an early buffer now and then", true, 60, {1.0 / 60, 1.0 / 60, 0.0005, 0.2}, 300, true},
        {"unknown rate taken as 60 Hz", true, 0, {0.004}, 60, false},
        {"a 144 Hz display", true, 144, {1.0 / 144}, 300, true},
        {"a 144 Hz display half as fast", true, 144, {0.5 / 144}, 300, false},
    };
    for (const Case& c : cases) {
        SwapPacing pacing;
        pacing.Start(c.vsync, c.refreshHz);
        for (int i = 0; i < c.frames; ++i)
            pacing.Interval(c.intervals[size_t(i) % c.intervals.size()]);
        EXPECT_EQ(pacing.DisplayPaces(), c.paces) << c.what;
    }
}

// Slow first frames (loading) must not hide a display that never waits; once seen, the app paces itself for good.
TEST(SwapPacing, FastFramesAfterSlowOnesAreSeenAndStaySeen)
{
    SwapPacing pacing;
    pacing.Start(true, 60);
    for (int i = 0; i < 60; ++i)
        pacing.Interval(0.05);
    ASSERT_TRUE(pacing.DisplayPaces());
    for (int i = 0; i < 60; ++i)
        pacing.Interval(0.003);
    EXPECT_FALSE(pacing.DisplayPaces());
    for (int i = 0; i < 60; ++i)
        pacing.Interval(1.0 / 60); // the app's own pacing
    EXPECT_FALSE(pacing.DisplayPaces());
    pacing.Start(true, 60);
    EXPECT_TRUE(pacing.DisplayPaces()) << "a new start judges afresh";
}

} // namespace
} // namespace eng
