// --record FILE: the run's input as the game received it, written as a script that --script plays back to
// the same end. Pointer and key events as the input step applied them, axis overrides, clicks and pauses,
// each at the unscaled time of the frame it was applied in, and every frame's real time, so a replay steps
// exactly the frames the recorded run had. The file is valid JSON after every frame, so a run that crashes
// still leaves a recording of all but its last moments.
#pragma once

#include "app/AutomationScript.h"
#include "platform/input/InputSystem.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class InputRecorder : public eng::InputObserver {
public:
    // inNow reads the unscaled time between frames (the engine's clock).
    explicit InputRecorder(std::function<double()> inNow);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file and writes the settings step; false with a reason.
    bool Open(const std::string& inPath, const RecordedSettings& inSettings, std::string& outError);

    // Around each engine frame: its start (unscaled) and its frame time; after it, what came is written.
    void BeginFrame(double inStart, double inFrameTime);
    void EndFrame();

    void OnInputApplied(const eng::InputEvent& inEvent) override;
    void OnAxisOverride(eng::Axis inAxis, std::optional<float> inValue) override;
    void OnClick(const std::string& inButton);
    void OnPause(bool inPaused);
    void OnScreen(int inWidth, int inHeight);

    // Writes the last frame times and the frame count; false with a reason (also when any write failed).
    bool Close(std::string& outError);

private:
    double Now() const { return mInFrame ? mFrameStart : mNow(); }
    void Add(nlohmann::json inStep);
    // Appends the steps in place of the closing bracket and puts it back; false once a write failed.
    bool Append(const std::vector<nlohmann::json>& inSteps);
    void WriteFrameTimes(std::vector<nlohmann::json>& ioOut);

    std::function<double()> mNow;
    std::string mPath;
    std::FILE* mFile = nullptr;
    std::string mError; // the first failure
    bool mInFrame = false;
    double mFrameStart = 0.0;
    std::vector<nlohmann::json> mPending;
    std::vector<std::pair<double, int64_t>> mRuns; // frame times not written yet
    double mRunsStart = 0.0; // start of the first of them
    int64_t mRunFrames = 0; // frames in mRuns
    int64_t mFrames = 0;
};
