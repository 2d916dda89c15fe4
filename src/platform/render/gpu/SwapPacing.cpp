// Judging vsync by the time between swaps.
#include "platform/render/gpu/SwapPacing.h"

#include <algorithm>

namespace eng {

void SwapPacing::Start(bool inVsync, int inRefreshHz)
{
    mVsync = inVsync;
    mRefreshSeconds = 1.0 / double(inRefreshHz > 0 ? inRefreshHz : 60);
    mSeenUnpaced = false;
    mCount = 0;
}

void SwapPacing::Interval(double inSeconds)
{
    if (!DisplayPaces())
        return;
    mIntervals[size_t(mCount++)] = inSeconds;
    if (mCount < cJudged)
        return;
    mCount = 0;
    // The median, so a stall or one early buffer does not decide; three quarters of a refresh leaves room
    // for a display slightly faster than it says.
    auto middle = mIntervals.begin() + cJudged / 2;
    std::nth_element(mIntervals.begin(), middle, mIntervals.end());
    if (*middle < 0.75 * mRefreshSeconds)
        mSeenUnpaced = true;
}

} // namespace eng
