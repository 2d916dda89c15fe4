// Frames per second over a sliding window of real time, for the debug overlay.
#pragma once

namespace eng {

class FpsCounter {
public:
    explicit FpsCounter(float inWindowSeconds = 0.5f)
        : mWindow(inWindowSeconds)
    {
    }

    // Feed the real (unscaled) duration of each frame.
    void AddFrame(float inSeconds);

    // Frames per second of the last full window (0 until the first window is complete).
    float Fps() const { return mFps; }

private:
    float mWindow;
    float mElapsed = 0.0f;
    int mFrames = 0;
    float mFps = 0.0f;
};

} // namespace eng
