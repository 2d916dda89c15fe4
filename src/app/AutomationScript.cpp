// Script parsing and scheduling. Each step kind is one row of a table: its key and how the rest of the step
// is read.
#include "app/AutomationScript.h"

#include "platform/base/Echo.h"
#include "platform/base/Files.h"
#include "platform/engine/JsonFile.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"

#include <algorithm>
#include <cmath>
#include <set>

using nlohmann::json;

namespace {

// Far beyond any screen (sizes stop at 16384), well inside what a float holds.
constexpr double cMaxPixel = 1e6;
// A step every frame of an hour-long run is a few MB; anything much larger is not a script.
constexpr size_t cMaxScriptBytes = 16u << 20;
// A script is an array of flat steps. The JSON reader needs tens of bytes per level of nesting, so a file of
// nothing but brackets would take a gigabyte within the size limit: nesting is checked before it is built.
constexpr int cMaxDepth = 8;

// Reads inStep[inKey] without looking for it first, so the key must exist. Callers pass their own
// action key, and Parse picked the reader because that key was found.
bool ReadText(const json& inStep, const char* inKey, std::string& outValue, std::string& outError)
{
    if (!inStep[inKey].is_string() || inStep[inKey].get<std::string>().empty()) {
        outError = std::string("\"") + inKey + "\" needs a non-empty string";
        return false;
    }
    outValue = inStep[inKey].get<std::string>();
    return true;
}

// Only checks that the text is not empty; whether anything answers to that name is not known while
// the script loads.
bool ReadClick(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    return ReadText(inStep, "click", ioStep.name, outError);
}

// A whole JSON number within [inLow, inHigh].
std::optional<int64_t> WholeNumber(const json& inValue, int64_t inLow, int64_t inHigh)
{
    // True for signed and unsigned integers but not for floats, so 3 passes and 3.0 is refused.
    if (inValue.is_number_integer()) {
        // A value above INT64_MAX counts as INT64_MAX, because converting it directly would turn
        // it negative. 18446744073709551615 is therefore refused as a width, while end_frames
        // takes it as 9223372036854775807.
        const int64_t v
            = inValue.is_number_unsigned() && inValue.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : inValue.get<int64_t>();
        if (v >= inLow && v <= inHigh)
            return v;
    }
    return std::nullopt;
}

// Screen sides from a thumbnail to beyond any display, as the command line takes them.
constexpr int64_t cMinSide = 16, cMaxSide = 16384;

// Fills phase, x, y and, if given, finger. A step without "finger" keeps the default that
// ScriptStep starts with.
bool ReadTouch(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!ReadText(inStep, "touch", ioStep.phase, outError))
        return false;
    // cancel: the system took the finger (focus lost); hover: the mouse moved with no button held.
    if (ioStep.phase != "down" && ioStep.phase != "move" && ioStep.phase != "up" && ioStep.phase != "cancel"
        && ioStep.phase != "hover") {
        outError = "\"touch\" is down, move, up, cancel or hover";
        return false;
    }
    if (inStep.contains("finger")) {
        std::optional<int64_t> f = WholeNumber(inStep["finger"], 0, 99);
        if (!f) {
            outError = "\"finger\" is a whole number from 0 to 99";
            return false;
        }
        ioStep.finger = int(*f);
    }
    // Presence is tested before the values are read, since the const operator[] of the JSON
    // library may not be used with a key that is absent. The other readers keep the same order.
    if (!inStep.contains("x") || !inStep.contains("y") || !inStep["x"].is_number() || !inStep["y"].is_number()) {
        outError = "a touch needs numbers \"x\" and \"y\"";
        return false;
    }
    ioStep.x = inStep["x"].get<double>();
    ioStep.y = inStep["y"].get<double>();
    // Positions are pixels in floats: beyond their range the wheel's angle would turn to NaN.
    if (std::fabs(ioStep.x) > cMaxPixel || std::fabs(ioStep.y) > cMaxPixel) {
        outError = "touch \"x\" and \"y\" must lie within -1e6..1e6 pixels";
        return false;
    }
    return true;
}

// Here phase holds down or up and name holds the key, whereas a click puts its action text
// straight into name.
bool ReadKey(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!ReadText(inStep, "key", ioStep.phase, outError))
        return false;
    if (ioStep.phase != "down" && ioStep.phase != "up") {
        outError = "\"key\" is down or up";
        return false;
    }
    // Every key the game knows, the gamepad's buttons included (a recording holds them as keys).
    if (!inStep.contains("name") || !inStep["name"].is_string()
        || eng::KeyFromName(inStep["name"].get<std::string>()) == eng::Key::None) {
        // The list is built from the key enum, so a newly added key appears in the message without
        // an edit here.
        std::string names;
        for (int k = 1; k < int(eng::Key::Count); ++k)
            names += std::string(names.empty() ? "" : ", ") + eng::KeyName(eng::Key(k));
        outError = "\"name\" must be one of " + names;
        return false;
    }
    ioStep.name = inStep["name"].get<std::string>();
    return true;
}

bool ReadAxis(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!ReadText(inStep, "axis", ioStep.name, outError))
        return false;
    if (ioStep.name != "Vertical") {
        outError = "the only axis is \"Vertical\"";
        return false;
    }
    if (!inStep.contains("value") || !(inStep["value"].is_number() || inStep["value"].is_null())) {
        outError = "an axis step needs \"value\": a number or null";
        return false;
    }
    // A null passes the check above but leaves ioStep.value as it was, which lets a step with null
    // be told from one with a number if the default differs.
    if (inStep["value"].is_number())
        ioStep.value = inStep["value"].get<double>();
    return true;
}

// A gamepad's stick or triggers: the analog value an axis reads while no key of it is held.
bool ReadPadAxis(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!ReadText(inStep, "pad_axis", ioStep.name, outError))
        return false;
    if (!eng::AxisFromName(ioStep.name)) {
        outError = "\"pad_axis\" is Vertical or Horizontal";
        return false;
    }
    // Both ends are allowed: -1 and 1 pass, 1.01 does not. Unlike an axis step, null is refused
    // here.
    if (!inStep.contains("value") || !inStep["value"].is_number() || std::fabs(inStep["value"].get<double>()) > 1.0) {
        outError = "a pad_axis step needs \"value\": a number from -1 to 1";
        return false;
    }
    ioStep.value = inStep["value"].get<double>();
    return true;
}

bool ReadScreenshot(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    return ReadText(inStep, "screenshot", ioStep.name, outError);
}

bool ReadDump(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    return ReadText(inStep, "dump", ioStep.name, outError);
}

// Both values are meaningful, so the flag is stored; a string or a number such as 1 is refused.
bool ReadPause(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!inStep["pause"].is_boolean()) {
        outError = "\"pause\" is true or false";
        return false;
    }
    ioStep.flag = inStep["pause"].get<bool>();
    return true;
}

// Stores nothing, as the step's kind says it all. False is refused because such a step would ask
// for nothing.
bool ReadQuit(const json& inStep, ScriptStep&, std::string& outError)
{
    if (!inStep["quit"].is_boolean() || !inStep["quit"].get<bool>()) {
        outError = "\"quit\" must be true";
        return false;
    }
    return true;
}

// Only validates. Parse copies the settings afterwards with plain conversions and no checks of its
// own, so a setting added there needs its type and range checked here first.
bool ReadRecording(const json& inStep, ScriptStep&, std::string& outError)
{
    const json& r = inStep["recording"];
    if (!r.is_object()) {
        outError = "\"recording\" is an object of the recorded run's settings";
        return false;
    }
    // A misspelt setting is refused by name, so it cannot be dropped unnoticed. Of these keys
    // seed, fps, width and height are required and the rest are optional.
    static const std::set<std::string> cKeys = {"game", "seed", "fps", "width", "height", "scene", "ads", "store"};
    for (auto it = r.begin(); it != r.end(); ++it)
        if (!cKeys.count(it.key())) {
            outError = "\"recording\" has no setting " + base::Echo(it.key());
            return false;
        }
    const struct {
        const char* key;
        int64_t low, high;
    } cNumbers[] = {{"seed", 0, INT64_MAX}, {"fps", 1, 1000}, {"width", cMinSide, cMaxSide}, {"height", cMinSide, cMaxSide}};
    // The upper limits of fps, width and height also guarantee that Parse can read them as int.
    for (const auto& n : cNumbers)
        if (!r.contains(n.key) || !WholeNumber(r[n.key], n.low, n.high)) {
            outError = std::string("\"recording\" needs \"") + n.key + "\": a whole number from " + std::to_string(n.low) + " to "
                + std::to_string(n.high);
            return false;
        }
    // Has to come before the check of the ads value below, which reads it as a string.
    for (const char* key : {"game", "scene", "ads"})
        if (r.contains(key) && !r[key].is_string()) {
            outError = std::string("\"recording\": \"") + key + "\" is a string";
            return false;
        }
    if (r.contains("store")) {
        const json& store = r["store"];
        bool good = store.is_object();
        // If store is not an object, good is already false and the loop starts at its end, so
        // nothing is iterated. Otherwise it stops at the first value that is neither a string nor
        // a whole number in the 32-bit range.
        for (auto it = good ? store.begin() : store.end(); good && it != store.end(); ++it)
            good = it.value().is_string() || WholeNumber(it.value(), INT32_MIN, INT32_MAX).has_value();
        if (!good) {
            outError = "\"recording\": \"store\" is an object of keys with whole numbers or texts";
            return false;
        }
    }
    if (r.contains("ads")) {
        const std::string ads = r["ads"].get<std::string>();
        if (ads != "house" && ads != "test" && ads != "none") {
            outError = "\"recording\": \"ads\" is house, test or none";
            return false;
        }
    }
    return true;
}

// Recorded frame times: [[seconds, frames], ...], each time a real frame's (above 0, at most a minute).
bool ReadFrameTimes(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    const json& runs = inStep["frame_times"];
    const char* cWants = "\"frame_times\" is an array of [seconds, frames] pairs, seconds above 0 and at most 60, "
                         "frames a whole number >= 1";
    if (!runs.is_array()) {
        outError = cWants;
        return false;
    }
    for (const json& run : runs) {
        // The size is tested before run[1] is read. Anything but a pair leaves frames empty, and
        // the next condition then stops before it touches run[0].
        std::optional<int64_t> frames = run.is_array() && run.size() == 2 ? WholeNumber(run[1], 1, INT64_MAX) : std::nullopt;
        if (!frames || !run[0].is_number() || !(run[0].get<double>() > 0.0) || run[0].get<double>() > 60.0) {
            outError = cWants;
            return false;
        }
        // Kept as runs and not expanded: [[0.016, 120], [0.033, 2]] becomes two entries that stand
        // for 122 frames. NextFrameTime counts through them.
        ioStep.frameTimes.emplace_back(run[0].get<double>(), *frames);
    }
    return true;
}

// Zero is allowed. Parse copies the count to mRecordedFrames and refuses a second step of this
// kind.
bool ReadEndFrames(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    std::optional<int64_t> n = WholeNumber(inStep["end_frames"], 0, INT64_MAX);
    if (!n) {
        outError = "\"end_frames\" is a whole number >= 0";
        return false;
    }
    ioStep.count = *n;
    return true;
}

bool ReadScreen(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    const json& s = inStep["screen"];
    // Both sides are read only from an array of exactly two elements, so [1280] and [1280, 720, 1]
    // end in the same message as a side out of range.
    std::optional<int64_t> w = s.is_array() && s.size() == 2 ? WholeNumber(s[0], cMinSide, cMaxSide) : std::nullopt;
    std::optional<int64_t> h = s.is_array() && s.size() == 2 ? WholeNumber(s[1], cMinSide, cMaxSide) : std::nullopt;
    if (!w || !h) {
        outError = "\"screen\" is [width, height] in pixels from 16 to 16384";
        return false;
    }
    ioStep.width = int(*w);
    ioStep.height = int(*h);
    return true;
}

// Ties an action key to its kind and reader. The reader gets the whole step object, fills the
// fields its kind uses, and on failure returns false with a reason that Parse prefixes with the
// step number.
struct StepKind {
    const char* key;
    ScriptStep::Kind kind;
    bool (*read)(const json& inStep, ScriptStep& ioStep, std::string& outError);
};

// A new kind needs a row here. Any further key its reader takes must also be in cStepFields, or
// Parse refuses the step as unknown; the list of actions in Parse's message is kept by hand.
constexpr StepKind cStepKinds[] = {
    {"click", ScriptStep::Kind::Click, ReadClick},
    {"touch", ScriptStep::Kind::Touch, ReadTouch},
    {"key", ScriptStep::Kind::Key, ReadKey},
    {"axis", ScriptStep::Kind::Axis, ReadAxis},
    {"screenshot", ScriptStep::Kind::Screenshot, ReadScreenshot},
    {"dump", ScriptStep::Kind::Dump, ReadDump},
    {"pause", ScriptStep::Kind::Pause, ReadPause},
    {"quit", ScriptStep::Kind::Quit, ReadQuit},
    {"recording", ScriptStep::Kind::Recording, ReadRecording},
    {"frame_times", ScriptStep::Kind::FrameTimes, ReadFrameTimes},
    {"end_frames", ScriptStep::Kind::EndFrames, ReadEndFrames},
    {"screen", ScriptStep::Kind::Screen, ReadScreen},
    {"pad_axis", ScriptStep::Kind::PadAxis, ReadPadAxis},
};

// Keys that belong to one of the kinds above and are checked by its reader.
const std::set<std::string> cStepFields = {"at", "x", "y", "name", "value", "finger"};

// Returns a pointer into the static table, so it stays valid, or null when the key is not an
// action.
const StepKind* FindKind(const std::string& inKey)
{
    for (const StepKind& k : cStepKinds)
        if (inKey == k.key)
            return &k;
    return nullptr;
}

} // namespace

// Reads the file within the size limit, builds the JSON within the depth limit, then hands it to
// Parse and puts the path before its error. When reading or JSON parsing fails, the steps of an
// earlier load are untouched.
bool AutomationScript::Load(const std::string& inPath, std::string& outError)
{
    std::string text, why;
    if (!base::ReadRegularFile(inPath, cMaxScriptBytes, text, why)) {
        outError = "cannot read the script " + inPath + " (" + why + ")";
        return false;
    }
    json doc;
    bool tooDeep = false;
    // tooDeep separates a script refused for its nesting from one with broken syntax, so each gets
    // its own message.
    if (!eng::ParseJsonText(text, doc, why, {cMaxScriptBytes, cMaxDepth}, &tooDeep)) {
        outError = tooDeep ? "the script " + inPath + " is nested more than " + std::to_string(cMaxDepth) + " levels deep"
                           : "the script " + inPath + " is not valid JSON";
        return false;
    }
    if (!Parse(doc, outError)) {
        outError = inPath + ": " + outError;
        return false;
    }
    return true;
}

// Checks and converts the steps one at a time and stops at the first bad one. After such a failure
// mSteps holds the steps before it, still unsorted, so the object should be used only when this
// returns true.
bool AutomationScript::Parse(const json& inDoc, std::string& outError)
{
    if (!inDoc.is_array()) {
        outError = "a script is a JSON array of steps";
        return false;
    }
    // Everything from an earlier script goes, the read positions included, so one object can load
    // several scripts in turn.
    mSteps.clear();
    mNext = 0;
    mRecorded.reset();
    mRecordedFrames.reset();
    mFrameTimes.clear();
    mFrameRun = 0;
    mFrameInRun = 0;
    for (size_t i = 0; i < inDoc.size(); ++i) {
        const json& j = inDoc[i];
        // Steps are counted from 1 in messages: the first element is "step 1".
        const std::string where = "step " + std::to_string(i + 1) + ": ";
        if (!j.is_object() || !j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0) {
            outError = where + "each step is an object with \"at\": seconds >= 0";
            return false;
        }
        // Counts the action keys of the step. {"at": 1} has none and {"at": 1, "click": "A",
        // "quit": true} has two; both are refused below, so kind is not null once that check is
        // passed.
        const StepKind* kind = nullptr;
        int kinds = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (const StepKind* k = FindKind(it.key())) {
                kind = k;
                ++kinds;
            } else if (!cStepFields.count(it.key())) {
                // A known field on a kind that does not use it, such as "x" on a click, gets past
                // this check and is ignored.
                outError = where + "unknown step " + base::Echo(it.key());
                return false;
            }
        }
        if (kinds != 1) {
            outError = where
                + "needs exactly one action (click, touch, key, axis, screenshot, dump, pause, quit, or a recording's "
                  "recording, frame_times, end_frames, screen or pad_axis)";
            return false;
        }
        ScriptStep s;
        s.at = j["at"].get<double>();
        s.kind = kind->kind;
        std::string why;
        if (!kind->read(j, s, why)) {
            outError = where + why;
            return false;
        }
        if (s.kind == ScriptStep::Kind::Recording || s.kind == ScriptStep::Kind::EndFrames) {
            // Looks at whichever of the two belongs to this kind. frame_times steps are not
            // limited this way; several of them add up.
            if (s.kind == ScriptStep::Kind::Recording ? mRecorded.has_value() : mRecordedFrames.has_value()) {
                outError = where + "a script holds one " + kind->key + " step at most";
                return false;
            }
            if (s.kind == ScriptStep::Kind::EndFrames)
                mRecordedFrames = s.count;
            else {
                const json& r = j["recording"];
                RecordedSettings rs;
                // value() gives an empty string when the optional key is absent. The required
                // numbers are read directly because ReadRecording has already vouched for them.
                rs.game = r.value("game", "");
                rs.seed = r["seed"].get<uint64_t>();
                rs.fps = r["fps"].get<int>();
                rs.width = r["width"].get<int>();
                rs.height = r["height"].get<int>();
                rs.scene = r.value("scene", "");
                rs.ads = r.value("ads", "");
                if (r.contains("store"))
                    rs.store = r["store"];
                mRecorded = rs;
            }
        }
        // Frame times run in file order (one recording writes them in order); they are not steps in time.
        if (s.kind == ScriptStep::Kind::FrameTimes)
            mFrameTimes.insert(mFrameTimes.end(), s.frameTimes.begin(), s.frameTimes.end());
        // Recording, frame_times and end_frames steps are stored as well, so TakeDue returns them
        // too. The move empties s, so it must come after the copies taken above.
        mSteps.push_back(std::move(s));
    }
    // File order among steps of the same time; a stable sort keeps it.
    std::stable_sort(mSteps.begin(), mSteps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return true;
}

// Covers all steps, including those already taken, and gives 0 for a script without steps.
double AutomationScript::LastStepTime() const
{
    double t = 0.0;
    for (auto& s : mSteps)
        t = std::max(t, s.at);
    return t;
}

// Hands out one frame's time per call and nullopt once the runs are used up. With runs (0.016, 2)
// and (0.033, 1) the calls give 0.016, 0.016, 0.033, then nullopt.
std::optional<double> AutomationScript::NextFrameTime()
{
    // Moves on when the current run is used up: on the third call of that example mFrameInRun is 2
    // of 2, so the second run starts with its count at 0.
    while (mFrameRun < mFrameTimes.size() && mFrameInRun >= mFrameTimes[mFrameRun].second) {
        ++mFrameRun;
        mFrameInRun = 0;
    }
    if (mFrameRun >= mFrameTimes.size())
        return std::nullopt;
    ++mFrameInRun;
    return mFrameTimes[mFrameRun].first;
}

// Returns the steps due by inNow that were not returned before, in time order. With steps at 0.5,
// 0.5 and 2, a call at 1 gives the first two and a second call at 1 gives none. The pointers lead
// into mSteps and hold only until the next Parse.
std::vector<const ScriptStep*> AutomationScript::TakeDue(double inNow)
{
    std::vector<const ScriptStep*> due;
    // The small margin absorbs rounding in summed frame times: ten times 0.1 adds up to
    // 0.9999999999999999, which must still reach a step at 1. Stopping at the first later step
    // relies on the sort in Parse.
    while (mNext < mSteps.size() && mSteps[mNext].at <= inNow + 1e-9)
        due.push_back(&mSteps[mNext++]);
    return due;
}
