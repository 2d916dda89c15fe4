// The automation script: timed steps (click, pause, dump, quit...) applied at the start of frames.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptStep {
    // Recording, FrameTimes, EndFrames and Screen are written by --record: the run's settings, the frame
    // times it really had, how many frames it ran, and the drawable's changes of size.
    // PadAxis is a gamepad's analog value, as a recording holds it.
    enum class Kind { Click, Touch, Key, Axis, Screenshot, Dump, Pause, Quit, Recording, FrameTimes, EndFrames, Screen, PadAxis };
    double at = 0.0;
    Kind kind = Kind::Quit;
    std::string name; // click: button; key: key name; axis: axis name; screenshot/dump: file
    std::string phase; // touch: down|move|up|cancel|hover; key: down|up
    int finger = 0; // touch: which finger (0 is the first, and the mouse)
    double x = 0, y = 0; // touch position, pixels from the bottom-left
    int width = 0, height = 0; // screen: the drawable's new size in pixels
    int64_t count = 0; // end_frames: frames the recorded run ran
    std::vector<std::pair<double, int64_t>> frameTimes; // frame_times: runs of (seconds, frames)
    std::optional<double> value; // axis value; empty releases the axis. pad_axis: the stick's value
    bool flag = false; // pause
};

// What a recorded run was started with (the "recording" step); a replay runs with the same.
struct RecordedSettings {
    std::string game; // "boatgame X.Y.Z" that recorded it
    uint64_t seed = 0;
    int fps = 60;
    int width = 1280, height = 720;
    std::string scene; // empty: the usual start through the menu
    std::string ads;
    // The saved data the run started from (key: number or text); a replay starts from the same.
    nlohmann::json store = nlohmann::json::object();
};

class AutomationScript {
public:
    // Parses and checks the whole script; false with a message naming the step.
    bool Load(const std::string& inPath, std::string& outError);
    bool Parse(const nlohmann::json& inDoc, std::string& outError);
    const std::vector<ScriptStep>& Steps() const { return mSteps; }
    double LastStepTime() const;
    // Steps due at unscaled time inNow that have not been applied yet, in file order.
    std::vector<const ScriptStep*> TakeDue(double inNow);
    bool Finished() const { return mNext >= mSteps.size(); }

    // A recorded run: its settings, and the frames it ran when it ended normally (not when it was cut short).
    const std::optional<RecordedSettings>& Recorded() const { return mRecorded; }
    std::optional<int64_t> RecordedFrames() const { return mRecordedFrames; }
    // The recorded time of the next frame, in order, until the recorded frames run out.
    std::optional<double> NextFrameTime();

private:
    std::vector<ScriptStep> mSteps;
    size_t mNext = 0;
    std::optional<RecordedSettings> mRecorded;
    std::optional<int64_t> mRecordedFrames;
    std::vector<std::pair<double, int64_t>> mFrameTimes; // every frame_times step's runs, in order
    size_t mFrameRun = 0;
    int64_t mFrameInRun = 0;
};
