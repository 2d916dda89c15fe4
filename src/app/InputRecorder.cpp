// Recording a run's input as a replayable script.
#include "app/InputRecorder.h"

#include "BuildConfig.h"

#include <cerrno>
#include <cstring>

using nlohmann::json;

namespace {

// Frame times are written at least this often (frames), so a crash loses little.
constexpr int64_t cFlushFrames = 60;
// Open and Append both end what they write with this tail, and Append steps back over exactly its
// 3 bytes, so both must keep using the same constant.
constexpr const char cClose[] = "\n]\n";

// Pointer, key and axis events share words such as "down" and "move"; the field the caller stores
// them under ("touch" or "key") tells them apart.
const char* PhaseName(eng::InputEvent::Type inType)
{
    using T = eng::InputEvent::Type;
    switch (inType) {
    case T::PointerDown:
        return "down";
    case T::PointerMove:
        return "move";
    case T::PointerUp:
        return "up";
    case T::PointerCancel:
        return "cancel";
    case T::MouseMove:
        return "hover";
    case T::KeyDown:
        return "down";
    case T::KeyUp:
        return "up";
    case T::AxisMove:
        return "move";
    }
    return "up";
}

} // namespace

InputRecorder::InputRecorder(std::function<double()> inNow)
    : mNow(std::move(inNow))
{
}

InputRecorder::~InputRecorder()
{
    // Without Close the file gets no "end_frames" step, yet it still ends with the closing bracket
    // from the last successful write.
    if (mFile)
        std::fclose(mFile);
}

bool InputRecorder::Open(const std::string& inPath, const RecordedSettings& inSettings, std::string& outError)
{
    mPath = inPath;
    mFile = std::fopen(inPath.c_str(), "wb");
    if (!mFile) {
        outError = "cannot write the recording " + inPath + ": " + std::strerror(errno);
        return false;
    }
    json settings = {{"game", std::string("boatgame ") + BOATGAME_VERSION}, {"seed", inSettings.seed}, {"fps", inSettings.fps},
        {"width", inSettings.width}, {"height", inSettings.height}, {"ads", inSettings.ads}};
    if (!inSettings.scene.empty())
        settings["scene"] = inSettings.scene;
    settings["store"] = inSettings.store;
    // The head is already a complete array holding one step, which is why Append can put a comma
    // before every step it adds.
    const std::string head = "[\n" + json{{"at", 0.0}, {"recording", settings}}.dump() + cClose;
    if (std::fwrite(head.data(), 1, head.size(), mFile) != head.size() || std::fflush(mFile) != 0) {
        outError = "cannot write the recording " + inPath + ": " + std::strerror(errno);
        std::fclose(mFile);
        mFile = nullptr;
        return false;
    }
    return true;
}

void InputRecorder::BeginFrame(double inStart, double inFrameTime)
{
    mInFrame = true;
    mFrameStart = inStart;
    // The start is taken only for the first frame of a batch; WriteFrameTimes empties mRuns, so
    // the next frame begins a new one.
    if (mRuns.empty())
        mRunsStart = inStart;
    // Only exactly equal times are merged, so no frame's time is rounded: 0.016, 0.016, 0.02
    // become [0.016, 2] and [0.02, 1].
    if (!mRuns.empty() && mRuns.back().first == inFrameTime)
        ++mRuns.back().second;
    else
        mRuns.emplace_back(inFrameTime, 1);
    ++mRunFrames;
    ++mFrames;
}

void InputRecorder::WriteFrameTimes(std::vector<json>& ioOut)
{
    if (mRuns.empty())
        return;
    json runs = json::array();
    for (auto& [seconds, frames] : mRuns)
        runs.push_back(json::array({seconds, frames}));
    ioOut.push_back({{"at", mRunsStart}, {"frame_times", runs}});
    mRuns.clear();
    mRunFrames = 0;
}

void InputRecorder::EndFrame()
{
    mInFrame = false;
    if (mPending.empty() && mRunFrames < cFlushFrames)
        return;
    // Frame times are read in file order whatever lies between them, so they need not come with each step.
    std::vector<json> out;
    // Input arriving at the 10th frame of a batch is written at once, while those 10 frame times
    // wait until 60 have gathered or Close is called.
    if (mRunFrames >= cFlushFrames)
        WriteFrameTimes(out);
    out.insert(out.end(), mPending.begin(), mPending.end());
    mPending.clear();
    Append(out);
}

void InputRecorder::Add(json inStep)
{
    // Inside a frame this is the frame's start, so its steps all carry an identical time, which
    // the hover check in OnInputApplied compares for equality.
    inStep["at"] = Now();
    mPending.push_back(std::move(inStep));
}

void InputRecorder::OnInputApplied(const eng::InputEvent& inEvent)
{
    using T = eng::InputEvent::Type;
    if (inEvent.type == T::AxisMove) {
        Add({{"pad_axis", inEvent.axis == eng::Axis::Vertical ? "Vertical" : "Horizontal"}, {"value", double(inEvent.value)}});
        return;
    }
    if (inEvent.type == T::KeyDown || inEvent.type == T::KeyUp) {
        if (inEvent.key != eng::Key::None)
            Add({{"key", PhaseName(inEvent.type)}, {"name", eng::KeyName(inEvent.key)}});
        return;
    }
    json step = {{"touch", PhaseName(inEvent.type)}, {"x", double(inEvent.position.x)}, {"y", double(inEvent.position.y)}};
    if (inEvent.fingerId != 0)
        step["finger"] = inEvent.fingerId;
    // Only the last place the mouse hovered over in a frame matters.
    if (inEvent.type == T::MouseMove && !mPending.empty()) {
        json& last = mPending.back();
        // Only the newest pending step is looked at, so order is kept: hover, hover, down leaves
        // the second hover and the press, but hover, down, hover keeps all three. A missing
        // "finger" counts as 0, matching how it is left out above.
        if (last.contains("touch") && last["touch"] == "hover" && last.value("finger", 0) == inEvent.fingerId
            && last["at"].get<double>() == Now())
            mPending.pop_back();
    }
    Add(std::move(step));
}

void InputRecorder::OnAxisOverride(eng::Axis inAxis, std::optional<float> inValue)
{
    if (inAxis != eng::Axis::Vertical)
        return; // the script's one axis; nothing sets the other
    // Null records that the override was lifted, which differs from holding the axis at 0.
    Add({{"axis", "Vertical"}, {"value", inValue ? json(double(*inValue)) : json(nullptr)}});
}

void InputRecorder::OnClick(const std::string& inButton) { Add({{"click", inButton}}); }

void InputRecorder::OnPause(bool inPaused) { Add({{"pause", inPaused}}); }

void InputRecorder::OnScreen(int inWidth, int inHeight) { Add({{"screen", json::array({inWidth, inHeight})}}); }

bool InputRecorder::Append(const std::vector<json>& inSteps)
{
    if (!mFile || inSteps.empty())
        return mFile != nullptr;
    std::string text;
    for (const json& s : inSteps)
        text += ",\n" + s.dump();
    text += cClose;
    const long closeLength = long(sizeof(cClose) - 1);
    // The new text starts where the old tail began and is longer than it, so nothing of the tail
    // remains: "[\nA\n]\n" plus B becomes "[\nA,\nB\n]\n". The flush hands it to the system before
    // the next frame.
    if (std::fseek(mFile, -closeLength, SEEK_END) != 0 || std::fwrite(text.data(), 1, text.size(), mFile) != text.size()
        || std::fflush(mFile) != 0) {
        mError = "cannot write the recording " + mPath + ": " + std::strerror(errno);
        std::fclose(mFile);
        // A null file makes later calls return false at the top, so mError keeps the first reason.
        mFile = nullptr;
        return false;
    }
    return true;
}

bool InputRecorder::Close(std::string& outError)
{
    if (mFile) {
        std::vector<json> out;
        // The remaining frame times go out however few they are, and the total frame count comes
        // last.
        WriteFrameTimes(out);
        out.insert(out.end(), mPending.begin(), mPending.end());
        mPending.clear();
        out.push_back({{"at", mNow()}, {"end_frames", mFrames}});
        // A failed Append has already closed the file, so fclose must run only after a successful
        // one.
        if (Append(out) && std::fclose(mFile) != 0 && mError.empty())
            mError = "cannot write the recording " + mPath + ": " + std::strerror(errno);
        mFile = nullptr;
    }
    outError = mError;
    return mError.empty();
}
