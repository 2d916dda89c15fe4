// Whether showing a frame really waits for the display. Some drivers accept vsync and never wait (Xvfb, software
// GL), and a slow copy to the screen looks like a wait from inside one swap, so the judgement is made on the
// time between swaps: with a display that paces, frames never come faster than it refreshes.
#pragma once

#include <array>

namespace eng {

class SwapPacing {
public:
    // inVsync: the driver took a swap interval of one refresh. inRefreshHz: the display's rate, 0 when unknown
    // (then 60 Hz is assumed). Forgets what was judged before.
    void Start(bool inVsync, int inRefreshHz);
    // The seconds between the end of the previous swap and the end of this one.
    void Interval(double inSeconds);
    // Without vsync never; with it until a run of frames comes faster than the display refreshes. Once seen
    // not to pace it stays so (then the app paces itself, and the intervals no longer tell).
    bool DisplayPaces() const { return mVsync && !mSeenUnpaced; }

private:
    static constexpr int cJudged = 30; // frames per judgement: the median of these must reach most of a refresh

    std::array<double, cJudged> mIntervals{};
    int mCount = 0;
    double mRefreshSeconds = 1.0 / 60.0;
    bool mVsync = false;
    bool mSeenUnpaced = false;
};

} // namespace eng
