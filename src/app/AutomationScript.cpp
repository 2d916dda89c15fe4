// Script parsing and scheduling. Each step kind is one row of a table: its key and how the rest of the step
// is read.
#include "app/AutomationScript.h"

#include "platform/base/Echo.h"
#include "platform/base/Files.h"
#include "platform/engine/JsonFile.h"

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

bool ReadText(const json& inStep, const char* inKey, std::string& outValue, std::string& outError)
{
    if (!inStep[inKey].is_string() || inStep[inKey].get<std::string>().empty()) {
        outError = std::string("\"") + inKey + "\" needs a non-empty string";
        return false;
    }
    outValue = inStep[inKey].get<std::string>();
    return true;
}

bool ReadClick(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    return ReadText(inStep, "click", ioStep.name, outError);
}

bool ReadTouch(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!ReadText(inStep, "touch", ioStep.phase, outError))
        return false;
    if (ioStep.phase != "down" && ioStep.phase != "move" && ioStep.phase != "up") {
        outError = "\"touch\" is down, move or up";
        return false;
    }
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

bool ReadKey(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    static const std::set<std::string> cKeys = {"Escape", "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "F11"};
    if (!ReadText(inStep, "key", ioStep.phase, outError))
        return false;
    if (ioStep.phase != "down" && ioStep.phase != "up") {
        outError = "\"key\" is down or up";
        return false;
    }
    if (!inStep.contains("name") || !inStep["name"].is_string() || !cKeys.count(inStep["name"].get<std::string>())) {
        outError = "\"name\" must be one of Escape, W, A, S, D, Up, Down, Left, Right, Space, F11";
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
    if (inStep["value"].is_number())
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

bool ReadPause(const json& inStep, ScriptStep& ioStep, std::string& outError)
{
    if (!inStep["pause"].is_boolean()) {
        outError = "\"pause\" is true or false";
        return false;
    }
    ioStep.flag = inStep["pause"].get<bool>();
    return true;
}

bool ReadQuit(const json& inStep, ScriptStep&, std::string& outError)
{
    if (!inStep["quit"].is_boolean() || !inStep["quit"].get<bool>()) {
        outError = "\"quit\" must be true";
        return false;
    }
    return true;
}

struct StepKind {
    const char* key;
    ScriptStep::Kind kind;
    bool (*read)(const json& inStep, ScriptStep& ioStep, std::string& outError);
};

constexpr StepKind cStepKinds[] = {
    {"click", ScriptStep::Kind::Click, ReadClick},
    {"touch", ScriptStep::Kind::Touch, ReadTouch},
    {"key", ScriptStep::Kind::Key, ReadKey},
    {"axis", ScriptStep::Kind::Axis, ReadAxis},
    {"screenshot", ScriptStep::Kind::Screenshot, ReadScreenshot},
    {"dump", ScriptStep::Kind::Dump, ReadDump},
    {"pause", ScriptStep::Kind::Pause, ReadPause},
    {"quit", ScriptStep::Kind::Quit, ReadQuit},
};

// Keys that belong to one of the kinds above and are checked by its reader.
const std::set<std::string> cStepFields = {"at", "x", "y", "name", "value"};

const StepKind* FindKind(const std::string& inKey)
{
    for (const StepKind& k : cStepKinds)
        if (inKey == k.key)
            return &k;
    return nullptr;
}

} // namespace

bool AutomationScript::Load(const std::string& inPath, std::string& outError)
{
    std::string text, why;
    if (!base::ReadRegularFile(inPath, cMaxScriptBytes, text, why)) {
        outError = "cannot read the script " + inPath + " (" + why + ")";
        return false;
    }
    json doc;
    bool tooDeep = false;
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

bool AutomationScript::Parse(const json& inDoc, std::string& outError)
{
    if (!inDoc.is_array()) {
        outError = "a script is a JSON array of steps";
        return false;
    }
    mSteps.clear();
    mNext = 0;
    for (size_t i = 0; i < inDoc.size(); ++i) {
        const json& j = inDoc[i];
        const std::string where = "step " + std::to_string(i + 1) + ": ";
        if (!j.is_object() || !j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0) {
            outError = where + "each step is an object with \"at\": seconds >= 0";
            return false;
        }
        const StepKind* kind = nullptr;
        int kinds = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (const StepKind* k = FindKind(it.key())) {
                kind = k;
                ++kinds;
            } else if (!cStepFields.count(it.key())) {
                outError = where + "unknown step " + base::Echo(it.key());
                return false;
            }
        }
        if (kinds != 1) {
            outError = where + "needs exactly one action (click, touch, key, axis, screenshot, dump, pause or quit)";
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
        mSteps.push_back(std::move(s));
    }
    // File order among steps of the same time; a stable sort keeps it.
    std::stable_sort(mSteps.begin(), mSteps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return true;
}

double AutomationScript::LastStepTime() const
{
    double t = 0.0;
    for (auto& s : mSteps)
        t = std::max(t, s.at);
    return t;
}

std::vector<const ScriptStep*> AutomationScript::TakeDue(double inNow)
{
    std::vector<const ScriptStep*> due;
    while (mNext < mSteps.size() && mSteps[mNext].at <= inNow + 1e-9)
        due.push_back(&mSteps[mNext++]);
    return due;
}
