// Frames per second over a sliding window of real time, for the debug overlay.
#include "platform/render/gpu/FpsCounter.h"

namespace eng {

void FpsCounter::AddFrame(float inSeconds)
{
    if (!(inSeconds >= 0.0f))
        return;
    mElapsed += inSeconds;
    ++mFrames;
    if (mElapsed >= mWindow && mElapsed > 0.0f) {
        mFps = float(mFrames) / mElapsed;
        mElapsed = 0.0f;
        mFrames = 0;
    }
}

} // namespace eng
